/*
 * Words the line for a file that could not be written, replacing a temporary's name by its
 * target's in the same folder.
 */
#include "common/notwritten.h"

#include <cerrno>
#include <cstring>

#include "common/platform/leftovername.h"

namespace kelvor {

std::string usersname(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const auto name = platform::parseleftover(std::string_view(file).substr(start));
    if (!name || name->kind != platform::LeftoverName::Kind::temporary) return file;
    return file.substr(0, start) + name->target;
}

std::string notwritten(const std::string& file, const std::string& reason) {
    return usersname(file) + " not written - " + reason;
}

// An error number of 0 is reported as EIO, so the line never gives success as its reason.
std::string notwritten(const std::string& file, int error) {
    return notwritten(file, std::string(std::strerror(error != 0 ? error : EIO)));
}

}  // namespace kelvor
