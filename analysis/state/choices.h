#pragma once
// The letter choices of the settings and the specification.
#include <string>

namespace kelvor {

// The settings' letter choices. Each enum holds the letter itself, so a
// letter the reader does not name (a settings file may hold any) is kept and
// written back as it was read; unset stands for an empty value.
enum class YesNo : char { unset = 0, yes = 'Y', no = 'N' };
enum class YesNoAsk : char { unset = 0, yes = 'Y', no = 'N', ask = 'A' };
// Ascii= and the table format: box-drawing characters, plain text, webpage.
enum class TextForm : char { unset = 0, ascii = 'Y', drawing = 'N', web = 'W' };
// Pt-biserial=: excluding the current element, including it, point-measure,
// none.
enum class PointCorrelation : char { unset = 0, exclude = 'Y', include = 'I', measure = 'M', none = 'N' };
// Whether the point-biserial correlation is reported (in place of the
// point-measure one).
inline bool biserial(PointCorrelation c) { return c == PointCorrelation::exclude || c == PointCorrelation::include; }

// The one place a choice is read from the text of a specification or
// settings line, and the one place it is written back.
template <class Choice>
Choice choiceof(const std::string& letter) {
    return static_cast<Choice>(letter.empty() ? '\0' : letter[0]);
}
template <class Choice>
std::string lettertext(Choice c) {
    const char letter = static_cast<char>(c);
    return letter == '\0' ? std::string() : std::string(1, letter);
}

}  // namespace kelvor
