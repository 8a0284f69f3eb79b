/*
 * Turns the terms of a two-facet interaction into tab-separated plot lines, writes them to a file
 * and starts the chart builder on it. The first walk over the terms gives plot indexes to the
 * elements in use, and the second fills a dense table from index pairs to terms. The block writers
 * find their terms through that table, so both walks must be finished before a block is written.
 * Each requested kind of block is written twice, once with either facet as its rows. The pruned
 * flag is collected along the way and ends as a warning once the file is closed.
 */
#include "analysis/bias/biasplots.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "analysis/bias/biasparts.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/report/excelcells.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/state/arrays.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

const std::string kTab = "\t";
// A text of the file: control characters (a tab, a line end) become blanks so
// that no field or line can be split; a text that begins with a double quote
// is written quoted, as the chart builder reads quoted fields back.
std::string textcell(std::string text) {
    // The unsigned cast matters: where char is signed, the bytes of a non-ASCII UTF-8 character
    // are negative, would pass the test for less than 32 and be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    if (!text.empty() && text[0] == '"') {
        std::string quoted = "\"";
        // Inner quotes are doubled, so "a"b becomes """a""b". A quote further inside a text that
        // does not begin with one is left as it is.
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    }
    return text;
}

// Cleans the text on both sides of excelescape: the first call removes control characters before
// the escape, the second quotes the escaped result if it begins with a double quote.
std::string X(const std::string& text) { return textcell(excelescape(textcell(text))); }

// Drops the leading blanks of the fixed-width number, so that a cell holds the number alone.
std::string value(float v) { return ltrimblanks(fixedsingle(v, 10, 2)); }

// One of the two bias facets: its element offsets, plot indexes and texts.
struct PlotFacet {
    std::int16_t facet = 0;
    std::int32_t low = 0, slots = 0;
    // 1 when the facet's positive flag is set, otherwise -1. A measure is multiplied by it, and
    // the block caption shows it as (+) or (-).
    int sign = 1;
    std::vector<int> plot;  // per offset: 0 not plotted, else 1..250
    int count = 0;

    // An offset is the facet's digit in a term's key; adding low turns it into an index into the
    // element arrays.
    std::int32_t element(std::size_t offset) const { return low + static_cast<std::int32_t>(offset); }
};

struct Plot {
    const Settings& settings;
    const ModelArrays& m;
    const BiasState& b;
    PlotFacet f[2];
    std::vector<std::int32_t> table;  // plot index A x plot index B -> term, 0 none
    bool pruned = false;
    std::vector<std::string> lines;

    // Both indexes count from 1, and facet 0 picks the row of the table. With 3 plotted elements
    // in facet 1, termof(2, 3) reads entry 1 * 3 + 2 = 5. An index of 0, meaning not plotted, must
    // be filtered out by the caller.
    std::int32_t termof(int plotA, int plotB) const {
        return table[static_cast<std::size_t>(plotA - 1) * static_cast<std::size_t>(f[1].count) +
                     static_cast<std::size_t>(plotB - 1)];
    }
    // The term of row element offset r and column element offset c.
    std::int32_t termat(int row, std::size_t r, std::size_t c) const {
        const int pr = f[row].plot[r], pc = f[1 - row].plot[c];
        // The table keeps facet 0 first whichever facet supplies the rows, so the pair is swapped
        // when facet 1 does.
        return row == 0 ? termof(pr, pc) : termof(pc, pr);
    }
    std::string facettext(const PlotFacet& p) const {
        return std::to_string(p.facet) + ". " + cell(m.facetlabel, p.facet);
    }
    std::string label(std::int32_t e) const { return cell(m.elemlabel, e); }
    std::string number(std::int32_t e) const { return std::to_string(elementnumber(m, e)); }
    // A label that merely repeats the number is shown once: element 7 labelled "7" gives "7" and
    // not "7. 7".
    std::string elementtext(std::int32_t e) const {
        return label(e) == number(e) ? label(e) : number(e) + ". " + label(e);
    }

