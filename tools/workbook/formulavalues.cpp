// How spreadsheets compare texts and numbers and write a number into a text.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/numbertext.h"
#include "common/utf8text.h"
#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

// The sorted, distinct places that hold something in at least one argument. An argument that is
// not a range counts as place 0, so it lines up with the first cell of a range.
std::vector<long long> storedplaces(const std::vector<const Arg*>& args) {
    std::vector<long long> places;
    for (const Arg* a : args) {
        if (!a->isrange) places.push_back(0);
        for (const auto& cell : a->cells) places.push_back(cell.first);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

void addexact(double& high, double& low, double x) {
    const double t = high + x;
    // Adds what rounding lost in high + x. With high 1e16 and x 1, t stays 1e16 and low gains 1.
    // The larger operand must come first in the subtraction, or the lost part is not recovered.
    low += std::fabs(high) >= std::fabs(x) ? (high - t) + x : (x - t) + high;
    high = t;
}

bool nearlyequal(double a, double b) {
    if (a == b) return true;
    // The tolerance is relative, about 3.6e-15 of the larger size, so zero is nearly equal only to
    // zero.
    return std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * (1.0 / (1LL << 48));
}

bool codepoints(const std::string& text, std::vector<std::pair<std::size_t, unsigned>>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.emplace_back(i, c);
            ++i;
            continue;
        }
        const std::size_t n = utf8sequence(text, i);
        // Sequences of four bytes are refused too, so the codes in out stay below 0x10000.
        if (n < 2 || n > 3) return false;
        // The lead byte keeps its low five or four bits and each later byte adds six: C3 A9 gives
        // 3, then 0xE9.
        unsigned code = c & (n == 2 ? 0x1Fu : 0x0Fu);
        for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.emplace_back(i, code);
        i += n;
    }
    return true;
}

namespace {

unsigned foldascii(unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

}  // namespace

// Returns 1 for equal without regard to ASCII case, 0 for different and -1 for undecided.
// Differing characters outside ASCII leave it undecided, but a later ASCII difference still
// settles it as 0.
int textequal(const std::string& a, const std::string& b) {
    if (a == b) return 1;
    std::vector<std::pair<std::size_t, unsigned>> x, y;
    if (!codepoints(a, x) || !codepoints(b, y)) return -1;
    if (x.size() != y.size()) return 0;
    bool unsure = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const unsigned p = x[i].second, q = y[i].second;
        if (p < 128 && q < 128) {
            if (foldascii(p) != foldascii(q)) return 0;
        } else if (p != q) {
            unsure = true;
        }
    }
    return unsure ? -1 : 1;
}

// When a character other than a letter, digit or space occurs, this returns false and leaves cmp
// as it was.
bool textorder(const std::string& a, const std::string& b, int& cmp) {
    auto plain = [](const std::string& t) {
        for (char c : t)
            if (!(isletter(c) || isdigit(c) || c == ' ')) return false;
        return true;
    };
    if (!plain(a) || !plain(b)) return false;
    std::string x = a, y = b;
    for (char& c : x) c = static_cast<char>(foldascii(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(foldascii(static_cast<unsigned char>(c)));
    cmp = x < y ? -1 : x > y ? 1 : 0;
    return true;
}

bool generaltext(double x, std::string& out) {
    if (x == 0) {
        out = "0";
        return true;
    }
    const double a = std::fabs(x);
    if (a >= 1e15 || a < 1e-4) return false;
    out = shortestfixed(x);
    std::string digits;
    for (char c : out)
        if (isdigit(c)) digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    // Counts the digits from the first that is not zero: 0.00123 has three. More than 15 gives
    // false, with out already overwritten.
    return first != std::string::npos && digits.size() - first <= 15;
}

}  // namespace kelvor::workbook::formulaeval
