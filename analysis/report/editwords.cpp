/*
 * Fills a table line from an edit word, field by field. A caller starts with an empty line and
 * position 1, then calls the writers in the order of the fields; line and position carry the state
 * from call to call. A shared helper cuts tokens, copies them until one of the wanted kind turns
 * up, and the writer formats its value to that token's width. Text after the last field is not
 * copied by the writers, so the caller has to fetch it through editfield.
 */
#include "analysis/report/editwords.h"

#include <cmath>
#include <cstdlib>

#include "analysis/core/failuresink.h"
#include "analysis/report/fixedwidth.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// These characters begin the other kinds of token, so literal text stops where the next token
// starts. "." and "," are not among them, which keeps "max.=" in one piece.
bool endsliteral(char c) { return c == '#' || c == '&' || c == '\\' || c == '!' || c == ' '; }

bool istextfield(const std::string& token) {
    return !token.empty() && (token[0] == '\\' || token[0] == '&' || token[0] == '!');
}

bool isnumberfield(const std::string& token) { return !token.empty() && token[0] == '#'; }

// Copies literal tokens to the line up to the next field that `isfield`
// accepts; returns that field, or "" when the edit word has none left.
template <typename Accept>
std::string nextfield(std::string& line, const std::string& editword, int& position, Accept isfield) {
    // A field of the other kind is copied as if it were literal text, so calls must follow both
    // the order and the kinds of the fields. The loop ends because a token that is not empty moves
    // the position on, and the end of the word gives an empty one.
    for (;;) {
        std::string token = editfield(editword, position);
        if (token.empty() || isfield(token)) return token;
        line += token;
    }
}

// "###.##" has 6 characters with the point at index 3, so 6 - 3 - 1 = 2 decimals.
int fielddecimals(const std::string& field) {
    std::size_t point = field.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(field.size() - point - 1);
}

// A used-up edit word: failure 12 for a text, 13 for a number.
void missingfield(FailureSink& failures, int number, const std::string& text) {
    failures.failure(number, text, "  Contact ");
}

// A whole number in a number field (shared by editlong and editinteger).
void wholenumber(FailureSink& failures, std::string& line, const std::string& editword, int& position,
                 long long value) {
    std::string field = nextfield(line, editword, position, isnumberfield);
    if (field.empty()) {
        missingfield(failures, 13, "Edit word missing for" + numbertext(value));
        return;
    }
    std::string text = numbertext(value);
    std::string trimmed = text[0] == ' ' ? text.substr(1) : text;
    if (field.find('.') == std::string::npos && trimmed.size() <= field.size()) {
        // Keeping the rightmost characters drops the leading blank when the digits fill the field:
        // in "####", 12 gives "  12" and 1234 gives "1234".
        std::string t = std::string(field.size(), ' ') + text;
        line += t.substr(t.size() - field.size());
    } else {
        // Reached by a field with a point or a number that is too wide: 123456 in "###" comes out
        // as "1E5".
        line += fixeddouble(static_cast<double>(value), static_cast<int>(field.size()), fielddecimals(field));
    }
}

// Half away from zero, for the one-decimal rewrite of a count.
std::string onedecimalcount(float value) {
    double tenths = std::round(static_cast<double>(value) * 10);
    long long whole = static_cast<long long>(std::fabs(tenths)) / 10;
    long long tenth = static_cast<long long>(std::fabs(tenths)) % 10;
    std::string text = std::to_string(whole) + "." + std::to_string(tenth);
    // The sign is taken after rounding, so -0.04 gives "0.0" without a minus.
    return tenths < 0 ? "-" + text : text;
}

}  // namespace