    // Writes the two lines that open a block: a tag such as AM-1-2 with the facet texts, then the
    // column headings. The headings skip unplotted elements in the same offset order as the cell
    // loops of block and pairblock, which keeps each value under its own element.
    void blockhead(const std::string& kind, int row, const std::string& caption, const std::string& marker) {
        const PlotFacet& r = f[row];
        const PlotFacet& c = f[1 - row];
        lines.push_back(kind + "-" + std::to_string(r.facet) + "-" + std::to_string(c.facet) + kTab +
                        textcell(facettext(r)) + caption + marker + kTab + kTab + X(facettext(c)));
        std::string heading = "Number" + kTab + X(facettext(r)) + kTab;
        for (std::size_t o = 0; o < c.plot.size(); ++o)
            if (c.plot[o] > 0) heading += kTab + X(elementtext(c.element(o)));
        lines.push_back(heading);
    }

    static std::string marker(int sign) { return sign > 0 ? " (+)" : " (-)"; }

    // Writes one row per plotted element of the row facet. A combination without a term becomes a
    // single blank, so that later cells keep their column, and a row of nothing but blanks is left
    // out.
    void block(const std::string& kind, int row) {
        const PlotFacet& r = f[row];
        const PlotFacet& c = f[1 - row];
        // An average observation has no direction, so its block takes the sign 1 and no marker.
        const int s = kind == "AO" ? 1 : r.sign;
        const std::string caption = kind == "AM"   ? ": Absolute Measure"
                                    : kind == "RM" ? ": Relative-to-overall Measure"
                                    : kind == "TV" ? ": t-value relative-to-overall"
                                                   : ": Average Observation";
        blockhead(kind, row, caption, kind == "AO" ? "" : marker(s));
        const Settings& set = settings;
        for (std::size_t ro = 0; ro < r.plot.size(); ++ro) {
            if (r.plot[ro] == 0) continue;
            const std::int32_t e = r.element(ro);
            std::string cells;
            bool any = false;
            for (std::size_t co = 0; co < c.plot.size(); ++co) {
                if (c.plot[co] == 0) continue;
                const std::int32_t t = termat(row, ro, co);
                std::string v = " ";
                if (t > 0) {
                    const BiasTerm& x = b.terms[static_cast<std::size_t>(t)];
                    const auto sf = static_cast<float>(s);
                    // AM adds the signed size to the element's own measure before converting to
                    // user units, while RM converts the size alone as a difference. With a measure
                    // of 1.0, a size of 0.4 and a row sign of -1, AM converts 0.6 and RM -0.4. A
                    // zero standard error leaves a TV cell blank, and a zero count is replaced by
                    // 1 as the divisor.
                    if (kind == "AM")
                        v = value(usermeasure(set, cell(m.elemmeasure, e) + sf * x.size));
                    else if (kind == "RM")
                        v = value(userdifference(set, x.size * sf));
                    // A t takes the sign of its size as printed.
                    else if (kind == "TV")
                        v = x.se != 0 ? value(x.size / x.se * userdirection(set)) : " ";
                    else
                        v = value(x.observedraw / (x.count == 0 ? 1.0f : x.count));
                }
                any = any || v != " ";
                cells += kTab + v;
            }
            if (any) lines.push_back(number(e) + kTab + textcell(label(e)) + kTab + X(elementtext(e)) + cells);
        }
        // An empty line closes the block; pairblock ends its blocks the same way, also when it
        // stops early.
        lines.push_back("");
    }

