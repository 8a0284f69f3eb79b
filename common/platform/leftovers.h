#pragma once
// What a process of ours leaves when it is killed or crashes: its work
// folder and the hidden temporary files beside its outputs. A live process
// holds a lock on each (flock, shared: on a lock file inside its work folder,
// on each hidden temporary while it is ours), and the system drops the lock
// when the process ends, however it ends. A later run removes only what it
// can lock itself, so that a process number, which means nothing in another
// PID namespace or on another machine sharing the folder, never decides.
#include <string>

#include "common/platform/leftovername.h"

namespace kelvor::platform {

// The lock file inside a work folder.
inline constexpr const char* kWorkLockName = ".kelvor.lock";

// Makes the lock file inside the new, empty work folder `folder` and takes
// its lock: the lock's descriptor, or -1 (errno set) when it could not be
// made or a sweep took the folder meanwhile.
int lockworkfolder(const std::string& folder);

// Takes the lock on the file `path` just made and open as `fd`: a descriptor
// of its own that holds the lock until it is closed, or -1 when the file was
// taken by a sweep before the lock held (errno ENOENT) or cannot be locked.
int lockownfile(const std::string& path, int fd);

// Takes the lock again on what is at `path` now, when another program has
// put a file of its own there (a companion's rename): `lock` is replaced by
// the new descriptor. False when nothing of ours is there.
bool relockownfile(const std::string& path, int& lock);

// Removes the work folders below `base` ("kelvor-<id>-XXXXXX") whose lock
// file this process can lock. A folder of a running process or of another
// user, a link, one without a lock file, and anything not named so, are
// never touched.
void removeabandonedfolders(const std::string& base);

// Removes the hidden temporary files beside `target`
// (".<name>.kelvor-<id>-XXXXXX", with or without an extension) that this
// process can lock, as removeabandonedfolders.
void removeabandonedtemporaries(const std::string& target);

}  // namespace kelvor::platform
