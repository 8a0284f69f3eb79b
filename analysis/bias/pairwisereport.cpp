#include "analysis/bias/pairwisereport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <numeric>
#include <utility>

#include "analysis/bias/biasarrange.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biaspass.h"
#include "analysis/bias/tprobability.h"
#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/sortkeys.h"
#include "analysis/report/table7columns.h"
#include "analysis/state/arrays.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

bool ended(const PairwiseParts& p) { return p.control.stopping() || p.control.failed(); }

std::int16_t termstatus(const BiasState& b, std::int32_t t) { return b.status[static_cast<std::size_t>(t)]; }
const BiasTerm& term(const BiasState& b, std::int32_t t) { return b.terms[static_cast<std::size_t>(t)]; }

// Whether (t, u), u from t's group, is a pair: u listed and some weight between them.
bool ispair(const BiasState& b, std::int32_t t, std::int32_t u) {
    return termstatus(b, u) != kTermNone && term(b, t).count + term(b, u).count > 0;
}

// The user ended the scan (Ctrl+F) or an error is pending: true when the caller must return.
bool cancelled(const PairwiseParts& p) {
    if (!p.control.ended()) return false;
    p.control.finishoff();
    if (!p.control.stopping()) p.control.cancel();
    return true;
}

// Each byte b of the text becomes 255 - b, so that the text sorts the other way.
std::string inverted(std::string text) {
    for (char& c : text) c = static_cast<char>(255 - static_cast<unsigned char>(c));
    return text;
}

// The element cells of one table, made once per element.
class CellCache {
public:
    CellCache(const ModelArrays& m, const std::string& utf8mode, std::int32_t least)
        : m_(m), mode_(utf8mode), least_(least) {}
    const std::string& of(std::int16_t facet, std::int32_t element) {
        const auto i = static_cast<std::size_t>(std::max(element, 0));
        if (cells_.size() <= i) {
            cells_.resize(i + 1);
            made_.resize(i + 1, false);
        }
        if (!made_[i]) {
            cells_[i] = elementcelltext(m_, mode_, facet, element, least_);
            made_[i] = true;
        }
        return cells_[i];
    }

private:
    const ModelArrays& m_;
    const std::string& mode_;
    std::int32_t least_;
    std::vector<std::string> cells_;
    std::vector<bool> made_;
};

// The two heading rows of a sub-table.
struct Headings {
    std::string row1, row2;
};

Headings headingrows(const Settings& s, const ModelArrays& m, const BiasState& b, std::size_t position, int sign) {
    const std::string& mode = s.utf8encoded;
    const std::vector<std::int16_t>& facets = b.selection.facets;
    const std::string word = sign < 0 ? "Target-" : "Target+";
    std::string first, padded, wide;
    const std::int16_t cf = facets[position];
    numheading(s, cell(m.labelwidth, cf), cell(m.numberwidth, cf), cell(m.facetlabel, cf), first, padded, wide);
    std::string context1 = kV + " " + word + "     Obs-Exp Context";
    std::string context2 = kV + " Measr  S.E. Average " + first;
    if (utf8width(context2, mode) - 1 < utf8width(context1, mode)) {
        context2 = utf8pad(kV + " Measr  S.E. Average " + wide, static_cast<int>(context1.size()), mode);
    }
    context1 = utf8pad(context1, utf8width(context2, mode), mode);
    const std::string right1 = context1 + context1 + kV + " " + word + " Joint    Rasch-Welch   " + kV;
    const std::string right2 = context2 + context2 + kV + "Contrast  S.E.   t   d.f. Prob. " + kV;
    std::string row1 = kV + " Target";
    std::string row2 = kV;
    for (std::size_t k = 0; k < facets.size(); ++k) {
        if (k == position) continue;
        const std::int16_t f = facets[k];
        numheading(s, cell(m.labelwidth, f), cell(m.numberwidth, f), cell(m.facetlabel, f), first, padded, wide);
        row2 += " " + first;
    }
    if (row2.size() < row1.size()) row2 += std::string(row1.size() - row2.size(), ' ');
    row1 = utf8pad(row1, utf8width(row2, mode), mode);
    return {row1 + right1, row2 + right2};
}

