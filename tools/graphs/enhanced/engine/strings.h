#pragma once
// The application's small text operations. Positions and lengths count
// characters (a UTF-8 character is one), from 1; search compares letters
// without regard to case.
#include <cstdint>
#include <string>

namespace kelvor::plotmill64 {

// The text without white space (blanks, tabs, line ends) at either end.
std::string trimwhite(const std::string& text);

// Position of the last occurrence of `find` lying wholly within the first
// `start` characters of `text` (start -1: the whole text); 0 when none.
std::int64_t InStrReverse(std::int64_t start, const std::string& text, const std::string& find);

// A number text without trailing zeros after its point, nor a bare trailing
// point: "2.500" gives "2.5", "3.000" "3". A text without "." comes back as
// it is (not trimmed); otherwise it is trimmed first.
std::string trimtrailingzeros(const std::string& text);

// `count` copies of `text` (none for a count below 1), made by doubling; for
// four copies or more `text` itself ends up holding the result.
std::string RepeatString(std::int64_t count, std::string& text);

// The characters in reverse order.
std::string Reverse(const std::string& text);

// `n` blanks; none for n below 1.
std::string Space(std::int64_t n);

// RepeatString on a copy: a run of `count` copies.
std::string stringbar(std::int64_t count, const std::string& text);

// Up to `length` characters of the text from character `start` (from 1);
// fewer, or none, where the text is shorter.
std::string Mid(const std::string& text, std::int64_t start, std::int64_t length);

// The text trimmed, then every leading and every trailing double quote or
// apostrophe removed with the white space next to it; quotes inside stay.
std::string dequote(const std::string& text);

}  // namespace kelvor::plotmill64
