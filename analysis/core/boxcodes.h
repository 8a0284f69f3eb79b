#pragma once
// Box codes: fourteen control characters that stand for parts of frames inside
// report lines, and their ASCII, code page 437, HTML and blank forms.
#include <string>

#include "analysis/state/choices.h"
#include "common/textutil.h"

namespace kelvor {

// Box codes by the part they draw; their order in `kBoxCodes` is the search order that the
// output forms follow position by position.
enum BoxCode : char {
    boxhorizontal = 14,
    boxvertical = 15,
    boxlefttee = 16,      // line to the right
    boxdoublecross = 17,  // cross of a double horizontal line
    boxdoubleright = 18,  // right tee of a double horizontal line
    boxdoubleleft = 19,   // left tee of a double horizontal line
    boxcross = 20,
    boxrighttee = 21,  // line to the left
    boxtopleft = 22,
    boxtoptee = 23,  // line downwards
    boxtopright = 24,
    boxbottomleft = 25,
    boxbottomtee = 28,  // line upwards
    boxbottomright = 29,
};

inline constexpr char kBoxCodes[14] = {14, 15, 16, 20, 21, 22, 23, 24, 25, 28, 29, 17, 18, 19};
inline constexpr const char* kBoxAscii = "-||+|+-++-+***";

// Replace the box codes of `line` in place; the length does not change.
void boxascii(std::string& line);
void boxcodepage(std::string& line);
void boxblank(std::string& line);

// The HTML form of `line`: blanks alternate "&nbsp;" and " " (a run at the
// start begins with "&nbsp;"), box codes become "&#9472;" and the like, the
// text's & < > " are escaped, and "<br>" ends it. When `htmlstarted` is 0 the
// line carries the font prefix and `htmlstarted` becomes 1.
std::string boxhtml(const std::string& line, int& htmlstarted, const std::string& webpagefonts,
                    const std::string& webpagebold);

// The frame line of `picture` ("x" junctions, "-" horizontal runs) at
// `position` "top", "mid" or "bot". `tablecode` 91 in ASCII form
// (`tableformat` TextForm::ascii) turns every junction with line on both sides into a cross.
std::string frameline(const std::string& picture, const std::string& position, int tablecode, TextForm tableformat);

// A leading blank moved to the end: " abc" gives "abc ".
std::string blanktoend(const std::string& text);

}  // namespace kelvor
