/*
 * Turns the name a keyword gives into a full path that can be opened, asking again while it
 * cannot. fileprompt loops around checkname, and the two talk through two strings: an empty name
 * means unusable, and the title then says why, serving as the next dialog's title or as the last
 * log line. The working folder is the caller's own string and can change here, so the order of the
 * prompts decides where later bare names are taken.
 */
#include "tools/kelform/fileprompt.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/notwritten.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor::kelform {

namespace fs = std::filesystem;

std::string completename(const std::string& name, const std::string& folder) {
    // An empty name stays empty rather than becoming the folder, so a caller can still tell that
    // no file was named.
    if (name.empty() || name.front() == '/' || folder.empty()) return name;
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

void additem(RunHost& host, const Launchers& launchers, const std::string& path, const std::string& kind) {
    // The path goes into a copy; the launcher keeps only its fixed arguments for the next item.
    LaunchCommand command = launchers.editor;
    if (!path.empty()) command.args.push_back(path);
    host.additem("Edit " + kind + " = " + path, command);
}

void startitems(RunHost& host, const Launchers& launchers) {
    host.additem("Restart: \"" + launchers.self.program + "\"", launchers.self);
    host.additem("Kelvor: \"" + launchers.kelvor.program + "\"", launchers.kelvor);
    LaunchCommand editor = launchers.editor;
    host.additem("Edit new file = ", editor);
}

namespace {

std::string failure(int error, const std::string& kind, const std::string& name) {
    return "Failure" + numbertext(error) + " opening " + kind + " file: " + name;
}

// Checks the name; leaves it empty with `title` saying why when it cannot be used.
void checkname(std::string& name, std::string& folder, const std::string& kind, FileMode mode,
               platform::PendingFile* pending, std::string& title) {
    name = trimblanks(name);
    if (name.empty()) {
        title = kind + " file name?";
        return;
    }
    // Noted before the name is completed, since a completed bare name would hold a slash too.
    const bool withfolder = name.find('/') != std::string::npos;
    name = completename(name, folder);
    if (withfolder) {
        // A name with a folder makes that folder the working folder.
        folder = name.substr(0, name.rfind('/') + 1);
        // The closing slash goes, except for the root: "/tmp/a.txt" leaves "/tmp", while "/a.txt"
        // leaves "/".
        if (folder.size() > 1) folder.pop_back();
    }
    std::error_code ec;
    if (mode == FileMode::out) {
        // An output that cannot be had: the user's file and the system's reason.
        if (fs::is_directory(name, ec)) {
            title = notwritten(name, EISDIR);
            name.clear();
            return;
        }
        std::string error;
        // Creating the temporary file is itself the test that the output can be had.
        if (pending != nullptr && !pending->create(name, &error)) {
            title = notwritten(name, error);
            name.clear();
        }
        return;
    }
    if (!fs::exists(name, ec)) {
        title = kind + " file: " + name + " not found, please re-enter:";
        name.clear();
        return;
    }
    if (fs::is_directory(name, ec)) {
        title = failure(EISDIR, kind, name);
        name.clear();
        return;
    }
    // Cleared so that an older error is not reported; when the open fails without setting errno,
    // EIO is named instead. The stream serves only as a test and closes on return.
    errno = 0;
    std::ifstream file(name, std::ios::in | std::ios::binary);
    if (!file) {
        title = failure(errno != 0 ? errno : EIO, kind, name);
        name.clear();
        return;
    }
    // Lines may end with LF alone, so only a file too short to hold a line is refused.
    const std::uintmax_t size = fs::file_size(name, ec);
    if (ec || size <= 1) {
        title = kind + " file: " + name + " contents invalid - please re-enter:";
        name.clear();
    }
}

}  // namespace

bool fileprompt(RunHost& host, const Launchers& launchers, std::string& name, std::string& folder,
                const std::string& kind, FileMode mode, bool batch, platform::PendingFile* pending) {
    std::string title;
    checkname(name, folder, kind, mode, pending, title);
    while (true) {
        if (!trimblanks(name).empty()) {
            name = completename(name, folder);
            logline(host, kind + " = " + name);
            additem(host, launchers, name, kind);
            return true;
        }
        if (!host.visible() || batch) {
            // Nobody can answer: what the dialog would have asked ends the run.
            host.errorbegin();
            logline(host, title);
            host.errorend();
            return false;
        }
        name = trimblanks(host.askfile(title, folder, mode == FileMode::out));
        // An empty answer is a cancel and returns without a log line, unlike giving up above.
        if (name.empty()) return false;
        title.clear();
        checkname(name, folder, kind, mode, pending, title);
    }
}

}  // namespace kelvor::kelform
