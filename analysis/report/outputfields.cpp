/*
 * Writes one value as one field, with fixedfields choosing between two forms. The fixed form is
 * padded to ten characters, while the separated form is trimmed and joined to the separator.
 */
#include "analysis/report/outputfields.h"

#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

constexpr std::size_t kFieldWidth = 10;

// An empty separator counts as a blank, so it also gives fixed fields.
bool fixedfields(const std::string& csvalues) { return csvalues.empty() || csvalues == " "; }

// The last 10 characters of 10 blanks followed by the text.
std::string rightaligned(const std::string& text) {
    // The padding makes the text long enough for the cut: "42" gets 8 blanks in front, while a
    // text of 12 characters loses its first 2.
    std::string t = std::string(kFieldWidth, ' ') + text;
    return t.substr(t.size() - kFieldWidth);
}

// Takes off the blank that numbertext puts before a number without a minus; a minus sign stays.
std::string withoutblank(const std::string& text) { return !text.empty() && text[0] == ' ' ? text.substr(1) : text; }

}  // namespace

std::string intfield(std::int16_t value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return rightaligned(numbertext(value));
    return withoutblank(numbertext(value)) + csvalues;
}

std::string longfield(std::int32_t value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return rightaligned(numbertext(value));
    return withoutblank(numbertext(value)) + csvalues;
}

std::string textfield(const std::string& value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return rightaligned(value);
    return value + csvalues;
}

// The two forms differ in more than padding: the separated one comes from decimalstext, so 0.5 is
// written ".50" without a leading zero.
std::string twodecimalfield(float value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return fixedsingle(value, 10, 2);
    return twodecimals(value) + csvalues;
}

std::string twodecimalfieldafterseparator(float value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return fixedsingle(value, 10, 2);
    return csvalues + twodecimals(value);
}

std::string fourdecimalfield(float value, const std::string& csvalues) {
    if (fixedfields(csvalues)) return fixedsingle(value, 10, 4);
    return fourdecimals(value) + csvalues;
}

std::string realfield(float value, std::int16_t decimals, const std::string& csvalues) {
    // The caller's number of decimals applies to both forms.
    if (fixedfields(csvalues)) return fixedsingle(value, 10, decimals);
    return decimalstext(value, decimals) + csvalues;
}

}  // namespace kelvor
