#include "analysis/report/sortkeys.h"

#include <bit>
#include <cmath>

#include "analysis/core/failuresink.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// `bytes` bytes of `bits`, lowest first.
std::string memoryhex(std::uint32_t bits, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        unsigned b = (bits >> (8 * i)) & 0xFF;
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

std::string bigendianhex(std::uint32_t bits) {
    std::string text;
    for (int i = 3; i >= 0; --i) {
        unsigned b = (bits >> (8 * i)) & 0xFF;
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

// The byte that two characters at `pos` (0-based) denote read as hex: reading
// stops at the first character that is not a hex digit, none gives 0.
unsigned hexbyte(const std::string& text, std::size_t pos) {
    unsigned value = 0;
    for (std::size_t i = pos; i < pos + 2 && i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::string part(const std::string& text, std::size_t pos, std::size_t n) {
    return pos < text.size() ? text.substr(pos, n) : std::string();
}

}  // namespace

std::string int16tohex(std::int16_t value) { return memoryhex(static_cast<std::uint16_t>(value), 2); }

std::string int32tohex(std::int32_t value) { return memoryhex(static_cast<std::uint32_t>(value), 4); }

std::string singletohex(float value) { return memoryhex(std::bit_cast<std::uint32_t>(value), 4); }

std::int16_t hextoint16(FailureSink& failures, const std::string& text) {
    if (text.size() != 4) failures.failure(10, "Illegal Function Call for CVIhex of: " + text, ".  Contact ");
    unsigned bits = hexbyte(text, 0) | (hexbyte(text, 2) << 8);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
}

std::int32_t hextoint32(FailureSink& failures, const std::string& text) {
    if (text.size() != 8) failures.failure(11, "Illegal Function Call for CVLhex of: " + text, ".   Contact ");
    std::uint32_t bits = hexbyte(text, 0) | (hexbyte(text, 2) << 8) | (hexbyte(text, 4) << 16) |
                         (static_cast<std::uint32_t>(hexbyte(text, 6)) << 24);
    return static_cast<std::int32_t>(bits);
}

std::string sortkey(float value) {
    if (value == 0 || std::isnan(value)) return "100000000";
    if (value > 0) return "1" + bigendianhex(std::bit_cast<std::uint32_t>(value));
    // For negative values the pattern of 1/v grows as v rises towards 0, so
    // more negative values get smaller keys.
    float w = 1.0f / value;
    return "0" + bigendianhex(std::bit_cast<std::uint32_t>(w));
}

std::string swaphexbytes32(FailureSink& failures, const std::string& text) {
    if (text.size() != 8) failures.failure(1, "Swapl$ not 8 bytes: " + numbertext(text.size()), ".   Contact ");
    return part(text, 6, 2) + part(text, 4, 2) + part(text, 2, 2) + part(text, 0, 2);
}

std::string swaphexbytes16(FailureSink& failures, const std::string& text) {
    if (text.size() != 4) failures.failure(2, "iSwap$ not 4 bytes: " + numbertext(text.size()), ".   Contact ");
    return part(text, 2, 2) + part(text, 0, 2);
}

}  // namespace kelvor
