/*
 * Changes the box codes in report lines into a form for output, and builds frame lines that
 * contain them. boxindex gives a code's position in kBoxCodes, and that position picks the
 * replacement from the tables here or from kBoxAscii, so all of these must keep one order.
 * frameline works the other way, choosing a code for each x from its neighbours and the position
 * in the frame.
 */
#include "analysis/core/boxcodes.h"

namespace kelvor {

namespace {

constexpr unsigned char kCodePage437[14] = {0xC4, 0xB3, 0xC3, 0xC5, 0xB4, 0xDA, 0xC2,
                                            0xBF, 0xC0, 0xC1, 0xD9, 0xD8, 0xB5, 0xC6};
// Four digits for each code without separators, so code k starts at 4 * k: k = 2 reads from offset
// 8.
constexpr const char* kHtmlDigits = "94729474950095329508948495169488949295249496957895699566";

// Position of `c` among the box codes, or -1.
int boxindex(char c) {
    for (int i = 0; i < 14; ++i)
        if (kBoxCodes[i] == c) return i;
    return -1;
}

template <typename Form>
void replaceboxes(std::string& line, Form form) {
    for (std::size_t i = line.size(); i-- > 0;) {
        int k = boxindex(line[i]);
        if (k >= 0) line[i] = form(k);
    }
}

// User text in a web page must not become markup.
void appendescaped(std::string& html, char c) {
    switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html += c; break;
    }
}

}  // namespace

void boxascii(std::string& line) {
    replaceboxes(line, [](int k) { return kBoxAscii[k]; });
}

void boxcodepage(std::string& line) {
    replaceboxes(line, [](int k) { return static_cast<char>(kCodePage437[k]); });
}

void boxblank(std::string& line) {
    replaceboxes(line, [](int) { return ' '; });
}

std::string boxhtml(const std::string& line, int& htmlstarted, const std::string& webpagefonts,
                    const std::string& webpagebold) {
    std::string html;
    if (htmlstarted == 0) {
        // The font list sits between apostrophes in the tag.
        std::string fonts;
        for (char c : webpagefonts) {
            if (c == '\'')
                fonts += "&#39;";
            else
                appendescaped(fonts, c);
        }
        html = "<BODY><FONT FACE='" + fonts + "'>";
        if (webpagebold == "Y") html += "<B>";
        htmlstarted = 1;
    }
    const std::string text = rtrimblanks(line);
    // Browsers merge runs of plain blanks, so hard and plain ones alternate: two blanks after a
    // letter become a plain one and a hard one, and a leading blank is hard.
    bool hardspace = true;
    for (char c : text) {
        if (c == ' ') {
            html += hardspace ? "&nbsp;" : " ";
            hardspace = !hardspace;
            continue;
        }
        int k = boxindex(c);
        if (k >= 0) {
            html += "&#";
            html.append(kHtmlDigits + 4 * k, 4);
            html += ';';
        } else {
            appendescaped(html, c);
        }
        hardspace = false;
    }
    return rtrimblanks(html) + "<br>";
}

std::string frameline(const std::string& picture, const std::string& position, int tablecode, TextForm tableformat) {
    // The added blanks give the first and last x a neighbour to look at, so k - 1 and k + 1 stay
    // inside the string; the final substr cuts them off again.
    const std::string padded = " " + picture + " ";
    std::string work = padded;
    const bool top = position == "top", mid = position == "mid", bot = position == "bot";
    // At "top", the picture x-x-x takes boxtopleft, boxtoptee and boxtopright at its three
    // junctions.
    for (std::size_t k = work.find('x'); k != std::string::npos; k = work.find('x', k + 1)) {
        auto isline = [](char c) { return c == '-' || c == 'x'; };
        // Read from padded, since in work an x to the left has already become a code.
        const bool left = isline(padded[k - 1]);
        const bool right = isline(padded[k + 1]);
        char code;
        if (tableformat == TextForm::ascii && tablecode == 91 && left && right) {
            code = boxcross;  // axis ticks of the probability plots show as "+"
        } else if (!top && !mid && !bot) {
            code = '@';
        } else if (!left && !right) {
            code = mid ? boxvertical : boxhorizontal;
        } else if (!left) {
            code = top ? boxtopleft : mid ? boxlefttee : boxbottomleft;
        } else if (right) {
            code = top ? boxtoptee : mid ? boxcross : boxbottomtee;
        } else {
            code = top ? boxtopright : mid ? boxrighttee : boxbottomright;
        }
        work[k] = code;
    }
    for (char& c : work)
        if (c == '-') c = boxhorizontal;
    return work.substr(1, picture.size());
}

std::string blanktoend(const std::string& text) {
    // Just one blank moves, however many lead, so the length stays the same.
    if (text.empty() || text[0] != ' ') return text;
    return text.substr(1) + " ";
}

}  // namespace kelvor
