#pragma once
// Main-window services for dialog tests: the save dialog answers from a
// script, everything else is recorded. The Edit-menu list skips a caption
// it holds already, as the main window's does.
#include <deque>
#include <string>
#include <vector>

#include "analysis/dialogs/dialogservices.h"

namespace kelvor::test {

struct StartedProgram {
    std::string program;
    std::vector<std::string> args;
    bool record = false;
    std::string filepath;
};

class FakeServices : public DialogServices {
public:
    std::string saveFile(const SaveRequest& request) override {
        saves.push_back(request);
        if (answers.empty()) return {};
        std::string name = answers.front();
        answers.pop_front();
        return name;
    }
    void startProgram(const std::string& program, const std::vector<std::string>& args, bool record,
                      const std::string& filepath) override {
        started.push_back({program, args, record, filepath});
    }
    void openWithDesktop(const std::string& path) override { opened.push_back(path); }
    void addEditEntry(const std::string& path, const std::string& kind) override {
        const std::string caption = editcaption(kind, path);
        for (const std::string& e : editentries)
            if (e == caption) return;
        editentries.push_back(caption);
    }
    void appendSetting(const std::string& line) override { appended.push_back(line); }
    bool showMessage(const std::string& text, int, const std::string&, int) override {
        messages.push_back(text);
        return true;
    }
    void showHelp(int context) override { helps.push_back(context); }
    void showSpecForm() override { ++specforms; }

    std::deque<std::string> answers;  // save-dialog answers in order; "" cancels
    std::vector<SaveRequest> saves;
    std::vector<StartedProgram> started;
    std::vector<std::string> opened, editentries, appended, messages;
    std::vector<int> helps;
    int specforms = 0;
};

}  // namespace kelvor::test
