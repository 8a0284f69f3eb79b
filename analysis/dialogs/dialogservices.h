#pragma once
// What the request dialogs need of the main window: the save dialog, the
// editor and other programs, the Edit menu, settings-file appends, messages,
// help and the output-specifications form. The main window implements it;
// tests replace it with scripted and recording fakes.
#include <string>
#include <vector>

namespace kelvor {

// The save dialog's file type list.
enum class FileFilter { text, table, excel, spss, rstatistics };

struct SaveRequest {
    std::string title;  // "Save Table 7 as..."
    int helpcontext = 0;
    FileFilter filter = FileFilter::text;
    bool webfirst = false;  // webpages offered first (ASCII=W table requests)
};

class DialogServices {
public:
    virtual ~DialogServices() = default;
    // The chosen file name; "" when the user cancelled.
    virtual std::string saveFile(const SaveRequest& request) = 0;
    // Starts a program without waiting; `record` keeps it in the started-
    // process list; a `filepath` ending ".htm" is opened by the desktop instead.
    virtual void startProgram(const std::string& program, const std::vector<std::string>& args, bool record,
                              const std::string& filepath) = 0;
    // Opens a file with the desktop's program for it (webpages), unrecorded.
    virtual void openWithDesktop(const std::string& path) = 0;
    // Adds "Edit " + kind + " = " + path at the bottom of the Edit menu; a
    // caption already listed is not added again.
    virtual void addEditEntry(const std::string& path, const std::string& kind) = 0;
    // Appends one line to the settings file.
    virtual void appendSetting(const std::string& line) = 0;
    // A modal message; false when the user chose Cancel.
    virtual bool showMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) = 0;
    virtual void showHelp(int helpcontext) = 0;
    // Shows the output-specifications form, or brings it to the front.
    virtual void showSpecForm() = 0;
};

// "Edit " + kind + " = " + path: the Edit-menu caption of a written file.
std::string editcaption(const std::string& kind, const std::string& path);

}  // namespace kelvor
