/*
 * Takes the first locale variable that is set and not empty, and reduces it to its leading ASCII
 * letters.
 */
#include "common/platform/userlocale.h"

#include <cstdlib>

#include "common/textutil.h"

namespace kelvor::platform {

std::string userLanguage() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') {
            value = v;
            break;
        }
    }
    if (value == nullptr) return {};
    std::string language;
    // Stops at the first other character: "de_DE.UTF-8" gives "de", and "C.UTF-8" gives "c", which
    // the test below turns into the empty result.
    for (const char* p = value; (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'); ++p) language += *p;
    language = asciilower(language);
    if (language == "c" || language == "posix") return {};
    return language;
}

}  // namespace kelvor::platform
