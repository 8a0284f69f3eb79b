#pragma once
// Fresh names for the files the exports hand to other programs: prefix + four
// random digits drawn once per run + a counter of two digits or more +
// suffix, each file created exclusively, so no file already there (or placed
// there by someone else) is ever used or overwritten.
#include <cstdint>
#include <string>

namespace kelvor::graphs {

class TemporaryNames {
public:
    // `digits`: the four random digits; drawn at the first name when empty.
    explicit TemporaryNames(std::string digits = {}) : randomnumber_(std::move(digits)) {}

    // A new empty file folder/prefix + digits + counter + suffix (mode 0600).
    // A name that is taken is skipped; the counter advances either way and
    // never wraps. "" when the folder refuses the file.
    std::string MakeTemporaryFile(const std::string& folder, const std::string& prefix, const std::string& suffix);

    const std::string& randomnumber() const { return randomnumber_; }
    std::int64_t nextfile() const { return nextfile_; }

private:
    std::string randomnumber_;
    std::int64_t nextfile_ = 0;
};

// Removes the file when the name, trimmed of blanks, is not empty and names
// a file; anything else is silently ignored.
void killfile(const std::string& name);

}  // namespace kelvor::graphs