std::string editfield(const std::string& editword, int& position) {
    if (position < 1) position = 1;
    std::size_t start = static_cast<std::size_t>(position - 1);
    if (start >= editword.size()) return {};
    char first = editword[start];
    std::size_t end = start + 1;
    if (first == ' ') {
        while (end < editword.size() && editword[end] == ' ') ++end;
    } else if (first == '!' || first == '&') {
        // one character
    } else if (first == '\\') {
        std::size_t close = editword.find('\\', start + 1);
        // Without a closing backslash the field takes the rest of the edit word.
        end = close == std::string::npos ? editword.size() : close + 1;
    } else if (first == '#') {
        while (end < editword.size() && (editword[end] == '#' || editword[end] == '.' || editword[end] == ',')) ++end;
    } else {
        while (end < editword.size() && !endsliteral(editword[end])) ++end;
    }
    position += static_cast<int>(end - start);
    return editword.substr(start, end - start);
}

void edittext(FailureSink& failures, const std::string& utf8encoded, std::string& line, const std::string& editword,
              int& position, const std::string& value) {
    std::string field = nextfield(line, editword, position, istextfield);
    if (field.empty()) {
        missingfield(failures, 12, "Edit word missing for: " + value);
        return;
    }
    // "!" goes through the padding as well, with width 1; a lone "&" is the field that lets the
    // line grow with its value.
    line += field == "&" ? value : utf8pad(value, static_cast<int>(field.size()), utf8encoded);
}

void editsingle(FailureSink& failures, std::string& line, const std::string& editword, int& position, float value) {
    std::string field = nextfield(line, editword, position, isnumberfield);
    if (field.empty()) {
        missingfield(failures, 13, "Edit word missing for: " + numbertext(value));
        return;
    }
    line += fixedsingle(value, static_cast<int>(field.size()), fielddecimals(field));
}

void editdouble(FailureSink& failures, std::string& line, const std::string& editword, int& position, double value) {
    std::string field = nextfield(line, editword, position, isnumberfield);
    if (field.empty()) {
        missingfield(failures, 13, "Edit word missing for" + numbertext(value));
        return;
    }
    line += fixeddouble(value, static_cast<int>(field.size()), fielddecimals(field));
}

void editlong(FailureSink& failures, std::string& line, const std::string& editword, int& position,
              std::int32_t value) {
    wholenumber(failures, line, editword, position, value);
}

void editinteger(FailureSink& failures, std::string& line, const std::string& editword, int& position,
                 std::int16_t value) {
    wholenumber(failures, line, editword, position, value);
}

void editcount(FailureSink& failures, std::string& line, const std::string& editword, int& position, float value) {
    std::string piece;
    // Written to a separate piece first, so that the changes below cannot touch what the line
    // already holds.
    editsingle(failures, piece, editword, position, value);
    auto endswith = [&piece](const std::string& tail) {
        return piece.size() >= tail.size() && piece.compare(piece.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (value == std::floor(value)) {
        // Blanks replace ".0" so that the units digits stay aligned: 12 in "###.#" is " 12.0" and
        // becomes " 12  ".
        if (endswith(".0")) piece.replace(piece.size() - 2, 2, "  ");
        // A number one digit too wide loses its decimal but keeps the point: 1234 in "###.#" is
        // "1234." and becomes "1234 ".
        if (endswith(".")) piece.back() = ' ';
        // Zero is printed as ".0", so nothing is left of it by now; the "0" goes in the third
        // place from the end, where 12 has its 2.
        if (endswith("   ")) piece[piece.size() - 3] = '0';
    } else if (piece.find('.') == std::string::npos) {
        std::size_t pair = piece.find("  ");
        // The fraction was rounded to a whole number; two blanks side by side show room for a
        // decimal. 2.5 in "####" is "   3" and becomes " 2.5", while 12.5 in "###" has a single
        // blank and stays " 13".
        if (pair != std::string::npos) {
            std::size_t room = piece.size() - pair;
            std::string text = onedecimalcount(value);
            // Right-aligned in the room; a text too long keeps its left part.
            text = text.size() < room ? std::string(room - text.size(), ' ') + text : text.substr(0, room);
            piece.replace(pair, room, text);
        }
    }
    line += piece;
}

}  // namespace kelvor
