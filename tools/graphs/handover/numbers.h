#pragma once
// Numbers of a graph hand-over line, read the same under every locale: blanks
// before the number, a sign, digits with at most one point and an exponent
// (E or e, a sign and digits) make the number; reading stops at the first
// character that cannot continue it, and a line without a leading number
// gives 0. Blanks inside a number end it ("1 2" is 1), unlike the suite's
// leadingnumber, and D is no exponent.
#include <cstdint>
#include <string_view>

namespace kelvor::graphs {

// The line's leading number. `beyond` (when given) is set when the number is
// too large for a double; the value is then the largest double of its sign.
// A number too small for a double gives 0.
double linevalue(std::string_view line, bool* beyond = nullptr);

// The value cut toward zero to a whole number, held within the Int64 range;
// not a number gives 0.
std::int64_t wholepart(double value);

// The three values of a comma line a,b,c: a the line's value, b the value
// after the first comma, c after the next comma; 0 where a comma is missing.
struct CommaValues {
    double first = 0, second = 0, third = 0;
    bool hassecond = false, hasthird = false;
};
CommaValues commavalues(std::string_view line, bool* beyond = nullptr);

// Whether a count read from a file can be trusted to size storage: not
// negative and not above `available`, the number of items that the rest of
// the file can still hold.
bool countfits(std::int64_t count, std::size_t available);

// The largest user mean, user scale or x-range end a file may give: the axes
// count in whole units with a margin of two user scales, and their sliders
// and bin widths in hundredths of a unit, all within a 32-bit whole number.
inline constexpr double kLargestHeaderValue = 1e6;
// Whether a header number is one the graphs can be drawn with.
bool headerfits(double value);

}  // namespace kelvor::graphs
