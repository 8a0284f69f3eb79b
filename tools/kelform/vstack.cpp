/*
 * Keeps name and value pairs in one string, cut apart by two mark codes. Setting, finding and
 * listing each scan that string from the start, and the caller owns it. The mark codes must not
 * occur within a name or value.
 */
#include "tools/kelform/vstack.h"

namespace kelvor::kelform {

namespace {
std::string vstackkey(const std::string& name) { return kVstackName + name + kVstackValue; }
}  // namespace

std::string vstackset(std::string& vstack, const std::string& name, const std::string& value) {
    // Only a whole name between its marks matches, so setting X leaves an entry XY alone.
    const std::size_t p = vstack.find(vstackkey(name));
    if (p == std::string::npos) {
        vstack += vstackkey(name) + value + kVstackValue;
        return {};
    }
    // Searching from the value's first character also accepts an empty value, whose closing mark
    // stands right there.
    const std::size_t q = vstack.find(kVstackValue, p + name.size() + 2);
    if (q == std::string::npos) return "Vstack format failure: " + name;
    // Everything before the name and from the closing mark on is copied unchanged, whatever the
    // new value's length.
    vstack = vstack.substr(0, p + 1) + name + kVstackValue + value + vstack.substr(q);
    return {};
}

VstackLookup vstackfind(const std::string& vstack, const std::string& name, std::string& value) {
    const std::string key = vstackkey(name);
    const std::size_t p = vstack.find(key);
    if (p == std::string::npos) return VstackLookup::missing;
    const std::size_t start = p + key.size();
    const std::size_t q = vstack.find(kVstackValue, start);
    if (q == std::string::npos) return VstackLookup::damaged;
    value = vstack.substr(start, q - start);
    return VstackLookup::found;
}

std::vector<VstackEntry> vstackentries(const std::string& vstack) {
    std::vector<VstackEntry> entries;
    std::size_t p = vstack.find(kVstackName);
    while (p != std::string::npos) {
        const std::size_t n = vstack.find(kVstackValue, p + 1);
        // An entry lacking a mark ends the list, and those gathered before it are still returned.
        if (n == std::string::npos) break;
        const std::size_t v = vstack.find(kVstackValue, n + 1);
        if (v == std::string::npos) break;
        entries.push_back({vstack.substr(p + 1, n - p - 1), vstack.substr(n + 1, v - n - 1)});
        p = vstack.find(kVstackName, v + 1);
    }
    return entries;
}

}  // namespace kelvor::kelform
