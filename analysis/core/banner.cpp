/*
 * Builds the version text and the banner line; the blank that numbertext puts before the major
 * number also separates it from "No." in the banner.
 */
#include "analysis/core/banner.h"

#include "common/numbertext.h"

namespace kelvor {

namespace {
std::string trimmedNumber(long long n) {
    std::string t = numbertext(n);
    return t[0] == ' ' ? t.substr(1) : t;
}
}  // namespace

std::string versiontext(const Version& v) {
    return numbertext(v.major) + "." + trimmedNumber(v.minor) + "." + trimmedNumber(v.revision);
}

std::string bannertext(const Version& v) { return std::string(kProgramTitle) + " Version No." + versiontext(v); }

}  // namespace kelvor
