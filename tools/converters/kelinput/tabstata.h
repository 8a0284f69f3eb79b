#pragma once
// The pieces of the Stata reader that stand on their own: display formats
// turned into number pictures, numbers written by a picture, and the
// missing-value tests of the two floating-point types.
#include <string>

namespace kelvor::kelinput {

// "%9.2f" gives "#####0.00"; an empty format "############0.00".
void formatpicture(const std::string& format, std::string& picture);
// The value by a picture of "#" signs, one "0" and "." with d zeros: exactly
// d decimals, halves away from zero (of the value's shortest decimal form),
// "-" for a negative value, no padding; the point is always ".". A value
// that is not a number (an infinity) gives ".".
std::string picturetext(double value, const std::string& picture);
// Set `code` to the missing code of a value whose bytes are given least
// significant first; leave it unchanged for an ordinary number. False when
// the code would need a character above 255.
bool floatmissing(const unsigned char bytes[4], std::string& code);
bool doublemissing(const unsigned char bytes[8], std::string& code);

}  // namespace kelvor::kelinput
