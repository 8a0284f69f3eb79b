#pragma once
// Every file a keyword names is opened through the file prompt: a bare name
// gets the working folder, an input file is checked, an output file gets its
// temporary name beside the target, and the kind and path go to the log and
// the Items menu. While the name is unusable the user is asked again; in batch
// mode, or without a window, the prompt gives up instead.
#include <string>

#include "common/platform/pendingfile.h"
#include "tools/kelform/runhost.h"

namespace kelvor::kelform {

enum class FileMode { in, out };

// What the Items entries of a run start: the editor and the programs.
struct Launchers {
    LaunchCommand editor;  // program and fixed arguments; a file name is added
    LaunchCommand self;    // kelform itself
    LaunchCommand kelvor;  // the analysis program beside kelform
};

// The full path of a name: an absolute path stands as it is, a relative one
// is taken in the working folder.
std::string completename(const std::string& name, const std::string& folder);

// "Edit " + kind + " = " + path, opening the path in the editor.
void additem(RunHost& host, const Launchers& launchers, const std::string& path, const std::string& kind);

// The three entries every run begins with: restart, the analysis program,
// the editor on a new file.
void startitems(RunHost& host, const Launchers& launchers);

// Returns true with `name` the full path; for FileMode::out `pending` holds
// the temporary file. False when the prompt gave up (what was wrong is already
// in the log) or the user cancelled.
bool fileprompt(RunHost& host, const Launchers& launchers, std::string& name, std::string& folder,
                const std::string& kind, FileMode mode, bool batch, platform::PendingFile* pending);

}  // namespace kelvor::kelform