// The sort keys of one sub-table: all of one length, kept end to end.
class KeyList {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // False when the key's length differs from the first key's.
    bool add(const std::string& key) {
        if (count_ == 0)
            length_ = key.size();
        else if (key.size() != length_)
            return false;
        keys_ += key;
        ++count_;
        return true;
    }
    // Whether the key is smaller, byte by byte, than the last one added.
    bool beforelast(const std::string& key) const {
        return count_ > 0 && std::memcmp(key.data(), keys_.data() + (count_ - 1) * length_, length_) < 0;
    }
    int compare(std::size_t x, std::size_t y) const {
        return length_ == 0 ? 0 : std::memcmp(keys_.data() + x * length_, keys_.data() + y * length_, length_);
    }

private:
    std::string keys_;
    std::size_t length_ = 0, count_ = 0;
};

using Contrast = PairRow;

// What every scan computes for a pair: the measures, contrast, joint S.E.
// and t of its row (the key and the Zscore= filter read them).
Contrast contrast(const ModelArrays& m, const Settings& settings, const BiasState& b, const std::int32_t* elements,
                  std::size_t position, std::int32_t t, std::int32_t u) {
    const std::vector<std::int16_t>& facets = b.selection.facets;
    Contrast r;
    float s = 0;
    for (std::size_t k = 0; k < facets.size(); ++k) {
        if (k == position) continue;
        const float measure = cell(m.elemmeasure, elements[k]);
        if (cell(m.positive, facets[k]) != 0) {
            s += measure;
            if (r.sign == 0) r.sign = 1;
        } else {
            s -= measure;
            if (r.sign == 0) r.sign = -1;
        }
    }
    const BiasTerm& x = term(b, t);
    const BiasTerm& y = term(b, u);
    r.measure1 = (s + x.size) * static_cast<float>(r.sign);
    r.measure2 = (s + y.size) * static_cast<float>(r.sign);
    r.contrast = r.measure1 - r.measure2;
    r.jointse = std::sqrt(x.se * x.se + y.se * y.se);
    // Two terms without information (both S.E.s 0) would give a t beyond the
    // range of a single: it is held at the largest one.
    const double quotient = static_cast<double>(r.contrast) / std::max(r.jointse, settings.minexp);
    const double most = std::numeric_limits<float>::max();
    r.t = static_cast<float>(std::clamp(quotient, -most, most));
    return r;
}

// The row of a pair from its contrast: the Welch test added.
PairRow completed(const BiasState& b, std::int32_t t, std::int32_t u, const Contrast& r) {
    PairRow row = r;
    row.first = t;
    row.second = u;
    const BiasTerm& x = term(b, t);
    const BiasTerm& y = term(b, u);
    row.probability = welchtest(r.t, row.df, x.count, y.count, x.se * x.se, y.se * y.se);
    return row;
}

bool reported(const Settings& s, const Contrast& r) {
    if (s.zscoresize == 0 && s.zscoresig == 0) return true;
    return (s.zscoresize != 0 && std::fabs(r.contrast) >= s.zscoresize) ||
           (s.zscoresig != 0 && std::fabs(r.t) >= s.zscoresig);
}

std::string statusmark(std::int16_t status) { return status == kTermZero ? ">" : status == kTermMaximum ? "<" : " "; }

// Columns 4 to 8 of a line for one term of the pair.
std::string contextcells(const Settings& s, const BiasTerm& x, std::int16_t status, float measure,
                         const std::string& cell) {
    const float average = (x.observedraw - x.expectedraw) / (x.count == 0 ? 1.0f : x.count);
    return fixedsingle(usermeasure(s, measure), 6, s.udecimals) + statusmark(status) +
           fixedsingle(userdispersion(s, x.se), 5, s.udecimals) + fixedsingle(average, 8, 2) + " " + cell + kV;
}

// 8 hexadecimal digits of an element index, most significant first.
std::string bigendianhex(std::int32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    auto v = static_cast<std::uint32_t>(value);
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) text[static_cast<std::size_t>(i)] = digits[v & 15u];
    return text;
}

