/*
 * Builds the program's displayed name and version from the stem of its path, or from "sheetlink"
 * when the path has no file name.
 */
#include "tools/sheetlink/sheetlinkstate.h"

#include <filesystem>

namespace kelvor::sheetlink {

std::string makeprogramversion(const std::string& programpath) {
    std::string name = std::filesystem::path(programpath).stem().string();
    if (name.empty()) name = "sheetlink";
    std::string text = name + " " + std::to_string(KELVOR_VERSION_MAJOR) + "." + std::to_string(KELVOR_VERSION_MINOR) +
                       "." + std::to_string(KELVOR_VERSION_PATCH);
    // Only a first letter from a to z is raised; a digit or capital stays.
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace kelvor::sheetlink
