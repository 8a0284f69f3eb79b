#include "tests/support/runprogram.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "tests/support/scratch.h"

namespace kelvor::test {

ProgramRun runprogram(const std::string& path, const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::string>& environment,
                      const std::function<void(pid_t, const std::string&)>& during) {
    ProgramRun run;
    std::string outpath = cwd + "/.stdout";
    std::string errpath = cwd + "/.stderr";
    // A settings folder of the run's own, outside `cwd` so that the files a
    // test counts there stay its own; removed after the run.
    std::string config = cwd + "/.config";
    bool ownconfig = false;
    for (const std::string& e : environment)
        if (e.rfind("XDG_CONFIG_HOME=", 0) == 0) ownconfig = true;
    if (!ownconfig) config = scratchfolder();
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(127);
        int out = ::open(outpath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        int err = ::open(errpath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        // No display and a scratch settings folder unless the test asks for
        // them: a run must never depend on the desktop or on the user's
        // own settings, nor change them.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        for (const std::string& e : environment) {
            const std::size_t eq = e.find('=');
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        std::string program = path;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (during && child > 0) during(child, outpath);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readfile(outpath);
    run.err = readfile(errpath);
    ::unlink(outpath.c_str());
    ::unlink(errpath.c_str());
    if (!ownconfig) std::filesystem::remove_all(config);
    return run;
}

namespace {

// `parent`'s children named `name` ("" for any) with their states, read from /proc.
std::vector<std::pair<std::string, char>> children(pid_t parent, const std::string& name) {
    std::vector<std::pair<std::string, char>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const std::string stat = readfile(entry.path().string() + "/stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) continue;
        const std::string comm = stat.substr(open + 1, close - open - 1);
        if (std::strtol(stat.c_str() + close + 4, nullptr, 10) != parent || !(name.empty() || comm == name)) continue;
        found.emplace_back(comm, stat[close + 2]);
    }
    return found;
}

}  // namespace

std::vector<std::string> defunctchildren(pid_t parent) {
    std::vector<std::string> names;
    for (const auto& [comm, state] : children(parent, {}))
        if (state == 'Z') names.push_back(comm);
    return names;
}

std::vector<std::string> defunctafterwait(pid_t parent, const std::string& name, const std::function<void()>& between) {
    std::vector<std::pair<std::string, char>> left;
    for (int i = 0; i < 100; ++i) {
        left = children(parent, name);
        if (left.empty()) return {};
        if (between) between();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> names;
    for (const auto& [comm, state] : left)
        if (state == 'Z') names.push_back(comm);
    return names;
}

}  // namespace kelvor::test
