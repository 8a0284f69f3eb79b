/*
 * Resolves names against the run's folder: with folder "/run", "out/a.txt" becomes
 * "/run/out/a.txt" and its folderof is "/run/out", while "/a.txt" has the folder "/".
 */
#include "analysis/core/runfolder.h"

namespace kelvor {

std::string inrunfolder(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '/' || folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folderof(const std::string& folder, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return inrunfolder(folder, slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace kelvor
