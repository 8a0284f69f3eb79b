/*
 * Turns a help topic or context number into a page on disk or a file URL, and hands such a URL to
 * a viewer process. The lookups test the disk and give an empty string when nothing fits. They
 * pass an error code, so that a failed test counts as absent instead of throwing.
 */
#include "common/platform/helplauncher.h"

#include <filesystem>
#include <vector>

#include "common/platform/process.h"

namespace kelvor::platform {

std::string helpfolder(const std::string& programfolder) {
    std::vector<std::string> candidates;
    if (!programfolder.empty())
        candidates = {programfolder + "/docs/help", programfolder + "/help", programfolder + "/../share/kelvor/help"};
    // Last, so that help beside the program wins; with an empty program folder it is the only
    // candidate.
    candidates.push_back(std::string(KELVOR_SOURCE_DIR) + "/docs/help");
    std::error_code ec;
    for (const std::string& p : candidates)
        if (std::filesystem::is_directory(p, ec)) return p;
    return {};
}

std::string helptopicpage(const std::string& folder, const std::string& topic) {
    if (folder.empty()) return {};
    const std::string page = folder + "/" + topic + ".html";
    std::error_code ec;
    return std::filesystem::is_regular_file(page, ec) ? page : std::string();
}

std::string helpcontextpage(const std::string& folder, int context) {
    if (folder.empty()) return {};
    std::error_code ec;
    for (const std::string& page :
         {folder + "/" + std::to_string(context < 1 ? 1 : context) + ".html", folder + "/index.html"})
        if (std::filesystem::is_regular_file(page, ec)) return page;
    return {};
}

std::string helpaddress(const std::string& helpfile, int context) {
    // The # is added after the escaping, so it stays the fragment mark: context 0 ends in "#1".
    return pageaddress(helpfile) + "#" + std::to_string(context < 1 ? 1 : context);
}

std::string pageaddress(const std::string& page) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(page, ec).string();
    if (ec) path = page;
    // Characters that would end the path or start a query are escaped.
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned, so that bytes from 128 up give indexes 0 to 15: a blank (32) becomes %20, the byte
    // 0xC3 becomes %C3.
    for (unsigned char c : path) {
        if (c <= 32 || c == '%' || c == '#' || c == '?' || c >= 127) {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        } else {
            url += static_cast<char>(c);
        }
    }
    return url;
}

pid_t launchhelp(const std::string& helpfile, int context, const std::string& viewer, std::string* error) {
    return startProcess(viewer, {helpaddress(helpfile, context)}, error);
}

}  // namespace kelvor::platform
