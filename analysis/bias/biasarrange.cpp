/*
 * Builds a text key for each listed bias term, so that one plain text sort yields the order a
 * string of code letters asks for. biasarrange walks the terms, adds one key part per letter
 * through labelunits or valuepart, and closes each key with the term number and its place in the
 * walk. After sorting, keyterm and keysequence read those two numbers back from the key's end. All
 * keys of one arrangement must have the same length, so each part has to be as wide for one term
 * as for the next.
 */
#include "analysis/bias/biasarrange.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "analysis/bias/biaskeys.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/failuresink.h"
#include "analysis/report/sortkeys.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// The code points of UTF-8 text; a byte that starts no complete character
// stands for itself.
std::vector<std::uint32_t> codepoints(const std::string& text, bool utf8) {
    // Traced for C3 A9: the lead byte announces one more byte and keeps its low five bits, 3; then
    // 3 * 64 + 0x29 gives E9. If the second byte were missing or no continuation byte, C3 would be
    // stored alone and the scan would resume at the next byte.
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = !utf8 || c < 0xC0 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : 0;
        std::uint32_t point = extra == 0 ? c : c & (0x3F >> extra);
        bool whole = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                whole = false;
            else
                point = (point << 6) | (next & 0x3F);
        }
        if (!whole) {
            extra = 0;
            point = c;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

// A status digit: "1", "2" or "3" from 2 + d or 2 - d.
std::string digit(int value) { return std::string(1, static_cast<char>('0' + value)); }

// The part of a size or t ordering: estimated terms by the value, extreme
// terms before or after them all.
std::string valuepart(std::int32_t status, float value, int d, bool descending) {
    // Estimated terms begin with "2", so with d = 1 an ascending key puts maximum terms ("1")
    // before them and zero terms ("3") after; descending swaps the two. The nine blanks must equal
    // the length of sortkey's text, or biasarrange refuses the keys. The absolute value lets a
    // term that has not converged sort like a converged one.
    switch (std::abs(status)) {
        case kTermZero: return digit(descending ? 2 - d : d + 2) + std::string(9, ' ');
        case kTermMaximum: return digit(descending ? d + 2 : 2 - d) + std::string(9, ' ');
        default: {
            const auto shown = static_cast<float>(d) * value;
            return "2" + sortkey(descending ? -shown : shown);
        }
    }
}

}  // namespace

std::string labelunits(const std::string& label, std::int32_t width, bool inverted, const std::string& utf8encoded) {
    std::vector<std::uint16_t> units;
    for (std::uint32_t p : codepoints(label, isutf8(label, utf8encoded))) {
        if (p >= 0x10000 && p <= 0x10FFFF) {
            // Characters beyond 16 bits become a surrogate pair and use two units of the width:
            // 1F600 becomes D83D DE00.
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((p - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((p - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(p));
        }
    }
    units.resize(static_cast<std::size_t>(std::max(width, 0)), static_cast<std::uint16_t>(' '));
    std::string text;
    for (std::uint16_t u : units) {
        // Inverting reverses the order of the units up to 255: "A" (65) becomes 190 and "B" 189,
        // so B sorts first.
        if (inverted) u = static_cast<std::uint16_t>(255u - u);  // modulo 65536
        text += static_cast<char>(u >> 8);
        text += static_cast<char>(u & 0xFF);
    }
    return text;
}

// The last 16 characters are two hexadecimal numbers of eight digits, the term first; a shorter
// key gives 0.
std::int32_t keyterm(FailureSink& failures, const std::string& key) {
    return key.size() >= 16 ? hextoint32(failures, key.substr(key.size() - 16, 8)) : 0;
}

std::int32_t keysequence(FailureSink& failures, const std::string& key) {
    return key.size() >= 8 ? hextoint32(failures, key.substr(key.size() - 8)) : 0;
}

std::int32_t biasarrange(const BiasState& b, const ModelArrays& m, const Settings& settings, const RunControl& run,
                         FailureSink& failures, const std::string& codes, std::vector<std::string>& keys,
                         std::int32_t& keylength) {
    std::int32_t count = 0;
    keylength = 0;
    try {
        const int d = settings.biasdirection;
        bool inorder = true;
        for (std::int32_t i = 1; i <= b.nterms; ++i) {
            const std::int32_t status = b.status[static_cast<std::size_t>(i)];
            // Terms without a status get no key, so count can fall behind i.
            if (status == kTermNone) continue;
            const BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
            std::vector<std::int32_t> elements;
            std::string key;
            for (char c : codes) {
                switch (c) {
                    case 'N': key += swaphexbytes32(failures, int32tohex(i)); break;
                    case 'n': key += swaphexbytes32(failures, int32tohex(-i)); break;
                    case 'A':
                    case 'a':
                        // The elements are looked up once per term, even when several letters ask
                        // for labels.
                        if (elements.empty()) elements = termelements(b, i);
                        for (std::size_t k = 0; k < elements.size(); ++k) {
                            if (b.slots[k] <= 0) continue;
                            const std::int16_t f = b.selection.facets[k];
                            key += labelunits(cell(m.elemlabel, elements[k]), cell(m.labelwidth, f), c == 'a',
                                              settings.utf8encoded);
                        }
                        break;
                    case 'M': key += valuepart(status, t.size, d, false); break;
                    case 'm': key += valuepart(status, t.size, d, true); break;
                    case 'F':
                    case 'Z':
                    case 'T': key += valuepart(status, t.tstatistic, d, false); break;
                    case 'f':
                    case 'z':
                    case 't': key += valuepart(status, t.tstatistic, d, true); break;
                    default: break;
                }
            }
            key += int32tohex(i) + int32tohex(count + 1);
            // Length 0 marks the first listed term, as a finished key is never empty. Its length
            // becomes the rule for the rest, and index 0 of the list stays unused.
            if (keylength == 0) {
                keylength = static_cast<std::int32_t>(key.size());
                keys.assign(1001, std::string());
            } else if (static_cast<std::int32_t>(key.size()) != keylength) {
                failures.failure(3, "Sort length error.", "  Contact ");
                // The count returned is 0, though the list still holds the keys made before.
                return 0;
            } else if (key < keys[static_cast<std::size_t>(count)]) {
                // Count has not moved yet, so the comparison is with the key before this one; a
                // list that comes out ascending needs no sort.
                inorder = false;
            }
            ++count;
            if (static_cast<std::size_t>(count) >= keys.size()) keys.resize(static_cast<std::size_t>(count) + 1000);
            keys[static_cast<std::size_t>(count)] = std::move(key);
            if (run.errornumber != 0 || stopping(run)) return count;
        }
        // Every key ends in its own term number: no two are equal, so any
        // sort puts them in the one ascending order.
        if (!inorder) std::sort(keys.begin() + 1, keys.begin() + count + 1);
    } catch (const std::exception& ex) {
        failures.internalerror(internalerrortext("biasarrange", 0, 0, ex.what()));
    }
    return count;
}

}  // namespace kelvor