void makekey(std::string& key, const ModelArrays& m, const std::string& utf8mode, const BiasState& b,
             const std::string& arrangement, const std::int32_t* te, const std::int32_t* ue, std::size_t position,
             const Contrast& r) {
    const std::vector<std::int16_t>& facets = b.selection.facets;
    key.clear();
    auto elementpiece = [&]() {
        std::string piece;
        for (std::size_t k = 0; k < facets.size(); ++k)
            if (k != position) piece += bigendianhex(te[k]);
        piece += bigendianhex(te[position]) + bigendianhex(ue[position]);
        return piece;
    };
    auto labelpiece = [&](bool down) {
        std::string piece;
        auto add = [&](std::size_t k, std::int32_t e) {
            piece += labelunits(cell(m.elemlabel, e), cell(m.labelwidth, facets[k]), down, utf8mode);
        };
        for (std::size_t k = 0; k < facets.size(); ++k)
            if (k != position) add(k, te[k]);
        add(position, te[position]);
        add(position, ue[position]);
        return piece;
    };
    for (char c : arrangement) {
        switch (c) {
            case 'N': key += elementpiece(); break;
            case 'n': key += inverted(elementpiece()); break;
            case 'A': key += labelpiece(false); break;
            case 'a': key += labelpiece(true); break;
            case 'M': key += sortkey(r.contrast); break;
            case 'm': key += sortkey(-r.contrast); break;
            case 'F': key += sortkey(r.t); break;
            case 'f': key += sortkey(-r.t); break;
            default: break;
        }
    }
}

// The progress position of `done` out of `total` steps, halves to even.
std::int64_t progressmark(double width, double done, double total) {
    return static_cast<std::int64_t>(std::nearbyint(width * done / (total > 0 ? total : 1)));
}

// The decoded elements of every term, `n` per term.
class TermElements {
public:
    explicit TermElements(const BiasState& b) : n_(b.selection.facets.size()) {
        all_.resize(static_cast<std::size_t>(std::max(b.nterms, 0)) * n_);
        for (std::int32_t t = 1; t <= b.nterms; ++t) {
            const std::vector<std::int32_t> e = termelements(b, t);
            std::copy(e.begin(), e.end(),
                      all_.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(t) - 1) * n_));
        }
    }
    const std::int32_t* of(std::int32_t t) const { return all_.data() + (static_cast<std::size_t>(t) - 1) * n_; }

private:
    std::size_t n_;
    std::vector<std::int32_t> all_;
};

// What the scan of one arrangement leaves beside the rows it keeps in the
// PairIndex: the sort key of every reported pair, in scan order.
struct PairScan {
    KeyList keys;
    bool inorder = true;     // the keys came ascending: no sort needed
    std::int64_t marks = 0;  // progress marks drawn so far
    Headings headings;
    std::string key;  // the key being made, its buffer kept from pair to pair
};

// The sub-table's title block, written as the scan meets its first reported
// pair so that a scan ended early leaves the title and the bar as they were.
Headings writesubtabletitle(const PairwiseParts& p, std::size_t position, const std::string& arrangement,
                            std::int32_t& subtable, int sign) {
    const BiasState& b = p.bias;
    ++subtable;
    p.report.heading("Table 14." + std::to_string(b.selection.tablesub + 1) + "." + std::to_string(subtable) + "." +
                     std::to_string(b.selection.facets[position]) + "  Bias/Interaction Pairwise Report (arranged by " +
                     arrangement + ")");
    biasheading(p.settings, p.report, b, false, false);
    p.control.mark(">");
    return headingrows(p.settings, p.arrays, b, position, sign);
}

// The reported pairs of term t: their keys, and their rows while the index
// does not hold them all yet. False when the keys' lengths differ.
bool scanterm(const PairwiseParts& p, PairIndex& pairs, const TermElements& elements, std::size_t position,
              const std::string& arrangement, std::int32_t& subtable, std::int32_t t, PairScan& scan) {
    const Settings& s = p.settings;
    const BiasState& b = p.bias;
    const std::int32_t* te = elements.of(t);
    std::string& key = scan.key;
    for (const std::int32_t* it = pairs.begin(t); it != pairs.end(t); ++it) {
        const std::int32_t u = *it;
        if (!ispair(b, t, u)) continue;
        const Contrast r = contrast(p.arrays, s, b, te, position, t, u);
        if (!reported(s, r)) continue;
        if (scan.keys.empty()) scan.headings = writesubtabletitle(p, position, arrangement, subtable, r.sign);
        makekey(key, p.arrays, s.utf8encoded, b, arrangement, te, elements.of(u), position, r);
        if (scan.inorder && scan.keys.beforelast(key)) scan.inorder = false;
        const std::size_t k = scan.keys.size();
        if (!scan.keys.add(key)) {
            p.report.failure(3, "Sort length error.", "  Contact ");
            return false;
        }
        if (pairs.complete && k < pairs.rows.size()) continue;
        if (k == 0) {
            pairs.rows.clear();
            pairs.lines.clear();
        }
        pairs.rows.push_back(completed(b, t, u, r));
    }
    return true;
}

