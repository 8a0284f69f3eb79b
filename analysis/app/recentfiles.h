#pragma once
// The recent-files list: up to 21 specification files and folders (a folder
// ends with "/"), entry "0" the most recent, kept in recent.ini beside the
// settings file as lines "0=path" ... "20=path".
#include <array>
#include <string>
#include <vector>

namespace kelvor {

struct RecentList {
    static constexpr std::size_t kSize = 21;
    std::array<std::string, kSize> values;  // empty values are free slots
};

RecentList parserecent(const std::string& text);
std::string recenttext(const RecentList& list);

// The reading pass: drops entries whose file is gone, folders that hold no
// file, and repeats (paths compare case-sensitively). Returns the entries in
// list order; `changed` tells whether anything was dropped.
std::vector<std::string> prunerecent(RecentList& list, bool& changed);
// Puts `path` at "0": an entry already listed moves up; a new one takes the
// first free value, or the oldest ("20") when the list is full.
void recentadd(RecentList& list, const std::string& path);
// The folder ("/a/") and then the file itself, so that the file ends at "0"
// and its folder at "1".
void recentaddspec(RecentList& list, const std::string& specpath);

// The stored list, read and pruned (the file is rewritten when the pass
// dropped something). Failures give an empty list and are not reported.
std::vector<std::string> loadrecent();
// Adds a specification file (and its folder) to the stored list.
void storerecentspec(const std::string& specpath);

}  // namespace kelvor
