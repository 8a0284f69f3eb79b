#pragma once
// A run of the specification phase on a specification text, with a host
// that records what it shows.
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/core/defaults.h"
#include "analysis/run/phases.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"

namespace kelvor::test {

class SpecRun {
public:
    SpecRun() : dir(scratchfolder()), home(std::filesystem::current_path()) {
        setdefaults(a);
        a.temp.create();  // the scratch files of Models= and the rating scales
        a.spec.collectcomments = true;
        a.rundate = "2024-01-02 03:04:05";
    }
    ~SpecRun() {
        a.textfiles.closeall();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    SpecRun(const SpecRun&) = delete;
    SpecRun& operator=(const SpecRun&) = delete;

    // Writes a file beside the specification.
    void file(const std::string& name, const std::string& text) { writefile(dir + "/" + name, text); }

    // The specification phase on `text` with the command line's extra
    // specifications `extras` ("keyword=value" items, one per argument).
    Flow run(const std::string& text, const std::vector<std::string>& extras = {}) {
        file("spec.txt", text);
        a.spec.specfile = dir + "/spec.txt";
        a.spec.extraspecs = extras;
        std::filesystem::current_path(dir);
        return specificationphase(a);
    }

    // Whether a line of this kind holding `text` was shown.
    bool shown(ScreenLine kind, const std::string& text) const {
        for (const auto& l : host.lines)
            if (l.first == kind && l.second == text) return true;
        return false;
    }

    RecordingHost host;
    Analysis a{host};
    std::string dir;
    std::filesystem::path home;
};

}  // namespace kelvor::test
