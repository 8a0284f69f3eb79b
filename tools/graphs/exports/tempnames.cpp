/*
 * Creates empty files under names not yet taken and removes files by name. The digits are settled
 * at the first request and kept, while the counter rises with each attempt, so one object does not
 * try the same number twice.
 */
#include "tools/graphs/exports/tempnames.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "common/textutil.h"

namespace kelvor::graphs {

namespace {

std::string drawdigits() {
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    for (int i = 0; i < 4; ++i) digits += char('0' + digit(source));
    return digits;
}

}  // namespace

std::string TemporaryNames::MakeTemporaryFile(const std::string& folder, const std::string& prefix,
                                              const std::string& suffix) {
    if (randomnumber_.empty()) randomnumber_ = drawdigits();
    // Bounded: a folder full of our own names ends the search instead of
    // looping for ever.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        std::string counter = std::to_string(++nextfile_);
        // A single digit gets a zero in front: 7 becomes "07", while 100 keeps its three digits.
        if (counter.size() < 2) counter.insert(0, "0");
        const std::string name = folder + "/" + prefix + randomnumber_ + counter + suffix;
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a taken name is worth another try with the next counter.
        if (errno != EEXIST) return {};
    }
    return {};
}

void killfile(const std::string& name) {
    const std::string path = trimblanks(name);
    struct stat info {};
    // lstat looks at a symbolic link itself, so the link is removed and its target stays.
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(path.c_str());
}

}  // namespace kelvor::graphs
