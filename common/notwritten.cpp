#include "common/notwritten.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace kelvor {

std::string usersname(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = file.substr(start);
    // "." + target name + ".kelvor-" + the owner's id and "-" (left out by
    // older runs) + six letters or digits + extension.
    static constexpr char kMark[] = ".kelvor-";
    static constexpr std::size_t kMarkSize = sizeof kMark - 1, kUnique = 6;
    const std::size_t mark = name.rfind(kMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) return file;
    std::size_t unique = mark + kMarkSize;
    const std::size_t owner = name.find_first_not_of("0123456789", unique);
    if (owner != std::string::npos && owner > unique && name[owner] == '-') unique = owner + 1;
    if (name.size() < unique + kUnique) return file;
    for (std::size_t i = unique; i < unique + kUnique; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return file;
    const std::size_t rest = unique + kUnique;
    if (rest < name.size() && name[rest] != '.') return file;
    return file.substr(0, start) + name.substr(1, mark - 1);
}

std::string notwritten(const std::string& file, const std::string& reason) {
    return usersname(file) + " not written - " + reason;
}

std::string notwritten(const std::string& file, int error) {
    return notwritten(file, std::string(std::strerror(error != 0 ? error : EIO)));
}

}  // namespace kelvor
