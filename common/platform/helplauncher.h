#pragma once
// The help launcher: a help context number opens one topic of the project's
// own HTML help in the desktop's viewer, started through the process layer.
#include <string>
#include <sys/types.h>

namespace kelvor::platform {

// The topic's address: the help file as a file URL with the context as its
// fragment; a context below 1 opens topic 1.
std::string helpaddress(const std::string& helpfile, int context);

// Starts `viewer` (a program path or a name on PATH) on the topic's address
// without waiting; the child's id, or -1 with `error` set.
pid_t launchhelp(const std::string& helpfile, int context, const std::string& viewer = "xdg-open",
                 std::string* error = nullptr);

}  // namespace kelvor::platform
