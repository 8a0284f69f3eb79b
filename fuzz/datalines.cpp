// The analysis program's data-line splitter on the lines of one input.
#include "analysis/core/defaults.h"
#include "analysis/data/runstore.h"
#include "analysis/data/splitdataline.h"
#include "analysis/state/analysis.h"
#include "fuzz/entries.h"
#include "fuzz/quiethost.h"

namespace kelvor::fuzz {

int datalines(const std::uint8_t* data, std::size_t size) {
    // Each line split as plain data, then with a replication letter and
    // Dvalues= values for the first two facets.
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuietHost host;
    Analysis a(host);
    setdefaults(a);
    for (int setting = 0; setting < 2; ++setting) {
        if (setting == 1) {
            a.settings.replication = "R";
            a.settings.dvalues = "1, 2";
            a.arrays.datafacets = 3;
            a.arrays.dvaluetext = {"", "7", "$L"};
        }
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            a.spec.listline = text.substr(from, end - from);
            ++a.data.filelines;
            a.run.errornumber = 0;
            RunPassControl control(a);
            if (const std::int32_t e = splitdataline(a.spec, a.data, a.settings, a.arrays, control, a.host))
                a.run.errornumber = e;
            from = end + 1;
        }
    }
    return 0;
}

}  // namespace kelvor::fuzz
