/*
 * Carries output files from opening to their final place. An open file sits in `files_` under its
 * number; closing it commits it at once or, while holding is on, finishes it and moves it to
 * `held_`. From there `placeheld` puts the waiting files in place together, or `discardheld` drops
 * them. Targets given up while holding collect in `dropped_`. The public methods here that change
 * these lists then rebuild the hard stop line from them.
 */
#include "analysis/state/outputfiles.h"

#include <algorithm>

#include "common/platform/stopsignals.h"

namespace kelvor {

namespace {
// The path lookups return a reference, so the answer for a number that is not open must outlive
// the call.
const std::string kNoPath;
}

OutputFiles::~OutputFiles() { closeall(); }

int OutputFiles::open(int n, const std::string& path, bool inplace) {
    // The number is freed first: if the new file cannot be opened, `n` stays closed and its
    // previous output is already given up.
    discard(n);
    platform::OutputFile file;
    if (int error = file.open(path, inplace); error != 0) return error;
    files_[n] = std::move(file);
    prepareline();
    return 0;
}

bool OutputFiles::isopen(int n) const { return files_.count(n) != 0; }

const std::string& OutputFiles::pathof(int n) const {
    auto it = files_.find(n);
    return it == files_.end() ? kNoPath : it->second.target();
}

const std::string& OutputFiles::writingpathof(int n) const {
    auto it = files_.find(n);
    return it == files_.end() ? kNoPath : it->second.writingpath();
}

bool OutputFiles::write(int n, const std::string& bytes, bool flush) {
    auto it = files_.find(n);
    return it != files_.end() && it->second.write(bytes, flush);
}

int OutputFiles::close(int n) {
    auto it = files_.find(n);
    if (it == files_.end()) return 0;
    // Taken out of the map before it is kept, so `n` is free again even when the commit or the
    // finish fails.
    platform::OutputFile file = std::move(it->second);
    files_.erase(it);
    const int error = keep(std::move(file));
    prepareline();
    return error;
}

int OutputFiles::complete(platform::OutputFile file) {
    const int error = keep(std::move(file));
    prepareline();
    return error;
}

// Leaves the stop line alone; `close` and `complete` rebuild it once the file has found its place.
int OutputFiles::keep(platform::OutputFile file) {
    // A scratch file written in place has no earlier file to wait for.
    if (!holding_ || file.writingpath() == file.target()) return file.commit();
    // Finishing now gives the error to the caller that closed the file, and a file that failed
    // does not join `held_`.
    if (int error = file.finish(); error != 0) return error;
    held_.push_back(std::move(file));
    return 0;
}

std::string OutputFiles::reserve(const std::string& target, const std::string& extension, int& error) {
    platform::OutputFile file;
    error = file.reserve(target, extension);
    if (error != 0) return {};
    // Joins the held files whether or not holding is on.
    held_.push_back(std::move(file));
    prepareline();
    return held_.back().writingpath();
}

void OutputFiles::dropreserved(const std::string& writing) {
    for (auto it = held_.begin(); it != held_.end(); ++it)
        if (it->writingpath() == writing) {
            // Its earlier file stays: the run's end names it with the others.
            if (holding_ && std::find(dropped_.begin(), dropped_.end(), it->target()) == dropped_.end())
                dropped_.push_back(it->target());
            // Erasing invalidates `it`, so the target is read before this and the search ends
            // here.
            held_.erase(it);
            prepareline();
            return;
        }
}

void OutputFiles::holdreserved(const std::string& writing) {
    for (platform::OutputFile& file : held_)
        if (file.writingpath() == writing) file.relock();
}

std::string OutputFiles::reservedfor(const std::string& target) const {
    // Searched from the newest back, so of two reservations for one target the later one is found.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        if (it->target() == target) return it->writingpath();
    return {};
}

int OutputFiles::placeheld(std::string& failed) {
    int first = 0;
    for (platform::OutputFile& file : held_) {
        const std::string target = file.target();
        // An error does not end the loop: with results 0, 5 and 13, all three files are tried, 5
        // is returned and `failed` names the second.
        if (int error = file.place(); error != 0 && first == 0) {
            first = error;
            failed = target;
        }
    }
    held_.clear();
    prepareline();
    return first;
}

std::vector<std::string> OutputFiles::discardheld() {
    std::vector<std::string> targets;
    for (platform::OutputFile& file : held_) targets.push_back(file.target());
    held_.clear();
    // Held targets a, b and dropped targets b, c give a, b, c.
    for (std::string& target : dropped_)
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(std::move(target));
    dropped_.clear();
    prepareline();
    return targets;
}

void OutputFiles::discard(int n) {
    auto it = files_.find(n);
    if (it == files_.end()) return;
    // A user's output discarded during a run keeps its earlier file: the
    // run's end names it with the others (a scratch file has none).
    const platform::OutputFile& file = it->second;
    if (holding_ && file.writingpath() != file.target() &&
        std::find(dropped_.begin(), dropped_.end(), file.target()) == dropped_.end())
        dropped_.push_back(file.target());
    it->second.discard();
    files_.erase(it);
    prepareline();
}

std::map<int, std::string> OutputFiles::openfiles() const {
    std::map<int, std::string> list;
    for (const auto& [n, f] : files_) list[n] = f.target();
    return list;
}

// Each `discard` erases its entry, so the loop takes the first one afresh instead of stepping an
// iterator.
void OutputFiles::closeall() {
    while (!files_.empty()) discard(files_.begin()->first);
    held_.clear();
    prepareline();
}

void OutputFiles::prepareline() const {
    // Every output not yet in place; a scratch file written in place is none.
    std::string names;
    // Targets a and b build " a, b", whose leading blank follows the colon of the message.
    auto add = [&names](const platform::OutputFile& file) {
        if (file.writingpath() != file.target()) names += (names.empty() ? " " : ", ") + file.target();
    };
    for (const auto& [n, file] : files_) add(file);
    for (const platform::OutputFile& file : held_) add(file);
    for (const std::string& target : dropped_) names += (names.empty() ? " " : ", ") + target;
    platform::sethardstopline(names.empty()
                                  ? "Stopped at once."
                                  : "Stopped at once. Output files not written, the earlier files kept:" + names);
}

}  // namespace kelvor
