/*
 * Reads the environment to tell whether a user is present; opening a document asks this first,
 * while writing a box's text makes no such check and leaves it to the caller.
 */
#include "common/platform/unattended.h"

#include <cstdio>
#include <cstdlib>

#include "common/platform/process.h"

namespace kelvor::platform {

static bool hasvalue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool unattended() {
    // Being set is enough here, even to an empty value, whereas an empty display variable counts
    // as no display.
    if (std::getenv("KELVOR_UNATTENDED") != nullptr) return true;
    return !hasvalue("DISPLAY") && !hasvalue("WAYLAND_DISPLAY");
}

void boxtostderr(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            lines += '\n';
            // Skips the line feed of a pair, so "a\r\nb" gets one break, not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += c;
        }
    }
    lines += '\n';
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

bool opendocument(const std::string& path, std::string* error) {
    if (unattended()) return false;
    const pid_t child = startProcess("xdg-open", {path}, error);
    collectwhenended(child);
    return child > 0;
}

}  // namespace kelvor::platform