// Scans the pairs of `position` for one arrangement. False when the table
// ends here: the run stops, the user ends it, or a key goes wrong.
bool scanpairs(const PairwiseParts& p, PairIndex& pairs, const TermElements& elements, std::size_t position,
               const std::string& arrangement, std::int32_t& subtable, PairScan& scan) {
    const Settings& s = p.settings;
    const BiasState& b = p.bias;
    PassControl& control = p.control;
    for (std::int32_t t = 1; t <= b.nterms; ++t) {
        if (termstatus(b, t) != kTermNone) {
            control.errorcheck();
            if (p.control.stopping()) return false;
            if (cancelled(p)) {
                p.report.warn("< Cancelled");
                return false;
            }
            if (!scanterm(p, pairs, elements, position, arrangement, subtable, t, scan)) return false;
        }
        p.control.poll();
        if (p.control.stopping()) return false;
        if (control.markdue()) {
            const std::int64_t due = progressmark(s.progresswidth, t, b.nterms);
            if (!scan.keys.empty() && due > scan.marks) {
                control.mark(repchar(static_cast<long>(due - scan.marks), "="));
                scan.marks = due;
            }
        }
    }
    pairs.complete = true;
    control.endline(repchar(static_cast<long>(std::max<std::int64_t>(s.progresswidth - scan.marks, 0)), "=") + "<");
    return true;
}

// The lines of the rows, made once for all the position's arrangements.
void makepairlines(const PairwiseParts& p, PairIndex& pairs, const TermElements& elements, std::size_t position) {
    if (pairs.lines.size() == pairs.rows.size()) return;
    const Settings& s = p.settings;
    const BiasState& b = p.bias;
    const std::vector<std::int16_t>& facets = b.selection.facets;
    const std::int16_t contextfacet = facets[position];
    CellCache targetcells(p.arrays, s.utf8encoded, 6), contextcells7(p.arrays, s.utf8encoded, 7);
    pairs.lines.clear();
    for (const PairRow& row : pairs.rows) {
        const std::int32_t* te = elements.of(row.first);
        const std::int32_t* ue = elements.of(row.second);
        std::string line = kV;
        for (std::size_t q = 0; q < facets.size(); ++q)
            if (q != position) line += " " + targetcells.of(facets[q], te[q]);
        line += kV;
        line += contextcells(s, term(b, row.first), termstatus(b, row.first), row.measure1,
                             contextcells7.of(contextfacet, te[position]));
        line += contextcells(s, term(b, row.second), termstatus(b, row.second), row.measure2,
                             contextcells7.of(contextfacet, ue[position]));
        const std::string shown = ltrimblanks(fixedsingle(row.probability, 6, 4)).substr(0, 5);
        // The t takes the sign of the contrast as printed.
        line += " " + fixedsingle(userdifference(s, row.contrast), 6, s.udecimals) + " " +
                fixedsingle(userdispersion(s, row.jointse), 5, s.udecimals) + " " +
                fixedsingle(row.t * userdirection(s), 5, 2) + fixedsingle(row.df < 0 ? 0.0f : row.df, 6, 0) + " " +
                shown + " " + kV;
        pairs.lines.push_back(std::move(line));
    }
}

// The rows of one sub-table ready to print: its heading rows and its lines
// in the order of their keys.
struct PairTableRows {
    Headings headings;
    const std::vector<std::string>& lines;
    std::vector<std::size_t> order;  // indexes into `lines`, in print order
};

// The print order of the lines. Equal keys keep the order a whole-line sort
// gives them: by the line.
std::vector<std::size_t> printorder(const PairScan& scan, const std::vector<std::string>& lines) {
    std::vector<std::size_t> order(scan.keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!scan.inorder)
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int k = scan.keys.compare(x, y);
            return k != 0 ? k < 0 : lines[x] < lines[y];
        });
    return order;
}

