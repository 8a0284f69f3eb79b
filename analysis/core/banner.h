#pragma once
// The program's name and version line.
#include <string>

namespace kelvor {

inline constexpr const char* kProgramTitle = "Kelvor";
inline constexpr const char* kProgramFileName = "minikel";

struct Version {
    int major = KELVOR_VERSION_MAJOR;
    int minor = KELVOR_VERSION_MINOR;
    int revision = KELVOR_VERSION_PATCH;
};

// " 3.87.0": the major number with its leading blank, the others without.
std::string versiontext(const Version& v = {});
// "Kelvor Version No. 3.87.0"
std::string bannertext(const Version& v = {});

}  // namespace kelvor
