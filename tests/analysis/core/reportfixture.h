/*
 * Gives a test a complete run with a recording host and a scratch folder, and clears the folder
 * away afterwards. The run writes to the host by reference, and the test reads the host's lists to
 * see what was shown. While a fixture lives, the process's current folder is the scratch folder
 * too, so the destructor has to go back before it deletes.
 */
#pragma once
// A run object with its own scratch folder, for tests of the report layer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/core/defaults.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"

namespace kelvor::test {

// Records colours, bold, fast-forward offers, Edit-menu entries and polls
// besides the lines.
class DetailHost : public RecordingHost {
public:
    struct Text {
        ScreenLine kind;
        std::string text;
        std::uint32_t colour;
        bool bold;
    };
    // The text is also passed on as a plain line, so checks that read lines see the same output as
    // those that read texts.
    void screenText(ScreenLine kind, const std::string& text, std::uint32_t colour, bool bold) override {
        texts.push_back({kind, text, colour, bold});
        RecordingHost::screenLine(kind, text);
    }
    void offerFastForward() override { ++fastforwardoffers; }
    void addEditMenu(const std::string& path, const std::string& kind, const std::string& position) override {
        editmenu.push_back(kind + "|" + path + "|" + position);
    }
    void pumpMessages() override { ++pumps; }
    std::vector<Text> texts;
    std::vector<std::string> editmenu;
    int fastforwardoffers = 0;
    int pumps = 0;
};

struct ReportFixture {
    ReportFixture() : a(host) {
        setdefaults(a);
        // Set after the defaults, which would otherwise overwrite it; the progress tests need the
        // marks to be drawn.
        a.settings.iterationbars = YesNo::yes;
        dir = scratchfolder();
        std::error_code ec;
        oldcwd = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir, ec);
        a.currentfolder = dir;
    }
    ~ReportFixture() {
        std::error_code ec;
        // The old folder is restored first, because some systems refuse to delete a current
        // folder. The error code keeps a failure from throwing out of a destructor.
        std::filesystem::current_path(oldcwd, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The texts the host showed, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> t;
        for (const auto& l : host.lines) t.push_back(l.second);
        return t;
    }
    bool showsPart(const std::string& part) const {
        for (const auto& l : host.lines)
            if (l.second.find(part) != std::string::npos) return true;
        return false;
    }

    // Has to stay declared before a, which is constructed with it and is destroyed before it.
    DetailHost host;
    Analysis a;
    std::string dir;
    std::filesystem::path oldcwd;
};

}  // namespace kelvor::test
