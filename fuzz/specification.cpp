// The analysis program's specification phase on one specification file.
#include <filesystem>

#include "analysis/core/defaults.h"
#include "analysis/run/phases.h"
#include "analysis/state/analysis.h"
#include "fuzz/entries.h"
#include "fuzz/quiethost.h"

namespace kelvor::fuzz {

int specification(const std::uint8_t* data, std::size_t size) {
    const std::string path = inputfile(data, size, "spec.txt");
    QuietHost host;
    Analysis a(host);
    // The defaults come first, so that they cannot overwrite the file and folder set below.
    setdefaults(a);
    a.temp.create();
    a.spec.specfile = path;
    a.currentfolder = std::filesystem::path(path).parent_path().string();
    specificationphase(a);
    // Text files are closed before the temporary files go, so that none is removed while still
    // open there.
    a.textfiles.closeall();
    a.temp.removeAll();
    return 0;
}

}  // namespace kelvor::fuzz
