#pragma once
// What the windows ask of the desktop: starting programs, opening documents
// and web pages, file and font dialogs. Tests put a recording fake in its place.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class QWidget;
class QFont;

namespace kelvor {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Starts a program with its arguments (never through a shell); -1 on failure.
    virtual pid_t startProgram(const std::string& program, const std::vector<std::string>& args);
    // The programs started here that have ended since the last call, each with
    // its exit status (-1 when a signal ended it). They are reaped, so that no
    // finished child stays defunct.
    std::vector<std::pair<pid_t, int>> reapFinished();
    // Opens a file or an address with the desktop's program for it.
    virtual bool openDocument(const std::string& pathOrUrl);
    // File dialogs; "" when cancelled. `filter` is "Name|pattern|...". The
    // Save dialog takes new names, starts with `file` when given, adds the
    // first pattern's extension to a name typed without one and asks before
    // replacing an existing file.
    virtual std::string openFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                     const std::string& folder, const std::string& file = {});
    virtual std::string saveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                     const std::string& folder, const std::string& file = {});
    // The font dialog; false when cancelled.
    virtual bool chooseFont(QWidget* parent, QFont& font);

private:
    std::vector<pid_t> children_;
};

}  // namespace kelvor
