#pragma once
// The help launcher: a help context number opens one topic of the project's
// own HTML help in the desktop's viewer, started through the process layer.
#include <string>
#include <sys/types.h>

namespace kelvor::platform {

// The suite's help folder: docs/help or help beside the program, the
// installed share/kelvor/help, else docs/help in the source tree the program
// was built from; "" when there is none.
std::string helpfolder(const std::string& programfolder);

// The page of a named topic in the help folder: <topic>.html; "" when the
// folder does not hold it.
std::string helptopicpage(const std::string& folder, const std::string& topic);

// The page of a help context: <context>.html in the folder, else the
// folder's contents page index.html; "" when the folder holds neither. A
// context below 1 is topic 1.
std::string helpcontextpage(const std::string& folder, int context);

// The topic's address: the help file as a file URL with the context as its
// fragment; a context below 1 opens topic 1.
std::string helpaddress(const std::string& helpfile, int context);

// A help page's address without a topic number: the page as a file URL.
std::string pageaddress(const std::string& page);

// Starts `viewer` (a program path or a name on PATH) on the topic's address
// without waiting; the child's id, or -1 with `error` set.
pid_t launchhelp(const std::string& helpfile, int context, const std::string& viewer = "xdg-open",
                 std::string* error = nullptr);

}  // namespace kelvor::platform
