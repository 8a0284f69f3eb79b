/*
 * Decides from environment variables alone, so it can be asked before a Qt application exists. A
 * display variable that is set but empty counts as absent.
 */
#include "tools/graphs/chart/display.h"

#include <cstdlib>
#include <string>

namespace kelvor::graphs {

namespace {

bool hasvalue(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

bool hasdisplay() {
    if (hasvalue("DISPLAY") || hasvalue("WAYLAND_DISPLAY")) return true;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform != nullptr ? platform : "";
    // Only the start is compared, as Qt allows options after the name, as in "vnc:size=800x600".
    for (const char* windowless : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs"})
        if (name.rfind(windowless, 0) == 0) return true;
    return false;
}

}  // namespace kelvor::graphs