    // Compares each pair of plotted row elements once, lower offset first, across the plotted
    // column elements. Elements 1, 2 and 3 give the pairs 1_2, 1_3 and 2_3, and a difference is
    // the first size minus the second.
    void pairblock(const std::string& kind, int row) {
        const PlotFacet& r = f[row];
        const PlotFacet& c = f[1 - row];
        // The sign comes from the column facet here, whereas block takes it from the row facet.
        const int s = c.sign;
        blockhead(kind, row, kind == "PM" ? ": Pairwise Relative Measure" : ": Pairwise t-statistic", marker(s));
        const Settings& set = settings;
        int pairs = 0;
        for (std::size_t o1 = 0; o1 < r.plot.size(); ++o1) {
            if (r.plot[o1] == 0) continue;
            for (std::size_t o2 = o1 + 1; o2 < r.plot.size(); ++o2) {
                if (r.plot[o2] == 0) continue;
                // A pair is counted before its cells are built, so pairs that end up blank use up
                // the limit too. 22 plotted elements make 231 pairs and fit; 23 make 253, and the
                // last three are dropped.
                if (++pairs > kPlotLimit) {
                    pruned = true;
                    lines.push_back("");
                    return;
                }
                const std::int32_t e1 = r.element(o1), e2 = r.element(o2);
                std::string cells;
                bool any = false;
                for (std::size_t co = 0; co < c.plot.size(); ++co) {
                    if (c.plot[co] == 0) continue;
                    const std::int32_t t1 = termat(row, o1, co), t2 = termat(row, o2, co);
                    std::string v = " ";
                    if (t1 > 0 && t2 > 0) {
                        const BiasTerm& x = b.terms[static_cast<std::size_t>(t1)];
                        const BiasTerm& y = b.terms[static_cast<std::size_t>(t2)];
                        // Both terms must exist, have a positive standard error and together count
                        // more than 2, or the cell stays blank. The positive errors also keep the
                        // divisor of the t above zero.
                        if (x.count + y.count > 2.0f && x.se > 0 && y.se > 0) {
                            const float d = x.size - y.size;
                            // PT divides the difference by the joint standard error: sizes 0.9 and
                            // 0.4 with errors 0.3 and 0.4 give 0.5 / sqrt(0.09 + 0.16) = 1.0
                            // before the signs are applied.
                            v = kind == "PM" ? value(userdifference(set, d) * static_cast<float>(s))
                                             : value(d / std::sqrt(x.se * x.se + y.se * y.se) * static_cast<float>(s) *
                                                     userdirection(set));
                        }
                    }
                    any = any || v != " ";
                    cells += kTab + v;
                }
                if (!any) continue;
                // The short form, such as "3 _ 5", is used only when both labels repeat their
                // numbers. One real label is enough to bring in the numbers of both.
                const bool plain = label(e1) == number(e1) && label(e2) == number(e2);
                const std::string shown =
                    plain ? label(e1) + " _ " + label(e2) : elementtext(e1) + " _ " + elementtext(e2);
                lines.push_back(number(e1) + "_" + number(e2) + kTab + textcell(label(e1) + " _ " + label(e2)) + kTab +
                                textcell(shown) + cells);
            }
        }
        lines.push_back("");
    }
};

// The title part: Title= up to its first pair of blanks (when that pair
// starts at the third character or later), without a leading "^".
std::string titlepart(std::string title) {
    // The caret goes first, so the position of the blanks is counted without it. Only the first
    // pair of blanks is considered: "Run 1  notes" becomes "Run 1", but "A  B  C" has its first
    // pair at index 1 and stays whole.
    if (!title.empty() && title[0] == '^') title.erase(0, 1);
    const std::size_t pair = title.find("  ");
    if (pair != std::string::npos && pair >= 2) title.erase(pair);
    return title;
}

}  // namespace

