// The analysis program's readers of outside input: the specification phase
// on a specification file, and the data-line splitter on its lines.
#include <cstdlib>
#include <filesystem>

#include "analysis/core/defaults.h"
#include "analysis/data/runstore.h"
#include "analysis/data/splitdataline.h"
#include "analysis/run/phases.h"
#include "analysis/state/analysis.h"
#include "fuzz/entries.h"

namespace kelvor::fuzz {

namespace {

// Shows nothing and answers nothing: a batch run without anyone there.
class QuietHost : public Host {
public:
    void screenLine(ScreenLine, const std::string&) override {}
    void screenText(ScreenLine, const std::string&, std::uint32_t, bool) override {}
};

}  // namespace

int specification(const std::uint8_t* data, std::size_t size) {
    const std::string path = inputfile(data, size, "spec.txt");
    QuietHost host;
    Analysis a(host);
    setdefaults(a);
    a.temp.create();
    a.spec.specfile = path;
    a.currentfolder = std::filesystem::path(path).parent_path().string();
    specificationphase(a);
    a.textfiles.closeall();
    a.temp.removeAll();
    return 0;
}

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
