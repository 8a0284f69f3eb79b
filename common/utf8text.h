#pragma once
// UTF-8 text measures and ASCII case. Texts stay byte strings: a UTF-8
// character keeps its 2 to 4 bytes and is never decoded. These routines decide
// whether a text counts as UTF-8 and measure and pad it in display columns for
// the fixed-width report columns.
//
// `utf8encoded` is the UTF8encoded= value: "Y" treat text with bytes 128-255 as
// UTF-8, "N" never, anything else decide from the text itself.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/textutil.h"

namespace kelvor {

// True when the text is to be treated as UTF-8. Pure ASCII text never is.
bool isutf8(const std::string& text, const std::string& utf8encoded);
// Display width in columns: one per character, 1.8 for the CJK lead bytes
// 228-233, rounded to the nearest whole number (halves to even).
int utf8width(const std::string& text, const std::string& utf8encoded);
// Each UTF-8 character replaced by `utf8sub` (the UTF8sub= text); the text is
// cut at the first code that does not start a complete character.
std::string utf8substitute(const std::string& text, const std::string& utf8encoded, const std::string& utf8sub);
// The text cut or blank-padded to `width` display columns.
std::string utf8pad(const std::string& text, int width, const std::string& utf8encoded);

// Length (2 to 4) of the well-formed UTF-8 sequence that starts at byte `i`,
// 0 when none starts there (overlong forms and surrogates are not well formed).
std::size_t utf8sequence(std::string_view text, std::size_t i);
// The text cut to at most `bytes` bytes, between two characters: a character
// the cut would split goes whole.
std::string utf8prefix(std::string_view text, std::size_t bytes);
// True when every byte of the text belongs to a well-formed UTF-8 character.
bool isvalidutf8(std::string_view text);
// The character `code` (below U+10000) appended in UTF-8.
void appendutf8(std::string& out, unsigned code);
// Bytes read as Windows code page 1252, written as UTF-8; the five unassigned
// places keep their code.
std::string cp1252toutf8(std::string_view bytes);
// Valid UTF-8 sequences stay, every other byte is read as code page 1252.
std::string mixedtoutf8(std::string_view bytes);
// Text of unknown origin as UTF-8: as it is when it is well-formed UTF-8,
// else read as code page 1252 throughout.
std::string utf8orcp1252(std::string_view bytes);

}  // namespace kelvor
