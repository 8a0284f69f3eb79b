/*
 * Gives tests throwaway folders, whole-file input and output, a small tmpfs to fill up, and a way
 * to signal a program in the middle of a write. stopwhilewriting forks the program and polls with
 * hastemporary until the watched folder shows a temporary file. SettingsHome changes state of the
 * whole process, the environment and the current folder, and its destructor puts both back.
 */
#include "tests/support/scratch.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kelvor::test {

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> readlines(const std::string& path) {
    std::istringstream in(readfile(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // "a\r\nb\r\n" gives "a" and "b": getline drops the LF, this drops the CR, and the final
        // LF adds no empty line.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

void writefile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string scratchfolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/kelvortest-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so `pattern` is the folder's path
    // afterwards; a failure gives an empty string.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

bool mountsmalldisk(const std::string& path, std::size_t bytes) {
    // mkdir fails on an existing path, so an existing folder is never mounted over.
    if (::mkdir(path.c_str(), 0700) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("kelvortest", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) return true;
    ::rmdir(path.c_str());
    return false;
}

void unmount(const std::string& path) {
    ::umount2(path.c_str(), MNT_DETACH);
    ::rmdir(path.c_str());
}

bool hastemporary(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // Matches both ".kelvor-ABCDEF" and ".out.txt.kelvor-ABCDEF".
        if (name[0] == '.' && name.find("kelvor-") != std::string::npos) return true;
    }
    return false;
}

int stopwhilewriting(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     const std::string& watch, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) ::dup2(null, fd);
        ::setenv("KELVOR_UNATTENDED", "1", 1);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) ::unsetenv(name);
        // execv takes non-const char pointers, hence the copies.
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        std::string path = program;
        argv.push_back(path.data());
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    bool sent = false;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs. Once the child is collected the loop ends, so no
        // signal goes to a process id already given back.
        if (::waitpid(child, &status, WNOHANG) == child) break;
        if (!sent && hastemporary(watch)) {
            ::kill(child, signal);
            sent = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!sent) return -2;
    // A child killed by the signal gives -1; one that handles it and exits gives its own status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SettingsHome::SettingsHome(const std::string& folder) : current_(std::filesystem::current_path()) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Tells an unset variable from one set to an empty string, so the destructor can restore
    // either.
    had_ = old != nullptr;
    if (had_) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

void SettingsHome::restorefolder() const {
    std::error_code ignored;
    std::filesystem::current_path(current_, ignored);
}

SettingsHome::~SettingsHome() {
    restorefolder();
    if (had_)
        ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace kelvor::test
