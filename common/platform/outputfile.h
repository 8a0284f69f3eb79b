#pragma once
// One output file written safely: the bytes go to a fresh file beside the
// target, which replaces the target only when `commit` is called, so a run
// that fails or is stopped leaves the earlier file as it was and creates
// nothing. Every writer of a user's file uses this.
#include <cstdio>
#include <string>
#include <sys/types.h>

namespace kelvor::platform {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    // An output never committed is discarded.
    ~OutputFile();

    // Starts the file for `target`. `inplace` writes the target itself (a
    // scratch file of the run's own work folder). Returns 0, or the system's
    // error number.
    int open(const std::string& target, bool inplace = false);
    bool isopen() const { return handle_ != nullptr; }
    const std::string& target() const { return target_; }
    // Where the bytes go until the commit: the temporary name, or the target.
    const std::string& writingpath() const { return temp_.empty() ? final_ : temp_; }
    // Writes the bytes; `flush` hands them to the system at once. False when
    // the system refused them.
    bool write(const std::string& bytes, bool flush);
    // Closes the file and puts it in place of the target. Returns 0, or the
    // system's error number (the target then stays as it was).
    int commit();
    // The two halves of `commit`, for outputs that take their places together:
    // `finish` closes the file with every byte on disk (0, or the error, after
    // which the file is discarded); `place` then renames it onto the target.
    int finish();
    int place();
    // For a file another program writes: an empty finished file beside
    // `target`, whose name ends in `extension`, for the program to write to
    // (its writingpath); `place` then puts it in place of the target.
    // Returns 0, or the system's error number.
    int reserve(const std::string& target, const std::string& extension);
    // Closes the file and deletes what was written; the target stays as it was.
    void discard();
    // Takes the lock again on the temporary name once another program has
    // written it (a companion renames a file of its own onto it), so that no
    // other run's sweep takes it before `place`. False when it is gone.
    bool relock();

private:
    // Makes the temporary file from `pattern` (its last `suffix` characters
    // kept) and takes its lock; the open descriptor, or -1 with errno set.
    int maketemporary(std::string& pattern, int suffix);
    void unlock();

    std::FILE* handle_ = nullptr;
    int lock_ = -1;       // holds the temporary file ours while it is (leftovers.h)
    std::string target_;  // the name the user gave
    std::string final_;   // the file that is replaced: the target, through its links
    std::string temp_;    // "" when written in place
};

// Whether `target` could be written as an output, without touching it: 0, or
// the system's error number (EISDIR for a folder, EACCES, EROFS, ENOENT for a
// missing folder, ENAMETOOLONG when the hidden name it is written under
// would not fit).
int outputwritable(const std::string& target);

// What a temporary file beside its target needs (PendingFile too): the
// folder of a path ("." for a bare name, "/" for one at the root), and the
// permissions the process's umask gives a new file.
std::string folderof(const std::string& path);
mode_t newfilemode();

}  // namespace kelvor::platform
