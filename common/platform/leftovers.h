#pragma once
// What a process of ours leaves when it is killed or crashes: its work
// folder and the hidden temporary files beside its outputs. Their names hold
// its process id ("kelvor-<id>-XXXXXX"), so that a later run can tell the
// ones no running process owns from those of a run still going, and remove
// only those.
#include <string>

namespace kelvor::platform {

// "kelvor-<our id>-": the start of such a name, before mkstemp's XXXXXX.
std::string ownedstem();

// Removes the work folders below `base` ("kelvor-<id>-XXXXXX") whose owner
// no longer runs. A folder of a running process or of another user, and
// anything not named so, are never touched.
void removeabandonedfolders(const std::string& base);

// Removes the hidden temporary files beside `target`
// (".<name>.kelvor-<id>-XXXXXX", with or without an extension) whose owner
// no longer runs, as removeabandonedfolders.
void removeabandonedtemporaries(const std::string& target);

}  // namespace kelvor::platform
