#pragma once
// Output files by number (1 the report, 4 anchor, 5 residual, 13 graph, 16
// simulated data, ...). Input files are the text reader's; these only write.
// A user's file is written under a temporary name beside it and replaces the
// earlier file only when it is committed (platform::OutputFile).
#include <map>
#include <string>
#include <vector>

#include "common/platform/outputfile.h"

namespace kelvor {

class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Starts `path` as number `n`; `inplace` writes the file itself (a scratch
    // file of the run's work folder). Returns 0, or the system's error number.
    int open(int n, const std::string& path, bool inplace = false);
    bool isopen(int n) const;
    const std::string& pathof(int n) const;
    // Where the bytes of `n` go until it is closed (its temporary name).
    const std::string& writingpathof(int n) const;
    // Writes the bytes as they are; `flush` hands them to the system at once.
    // False when the system refused them.
    bool write(int n, const std::string& bytes, bool flush);
    // Closes `n` as complete: it replaces the earlier file, or while outputs
    // are held waits for `placeheld`. Returns 0, or the system's error number
    // when it could not be written.
    int close(int n);
    // A whole file written outside the numbered ones, complete: as `close`.
    int complete(platform::OutputFile file);
    // For a file another program writes as `target`: the name it writes
    // instead (ending in `extension`), held until `placeheld`; "" with
    // `error` set when none can be made.
    std::string reserve(const std::string& target, const std::string& extension, int& error);
    // Drops the reserved name `writing` (the other program failed); while
    // held, its target is named with the outputs not written.
    void dropreserved(const std::string& writing);
    // Holds the reserved name `writing` ours again once the other program
    // has written it (it may have put a file of its own there).
    void holdreserved(const std::string& writing);
    // The name last reserved for `target`, or "".
    std::string reservedfor(const std::string& target) const;

    // While held, complete outputs wait for one another: a run's outputs
    // replace the earlier files together at its end, or not at all.
    void hold(bool on) {
        holding_ = on;
        if (!on) dropped_.clear();
    }
    bool holding() const { return holding_; }
    // Puts every held output in place. Returns 0, or the first error (with
    // its target in `failed`); the others are still placed.
    int placeheld(std::string& failed);
    // Drops every held output; returns their targets, and those of the
    // outputs discarded while held (their earlier files stay too).
    std::vector<std::string> discardheld();
    // Closes `n` as incomplete: the earlier file stays as it was.
    void discard(int n);
    // The numbers of the open files, in increasing order.
    std::map<int, std::string> openfiles() const;
    // Discards every open and held file.
    void closeall();

private:
    int keep(platform::OutputFile file);
    // The line a second stop signal writes as it ends the program at once,
    // which names the outputs not written; the signal handler cannot make it,
    // so it is made again whenever they change.
    void prepareline() const;

    std::map<int, platform::OutputFile> files_;
    std::vector<platform::OutputFile> held_;
    std::vector<std::string> dropped_;  // targets discarded while held
    bool holding_ = false;
};

}  // namespace kelvor
