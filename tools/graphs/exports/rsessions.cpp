#include "tools/graphs/exports/rsessions.h"

#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "common/platform/desktopfolder.h"
#include "common/platform/stopsignals.h"
#include "common/platform/tempfolder.h"
#include "common/platform/unattended.h"
#include "common/rtext.h"

namespace kelvor::graphs {

namespace {

// Writes the whole text into a file made for it; false on any failure.
bool writeinto(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return ::close(fd) == 0 && done == text.size();
}

// A fixed name created exclusively in the folder.
std::string newfixedfile(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

// The terminal's command: a shell that runs R and, when R ends (its window
// closed too: the shell waits for R before it acts on the hang-up), removes
// the files written for it by their paths, then the folder if it is empty.
// Arguments: R, the folder, the files.
constexpr const char* kSessionScript =
    "r=$1; d=$2; shift 2; trap '/bin/rm -f -- \"$@\"; /bin/rmdir -- \"$d\" 2>/dev/null' EXIT; "
    "trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM; \"$r\" --no-restore";

std::string terminalprogram() {
    std::string terminal = platform::findProgram("x-terminal-emulator");
    if (terminal.empty()) terminal = platform::findProgram("xterm");
    return terminal;
}

}  // namespace

RSessions::RSessions() : attended(!platform::unattended()), desktop(platform::desktopfolder()) {}

RSessions::~RSessions() {
    sessions_.closeAll();
    for (auto& folder : folders_) folder->removeAll();
}

std::vector<std::string> RSessions::folders() const { return written_; }

RHandover RSessions::handover(const std::string& data, const std::string& titles, const Script& script,
                              const std::string& program) {
    if (rstatpath.empty()) rstatpath = findrprogram();
    if (rstatpath.empty()) return RHandover::norprogram;
    const std::string terminal = attended ? terminalprogram() : std::string();
    if (attended && terminal.empty()) return RHandover::noterminal;
    sessions_.reapFinished();

    auto folder = std::make_unique<platform::TempFolder>();
    std::string datafile, titlesfile, profile;
    // Under $TMPDIR as the user set it: a folder that refuses is reported.
    bool written = folder->createintmpdir();
    if (written) {
        // Each name recorded as it is made, so a stop never leaves one behind.
        auto made = [&folder](const auto& make) {
            platform::StopSignalsHeld held;
            std::string path = make();
            folder->record(path);
            return path;
        };
        datafile = made([&] { return names.MakeTemporaryFile(folder->path(), "ZP", ".txt"); });
        titlesfile = made([&] { return names.MakeTemporaryFile(folder->path(), "ZP", ".txt"); });
        profile = made([&] { return newfixedfile(folder->path(), ".Rprofile"); });
        // What R itself may leave there, by its real names.
        for (const char* left : {".RData", ".Rhistory", "Rplots.pdf"}) folder->record(folder->path() + "/" + left);
        written = writeinto(datafile, data) && writeinto(titlesfile, titles) &&
                  writeinto(profile, script(titlesfile, datafile));
    }
    if (!written) {
        folder->removeAll();
        return RHandover::cannotwrite;
    }
    if (!attended) {
        std::cerr << program << ": the files for R are in " << folder->path() << "\n";
        written_.push_back(folder->path());
        folders_.push_back(std::move(folder));
        return RHandover::written;
    }
    // R's TMPDIR rule as for every other start of R in the suite.
    std::vector<std::string> entries = platform::rtmpdirentries();
    entries.push_back("R_PROFILE_USER=" + profile);
    std::vector<std::string> command = {"-e", "/bin/sh", "-c", kSessionScript, "kelvor-r", rstatpath, folder->path()};
    command.insert(command.end(), folder->files().begin(), folder->files().end());
    error_.clear();
    const pid_t session = platform::startProcessIn(terminal, command, folder->path(), entries, &error_);
    if (session <= 0) {
        folder->removeAll();
        rstatpath.clear();
        return RHandover::notstarted;
    }
    sessions_.add(session);
    written_.push_back(folder->path());
    // From now on the session removes the folder.
    folder->release();
    return RHandover::started;
}

}  // namespace kelvor::graphs