// Writes the framed sub-table with its progress bar; returns the lines written.
std::int32_t writepairtable(const Settings& s, const PairTableRows& rows, ReportSink& report, PassControl& control) {
    const Headings& headings = rows.headings;
    control.mark(">");
    std::string picture(headings.row1.size(), '-');
    for (std::size_t i = 0; i < headings.row1.size(); ++i)
        if (headings.row1[i] == kV[0]) picture[i] = 'x';
    report.line(frameline(picture, "top", 31, s.tableformat));
    report.line(headings.row1);
    report.line(headings.row2);
    report.line(frameline(picture, "mid", 32, s.tableformat));
    const double step = static_cast<double>(s.progresswidth) / static_cast<double>(rows.order.size());
    std::int64_t drawn = 0, count = 0;
    for (const std::size_t l : rows.order) {
        report.line(rows.lines[l]);
        const auto due = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(++count) * step));
        if (due > drawn) {
            control.mark(repchar(static_cast<long>(due - drawn), "="));
            drawn = due;
        }
    }
    report.line(frameline(picture, "bot", 311, s.tableformat));
    control.endline(repchar(static_cast<long>(std::max<std::int64_t>(s.progresswidth - drawn, 0)), "=") + "<");
    return static_cast<std::int32_t>(std::min<std::size_t>(rows.order.size(), 0x7FFFFFFF));
}

// One sub-table: the rows and their keys first, then the print.
std::int32_t scanandwrite(const PairwiseParts& p, PairIndex& pairs, std::size_t position,
                          const std::string& arrangement, std::int32_t& subtable) {
    p.control.finishoff();
    if (ended(p)) return 0;
    const TermElements elements(p.bias);
    PairScan scan;
    if (!scanpairs(p, pairs, elements, position, arrangement, subtable, scan)) return 0;
    if (scan.keys.empty()) {
        p.report.line("Table 14. Nothing to report");
        return 0;
    }
    makepairlines(p, pairs, elements, position);
    const PairTableRows rows{std::move(scan.headings), pairs.lines, printorder(scan, pairs.lines)};
    return writepairtable(p.settings, rows, p.report, p.control);
}

}  // namespace

PairRow pairrow(const ModelArrays& m, const Settings& s, const BiasState& b, std::size_t position, std::int32_t first,
                std::int32_t second) {
    const std::vector<std::int32_t> te = termelements(b, first);
    return completed(b, first, second, contrast(m, s, b, te.data(), position, first, second));
}

PairIndex::PairIndex(const BiasState& b, std::size_t position) {
    const auto nterms = static_cast<std::size_t>(std::max(b.nterms, 0));
    // The weight of the position's digit in a key: the product of the slots before it.
    std::uint64_t weight = 1, radix = 1;
    for (std::size_t k = 0; k < b.slots.size() && k <= position; ++k) {
        const auto slots = static_cast<std::uint64_t>(std::max(b.slots[k], 1));
        if (k < position)
            weight *= slots;
        else
            radix = slots;
    }
    std::vector<std::uint64_t> target(nterms + 1, 0);
    for (std::size_t t = 1; t <= nterms && t <= b.keys.size(); ++t) {
        const std::uint64_t key = b.keys[t - 1];
        target[t] = key - (key / weight % radix) * weight;
    }
    order_.resize(nterms);
    std::iota(order_.begin(), order_.end(), 1);
    std::stable_sort(order_.begin(), order_.end(), [&](std::int32_t x, std::int32_t y) {
        return target[static_cast<std::size_t>(x)] < target[static_cast<std::size_t>(y)];
    });
    at_.assign(nterms + 1, 0);
    stop_.assign(nterms + 1, 0);
    for (std::size_t i = 0; i < nterms;) {
        std::size_t j = i;
        while (j < nterms && target[static_cast<std::size_t>(order_[j])] == target[static_cast<std::size_t>(order_[i])])
            ++j;
        for (std::size_t k = i; k < j; ++k) {
            at_[static_cast<std::size_t>(order_[k])] = static_cast<std::int32_t>(k);
            stop_[static_cast<std::size_t>(order_[k])] = static_cast<std::int32_t>(j);
        }
        i = j;
    }
}

const std::int32_t* PairIndex::begin(std::int32_t t) const {
    return order_.data() + at_[static_cast<std::size_t>(t)] + 1;
}

