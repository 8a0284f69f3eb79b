#include "common/platform/helplauncher.h"

#include <filesystem>

#include "common/platform/process.h"

namespace kelvor::platform {

std::string helpaddress(const std::string& helpfile, int context) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(helpfile, ec).string();
    if (ec) path = helpfile;
    // Characters that would end the path or start a query are escaped.
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (c <= 32 || c == '%' || c == '#' || c == '?' || c >= 127) {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        } else {
            url += static_cast<char>(c);
        }
    }
    return url + "#" + std::to_string(context < 1 ? 1 : context);
}

pid_t launchhelp(const std::string& helpfile, int context, const std::string& viewer, std::string* error) {
    return startProcess(viewer, {helpaddress(helpfile, context)}, error);
}

}  // namespace kelvor::platform
