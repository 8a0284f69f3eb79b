#pragma once
// The names of what a process of ours may leave behind when it is killed:
// its work folder ("kelvor-<id>-XXXXXX") and the hidden temporary file beside
// an output (".<target>.kelvor-<id>-XXXXXX", maybe with an extension). The one
// reading of these names: the sweep of leftovers and the name a "not written"
// line shows both go by it.
#include <optional>
#include <string>
#include <string_view>

namespace kelvor::platform {

struct LeftoverName {
    enum class Kind { workfolder, temporary };
    Kind kind = Kind::workfolder;
    // The output's name a hidden temporary stands for ("" for a work folder).
    std::string target;
    // Whether the name carries its maker's id: the form of a run that holds a
    // lock on it while it lives. Older runs wrote hidden names without one.
    bool lockedform = false;
};

// What the file name `name` (no folder) is, or nothing when it is none of
// ours. A hidden temporary's extension is a dot and at least one character,
// none of them another dot.
std::optional<LeftoverName> parseleftover(std::string_view name);

// "kelvor-<our id>-": the start of such a name, before mkstemp's XXXXXX.
std::string ownedstem();

}  // namespace kelvor::platform