const std::int32_t* PairIndex::end(std::int32_t t) const { return order_.data() + stop_[static_cast<std::size_t>(t)]; }

namespace {

// The number of pairs for `position`; -1 when the run stops or the user ends
// the count early (then `errornumber` is kOperationCancelled).
std::int64_t paircount(const PairwiseParts& p, const PairIndex& pairs) {
    const BiasState& b = p.bias;
    p.control.finishoff();
    p.control.start();
    std::int64_t count = 0;
    for (std::int32_t t = 1; t <= b.nterms; ++t) {
        if (termstatus(b, t) == kTermNone) continue;
        p.control.tick(0);
        p.control.errorcheck();
        if (p.control.stopping()) return -1;
        if (cancelled(p)) return -1;
        for (const std::int32_t* it = pairs.begin(t); it != pairs.end(t); ++it)
            if (ispair(b, t, *it)) ++count;
    }
    p.control.end();
    return p.control.stopping() ? -1 : count;
}

}  // namespace

std::vector<std::string> pairarrangements(const std::string& codes) {
    std::vector<std::string> parts;
    const std::string walk = codes + ",";
    std::size_t start = 0;
    for (std::size_t comma = walk.find(',', start); comma != std::string::npos; comma = walk.find(',', start)) {
        const std::string part = walk.substr(start, comma - start);
        if (!part.empty() && leadingnumber(part) == 0) parts.push_back(part);
        start = comma + 1;
    }
    return parts;
}

std::string pairannouncement(const ModelArrays& m, const BiasState& b, std::size_t position, std::int32_t subtable,
                             std::int32_t tag, std::int64_t count) {
    const std::vector<std::int16_t>& facets = b.selection.facets;
    std::string text = "Table 14." + std::to_string(b.selection.tablesub + 1) + "." + std::to_string(subtable) + "." +
                       std::to_string(tag);
    text += count > 1000 && b.selection.biastable14 < 0 ? " There are at least" : " There are";
    text += numbertext(count) + " pairwise terms for" + numbertext(facets[position]) + ". " +
            cell(m.facetlabel, facets[position]);
    std::string others = " (with";
    for (std::size_t q = 0; q < facets.size(); ++q)
        if (q != position) others += numbertext(facets[q]) + ". " + cell(m.facetlabel, facets[q]) + ", ";
    others = rtrimblanks(others);
    if (!others.empty() && others.back() == ',')
        others.back() = ')';
    else
        others += ")";
    return text + others;
}

std::int32_t pairwisetable(const PairwiseParts& p, PairIndex& pairs, std::size_t position,
                           const std::string& arrangement, std::int32_t& subtable) {
    try {
        return scanandwrite(p, pairs, position, arrangement, subtable);
    } catch (const std::exception& ex) {
        p.report.internalerror("pairwisetable at or near line 0 is code 0 (" + std::string(ex.what()) + ")");
    }
    return 0;
}

void pairwisereport(const PairwiseParts& parts, const std::string& codes, std::int32_t tag) {
    const BiasState& b = parts.bias;
    ReportSink& report = parts.report;
    try {
        report.show("Press Ctrl+F to exit from Table 14 bias/interaction reporting.");
        std::int32_t subtable = 0;
        const std::vector<std::string> pieces = pairarrangements(codes);
        for (std::size_t p = 0; p < b.selection.facets.size(); ++p) {
            PairIndex pairs(b, p);
            const std::int64_t count = paircount(parts, pairs);
            if (count < 0 || ended(parts)) return;
            const std::string announcement = pairannouncement(parts.arrays, b, p, subtable, tag, count);
            if (count == 0) {
                report.warn(announcement);
                report.line(announcement + " - No pairwise terms");
                continue;
            }
            report.show(announcement);
            subtable = 0;
            for (const std::string& piece : pieces) {
                const std::int32_t lines = pairwisetable(parts, pairs, p, piece, subtable);
                if (ended(parts)) return;
                if (lines == 0) break;
            }
            if (subtable == 0 && pieces.empty()) {
                pairwisetable(parts, pairs, p, "0mN", subtable);
                if (ended(parts)) return;
            }
        }
    } catch (const std::exception& ex) {
        report.internalerror(internalerrortext("pairwisereport", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
