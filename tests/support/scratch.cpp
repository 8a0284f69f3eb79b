#include "tests/support/scratch.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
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
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

bool mountsmalldisk(const std::string& path, std::size_t bytes) {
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

}  // namespace kelvor::test
