/*
 * Keeps a numbered list of paths, newest first, in a small text file. loadrecent and
 * storerecentspec read the file afresh, change the list in memory and write it back whole, so
 * nothing is held between calls. Slots may be empty between used ones: pruning leaves such gaps,
 * and recentadd fills the first one.
 */
#include "analysis/app/recentfiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/platform/settingsfolder.h"

namespace fs = std::filesystem;

namespace kelvor {

RecentList parserecent(const std::string& text) {
    RecentList list;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        // A name of one or two characters, all digits as checked below, cannot overflow
        // std::stoul. The first "=" splits the line, so "3=/a=b" keeps the path "/a=b".
        if (eq == 0 || eq == std::string::npos || eq > 2) continue;
        const std::string name = line.substr(0, eq);
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::size_t n = std::stoul(name);
        if (n < RecentList::kSize) list.values[n] = line.substr(eq + 1);
    }
    return list;
}

std::string recenttext(const RecentList& list) {
    std::string text;
    for (std::size_t n = 0; n < RecentList::kSize; ++n)
        if (!list.values[n].empty()) text += std::to_string(n) + "=" + list.values[n] + "\n";
    return text;
}

namespace {

bool entryexists(const std::string& entry) {
    std::error_code ec;
    // entry.back() needs a non-empty entry; prunerecent skips empty values before it calls this.
    if (entry.back() != '/') return fs::is_regular_file(entry, ec);
    if (!fs::is_directory(entry, ec)) return false;
    for (fs::directory_iterator it(entry, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) return true;
    return false;
}

}  // namespace

// Dropped values are emptied where they stand and the others keep their numbers; the returned
// vector has no gaps.
std::vector<std::string> prunerecent(RecentList& list, bool& changed) {
    changed = false;
    std::vector<std::string> listed;
    for (std::string& value : list.values) {
        if (value.empty()) continue;
        const bool repeat = std::find(listed.begin(), listed.end(), value) != listed.end();
        if (repeat || !entryexists(value)) {
            value.clear();
            changed = true;
            continue;
        }
        listed.push_back(value);
    }
    return listed;
}

void recentadd(RecentList& list, const std::string& path) {
    if (path.empty()) return;
    std::size_t at = RecentList::kSize;
    std::size_t firstempty = RecentList::kSize;
    for (std::size_t n = 0; n < RecentList::kSize; ++n) {
        if (list.values[n] == path) {
            at = n;
            break;
        }
        if (list.values[n].empty() && firstempty == RecentList::kSize) firstempty = n;
    }
    if (at == RecentList::kSize) {
        // Slots after this one do not move. With slot 2 the first free one, the path goes there,
        // the old 0 and 1 shift to 1 and 2, and the path ends at 0.
        at = firstempty < RecentList::kSize ? firstempty : RecentList::kSize - 1;
        list.values[at] = path;
    }
    // Copied first, because the shift overwrites this slot. The loop stops at k = 1, so k - 1 does
    // not wrap.
    const std::string entry = list.values[at];
    for (std::size_t k = at; k >= 1; --k) list.values[k] = list.values[k - 1];
    list.values[0] = entry;
}

void recentaddspec(RecentList& list, const std::string& specpath) {
    const std::size_t slash = specpath.rfind('/');
    // A file directly under "/" adds no folder entry, nor does a name without a slash.
    if (slash != std::string::npos && slash > 0) recentadd(list, specpath.substr(0, slash + 1));
    recentadd(list, specpath);
}

namespace {

RecentList readstored() {
    std::ifstream in(platform::recentFilesPath(), std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return parserecent(text.str());
}

void store(const RecentList& list) {
    if (!platform::ensureFolder(platform::settingsFolder())) return;
    platform::writeFileAtomically(platform::recentFilesPath(), recenttext(list));
}

}  // namespace

std::vector<std::string> loadrecent() {
    RecentList list = readstored();
    bool changed = false;
    std::vector<std::string> listed = prunerecent(list, changed);
    if (changed) store(list);
    return listed;
}

void storerecentspec(const std::string& specpath) {
    RecentList list = readstored();
    recentaddspec(list, specpath);
    store(list);
}

}  // namespace kelvor
