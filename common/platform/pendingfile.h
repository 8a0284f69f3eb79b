#pragma once
// A file that is written under an exclusive temporary name in its target
// folder and takes its final name only when it is complete, so that a failed
// write never harms a file already there and nothing is deleted first.
#include <string>

namespace kelvor::platform {

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { discard(); }

    // Creates the temporary file beside `finalpath`; false with `error` set
    // when the folder cannot take a new file.
    bool create(const std::string& finalpath, std::string* error);
    const std::string& temppath() const { return temp_; }
    const std::string& finalpath() const { return final_; }

    // Renames the temporary file onto the final name, replacing a file there
    // (`replace`) or refusing when the final name is taken (not `replace`).
    bool commit(bool replace, std::string* error);
    // The errno of the last failed commit (EEXIST: the final name is taken).
    int lasterror() const { return lasterror_; }
    // Removes the temporary file when it was not committed.
    void discard();

private:
    std::string temp_;
    std::string final_;
    // Holds the file ours (leftovers.h) from its making to our end, past the
    // commit: a file put in place of a name another program reserved stays
    // locked until that program takes it back.
    int lock_ = -1;
    int lasterror_ = 0;
};

// A document the user saves, written whole through a PendingFile: a new file
// gets the permissions the umask gives, and an earlier file is replaced only
// once the new one is complete. False with `error` set on failure.
bool writedocument(const std::string& path, const std::string& contents, std::string* error);

}  // namespace kelvor::platform