std::vector<std::string> biasplotlines(const Settings& s, const ModelArrays& m, const std::string& rundate,
                                       const BiasState& b, bool plot13, bool plot14, bool& pruned) {
    pruned = false;
    if (b.selection.facets.size() != 2 || b.slots.size() != 2) return {};
    Plot p{s, m, b, {}, {}, false, {}};
    for (int k = 0; k < 2; ++k) {
        PlotFacet& pf = p.f[k];
        pf.facet = b.selection.facets[static_cast<std::size_t>(k)];
        pf.low = b.low[static_cast<std::size_t>(k)];
        pf.slots = b.slots[static_cast<std::size_t>(k)];
        pf.sign = cell(m.positive, pf.facet) != 0 ? 1 : -1;
        pf.plot.assign(static_cast<std::size_t>(std::max(pf.slots, 0)), 0);
    }
    // The slot counts are the radixes that the keys are divided by below, so a zero must not get
    // past this point.
    if (p.f[0].slots <= 0 || p.f[1].slots <= 0) return {};
    // Splits a term's key into its two offsets, facet 0 being the least significant digit. With 4
    // slots in facet 0 and 3 in facet 1, key 9 gives 9 % 4 = 1 and then 9 / 4 = 2. Term t has its
    // key at position t - 1.
    auto offsets = [&](std::int32_t t, std::size_t& oa, std::size_t& ob) {
        std::uint64_t key = b.keys[static_cast<std::size_t>(t) - 1];
        oa = static_cast<std::size_t>(key % static_cast<std::uint64_t>(p.f[0].slots));
        key /= static_cast<std::uint64_t>(p.f[0].slots);
        ob = static_cast<std::size_t>(key % static_cast<std::uint64_t>(p.f[1].slots));
    };
    // The smaller of the two counts keeps position t - 1 inside the key list.
    const std::int32_t last = std::min<std::int32_t>(b.nterms, static_cast<std::int32_t>(b.keys.size()));
    for (std::int32_t t = 1; t <= last; ++t) {
        if (b.status[static_cast<std::size_t>(t)] == kTermNone) continue;
        std::size_t o[2];
        offsets(t, o[0], o[1]);
        for (int k = 0; k < 2; ++k) {
            PlotFacet& pf = p.f[k];
            if (pf.plot[o[k]] != 0) continue;
            // Indexes are given out as the elements turn up in term order, so the first 250 found
            // keep a place. A later element stays at 0, which leaves it out of the table, the
            // headings and the rows.
            if (pf.count < kPlotLimit)
                pf.plot[o[k]] = ++pf.count;
            else
                p.pruned = true;
        }
    }
    if (p.f[0].count == 0 || p.f[1].count == 0) {
        pruned = p.pruned;
        return {};
    }
    p.table.assign(static_cast<std::size_t>(p.f[0].count) * static_cast<std::size_t>(p.f[1].count), 0);
    // This needs a walk of its own, because the width of a table row is the number of plotted
    // elements in facet 1, which is known only after the first walk.
    for (std::int32_t t = 1; t <= last; ++t) {
        if (b.status[static_cast<std::size_t>(t)] == kTermNone) continue;
        std::size_t o[2];
        offsets(t, o[0], o[1]);
        const int pa = p.f[0].plot[o[0]], pb = p.f[1].plot[o[1]];
        // A term is entered only if both of its elements were plotted; otherwise its index would
        // fall outside the table or in another row.
        if (pa > 0 && pb > 0)
            p.table[static_cast<std::size_t>(pa - 1) * static_cast<std::size_t>(p.f[1].count) +
                    static_cast<std::size_t>(pb - 1)] = t;
    }
    const std::string title =
        rtrimblanks("Bias/Interaction: " + textcell(b.facetlabel) + kTab + textcell(titlepart(s.title)));
    p.lines.push_back(title + kTab + kTab + textcell(rundate));
    // The order of the blocks in the file. PM and PT depend on plot14, the others on plot13.
    const char* order[] = {"AM", "PM", "AO", "RM", "PT", "TV"};
    for (const char* kind : order) {
        const std::string k = kind;
        const bool pairwise = k == "PM" || k == "PT";
        if (!(pairwise ? plot14 : plot13)) continue;
        for (int row = 0; row < 2; ++row) {
            if (pairwise)
                p.pairblock(k, row);
            else
                p.block(k, row);
        }
    }
    // Read only after the blocks are written, since pairblock can set it as well as the element
    // limit.
    pruned = p.pruned;
    return std::move(p.lines);
}

std::string biasplotfile(const std::vector<std::string>& lines, bool pruned, FileSink& files, ReportSink& report) {
    const std::string path = files.tempname("Biasplot", ".txt");
    if (path.empty()) return {};
    if (!files.open(path, 17)) return {};
    for (const std::string& line : lines) {
        files.print(17, line);
    }
    // Closed before the path is returned, because biasplots passes that path straight to the chart
    // builder.
    files.close(17);
    if (lines.empty()) return {};
    if (pruned) report.warn("Warning (11)! Plotted interactions pruned to first 250 per Excel plot");
    return path;
}

std::string biasplots(const BiasParts& p, const BiasState& b, bool plot13, bool plot14) {
    std::string path;
    // An exception while building, writing or starting becomes an internal error report, and the
    // caller gets the same empty path as when there is nothing to plot.
    try {
        if (b.selection.facets.size() != 2) return {};
        bool pruned = false;
        const std::vector<std::string> lines =
            biasplotlines(p.settings, p.arrays, p.rundate, b, plot13, plot14, pruned);
        path = biasplotfile(lines, pruned, p.files, p.report);
        if (path.empty()) return {};
        p.services.startchart(path);
    } catch (const std::exception& ex) {
        p.control.internalerror(internalerrortext("biasplots", 0, 0, ex.what()));
        return {};
    }
    return path;
}

}  // namespace kelvor
