#pragma once
// The one line every program of the suite gives when a file of the user's
// was not written: "<file> not written - <reason>", the reason in the
// system's words.
#include <string>

namespace kelvor {

// `file` as the user knows it: a name reserved for another program to write
// (a hidden temporary beside the target, platform::parseleftover, see
// platform::OutputFile::reserve) stands for its target; any other path is
// shown as it is.
std::string usersname(const std::string& file);

// "<file> not written - <reason>", with `file` as usersname shows it.
std::string notwritten(const std::string& file, const std::string& reason);
// The same with the system's text for the error number (errno).
std::string notwritten(const std::string& file, int error);

}  // namespace kelvor
