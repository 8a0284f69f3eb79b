#pragma once
// Small text helpers shared across the suite.
#include <string>

namespace kelvor {

// The text without blanks at either end.
std::string trimblanks(const std::string& text);
// The text without its leading blanks.
std::string ltrimblanks(const std::string& text);
// The text without blanks and tabs at either end.
std::string trimspace(const std::string& text);
// The text without its trailing blanks.
std::string rtrimblanks(const std::string& text);
bool endswith(const std::string& text, const std::string& tail);

// Trims blanks and strips quote marks (" and ') from both ends.
std::string stripquotes(const std::string& text);
// n copies of the first character of `text`; "" when n <= 0.
std::string repchar(long n, const std::string& text);
// The position of the dot that starts the file extension of `path` (1-based),
// 0 when there is none or it lies in a folder name.
int extdot(const std::string& path);

// a-z raised to A-Z; every other code, accented letters included, unchanged.
// Never the C library's toupper: the user's locale must not change names.
char asciiupper(char c);
std::string asciiupper(const std::string& text);
// A-Z lowered to a-z; every other code unchanged.
std::string asciilower(const std::string& text);

}  // namespace kelvor
