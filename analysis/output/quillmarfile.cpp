/*
 * Builds a Quillmar control and data file from the observations of a run, as a two-way table whose
 * rows and columns are each a combination of one or more facets. quillmarfile gathers the facets,
 * scale data and settings, wraps the observation store in a callback, and sends the finished lines
 * to the screen or to a file. quillmarlines does the work between: it reads the observations once
 * into a table, derives the data codes from the filled cells, and then writes control lines,
 * anchors, column labels and data. These parts refer to each other by position, so they must all
 * walk the same sorted row and column lists and agree on the field widths.
 */
#include "analysis/output/quillmarfile.h"

#include <algorithm>
#include <map>
#include <new>
#include <unordered_map>

#include "analysis/core/formutils.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/userunits.h"
#include "analysis/data/runstore.h"
#include "analysis/output/curvefile.h"
#include "analysis/report/numbertexts.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Beyond this many row-column pairs the cells go into a map of the filled ones.
constexpr std::int64_t kDenseCells = std::int64_t{1} << 24;
// A code list longer than this would be no list Quillmar can use.
constexpr std::int64_t kMaxCodes = 1000000;

std::string trimmed(long long v) { return std::to_string(v); }

// Text that is too long loses its front, not its end: "7" in width 3 gives "  7", and "1234" gives
// "234". Callers that must not lose digits pass a width at least as large as the text.
std::string rightin(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

// Label text of fixed width, for the rows: number 3 in width 2 with the label Ann in width 5 gives
// " 3 Ann  ". A long label is cut, but a long number widens its field. The field positions in the
// control lines count on these widths.
std::string padded(const QuillmarFacet& f, std::size_t offset) {
    std::string label = cell(f.labels, static_cast<std::int64_t>(offset), std::string());
    // A negative width counts as 0; converted directly to an unsigned size it would become huge.
    const std::size_t width = static_cast<std::size_t>(std::max<std::int16_t>(f.labelwidth, 0));
    label = label.size() > width ? label.substr(0, width) : label + std::string(width - label.size(), ' ');
    const std::string number = trimmed(cell(f.numbers, static_cast<std::int64_t>(offset), std::int64_t{0}));
    const std::size_t nw =
        std::max<std::size_t>(static_cast<std::size_t>(std::max<std::int16_t>(f.numberwidth, 0)), number.size());
    return rightin(number, nw) + " " + label;
}

// The same text with the label at its own length, used for the column labels, so its width can
// differ from one element to the next.
std::string plain(const QuillmarFacet& f, std::size_t offset) {
    const std::string number = trimmed(cell(f.numbers, static_cast<std::int64_t>(offset), std::int64_t{0}));
    const std::size_t nw =
        std::max<std::size_t>(static_cast<std::size_t>(std::max<std::int16_t>(f.numberwidth, 0)), number.size());
    return rightin(number, nw) + " " + cell(f.labels, static_cast<std::int64_t>(offset), std::string());
}

// The combination index (from 0) of an observation on one side; -1 when an
// element of it is missing.
std::int64_t combination(const std::vector<QuillmarFacet>& side, const QuillmarObservation& o) {
    // The index is a number whose digits are the element offsets, each in the base of its facet's
    // span. With spans 3 and 4, the offsets 2 and 1 give 2 * 4 + 1 = 9.
    std::int64_t idx = 0;
    for (const QuillmarFacet& f : side) {
        const std::int32_t e = cell(o.elements, f.position, std::int32_t{0});
        // An element outside the facet's range counts as missing too. Let through, it would
        // produce the index of some other combination.
        if (e == 0 || e < f.first || e - f.first >= f.span) return -1;
        idx = idx * f.span + (e - f.first);
    }
    return idx;
}

// The element offsets of combination `idx`, first facet most significant.
std::vector<std::size_t> offsets(const std::vector<QuillmarFacet>& side, std::int64_t idx) {
    // Undoes combination, taking the last facet first: 9 with spans 3 and 4 gives 9 % 4 = 1, then
    // 9 / 4 = 2 for the first facet. Both must treat the facets in the same order.
    std::vector<std::size_t> out(side.size(), 0);
    for (std::size_t i = side.size(); i-- > 0;) {
        // The span is at least 1 here, so the remainder and the division cannot be by zero.
        const std::int64_t span = std::max<std::int32_t>(side[i].span, 1);
        out[i] = static_cast<std::size_t>(idx % span);
        idx /= span;
    }
    return out;
}

// The number of combinations of a side: 0 when a facet has no elements, -1 when the count goes
// beyond 2 to the power 62. The caller refuses both.
std::int64_t product(const std::vector<QuillmarFacet>& side) {
    std::int64_t p = 1;
    for (const QuillmarFacet& f : side) {
        if (f.span <= 0) return 0;
        // The test divides before anything is multiplied, because overflow of a signed integer is
        // undefined and could not be detected afterwards.
        if (p > (std::int64_t{1} << 62) / f.span) return -1;  // no index would fit
        p *= f.span;
    }
    return p;
}

float term(const QuillmarInput& in, const QuillmarFacet& f, std::size_t offset) {
    return usermeasure(in.umean, in.uscale, cell(f.measures, static_cast<std::int64_t>(offset)));
}

// Cells of the table: dense while small, else only the filled ones. A stored
// value is datum + 1 (or the sum + 1), 0 empty.
class Cells {
public:
    // An empty table has no room for a cell. readtable assigns a sized one before the first call
    // of at.
    Cells() = default;
    Cells(std::int64_t rows, std::int64_t cols) : cols_(cols) {
        // The sizes are those of the rows and columns that occur, not of all possible
        // combinations. A table of 4096 by 4096 is just at the limit and still dense, at 128 MiB.
        if (rows * cols <= kDenseCells)
            dense_.assign(static_cast<std::size_t>(rows * cols), 0);
        else
            sparse_ = true;
    }
    // In the sparse form, asking for an absent cell creates it with the value 0. Code that only
    // reads should use get.
    std::int64_t& at(std::int64_t r, std::int64_t c) {
        if (sparse_) return map_[r * cols_ + c];
        return dense_[static_cast<std::size_t>(r * cols_ + c)];
    }
    std::int64_t get(std::int64_t r, std::int64_t c) const {
        if (!sparse_) return dense_[static_cast<std::size_t>(r * cols_ + c)];
        // Looking the cell up without inserting it keeps the map small, since the later passes ask
        // for every row and column pair.
        auto it = map_.find(r * cols_ + c);
        return it == map_.end() ? 0 : it->second;
    }

private:
    std::int64_t cols_ = 0;
    bool sparse_ = false;
    std::vector<std::int64_t> dense_;
    std::unordered_map<std::int64_t, std::int64_t> map_;
};

// The letter must match in case.
bool has(const std::string& options, char letter) { return options.find(letter) != std::string::npos; }

}  // namespace

// Gives each mapped category its step value. A category with status -3 gets 40 and the next one
// without it gets 40 less, so the sum over the two is unchanged: steps -1, unobserved, 1 come out
// as -1, 40, -39. An unobserved category at the very end keeps its 40, as nothing follows to take
// it back.
std::vector<std::pair<std::int32_t, float>> structureanchors(const std::vector<std::int16_t>& catmap,
                                                             const std::vector<float>& thresholds,
                                                             const std::vector<std::int16_t>& status,
                                                             std::int16_t maxcategory) {
    std::vector<std::pair<std::int32_t, float>> out;
    bool unobserved = false;
    for (std::int32_t m = 0; m <= maxcategory; ++m) {
        // m is the category number that is written, c its place in the threshold and status
        // tables. A category without a place gets no line, so the written numbers can have gaps.
        const std::int16_t c = cell(catmap, m, std::int16_t{-1});
        if (c < 0) continue;
        float v = 0;
        if (c > 0) {
            v = cell(thresholds, c);
            if (cell(status, c) == -3) {
                // Neighbouring unobserved categories share a single 40. Two of them followed by a
                // step of 1.5 give 40, 0 and -38.5.
                v = unobserved ? 0.0f : 40.0f;
                unobserved = true;
            } else if (unobserved) {
                v -= 40.0f;
                unobserved = false;
            }
        }
        out.emplace_back(m, v);
    }
    return out;
}

namespace {

// The combinations of one side that occur, each with its number in order of
// first appearance, ascending by combination.
using Occurring = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The two-way table read from the data.
struct QuillmarTable {
    // In each pair the first number decides the order and the labels, while the second is the row
    // or column in `cells`.
    Occurring rows, cols;
    Cells cells;
    bool multiple = false;  // some cell met more than one datum
};

// Reads the observations into `table`; false when the run stopped or no row
// or no column occurs.
bool readtable(const QuillmarInput& in, const std::string& options, const QuillmarSource& source,
               QuillmarTable& table) {
    // Rows and columns that occur, numbered in order of first appearance;
    // written later in ascending combination order.
    std::unordered_map<std::int64_t, std::int64_t> rowmap, colmap;
    struct Datum {
        std::int64_t r, c;
        std::int32_t d;
    };
    // The data wait here because the size of the table is known only after the last observation.
    // This way the source is read just once.
    std::vector<Datum> data;
    const bool stopped = !source([&](const QuillmarObservation& o) {
        const std::int64_t r = combination(in.rows, o);
        if (r < 0) return;
        const std::int64_t c = combination(in.columns, o);
        if (c < 0) return;
        // The current size is taken before the insertion, so a new combination gets the next
        // number from 0 and a known one keeps its own. This point is reached only when both sides
        // are complete, so a half-missing observation adds neither a row nor a column.
        const auto ri = rowmap.try_emplace(r, static_cast<std::int64_t>(rowmap.size())).first->second;
        const auto ci = colmap.try_emplace(c, static_cast<std::int64_t>(colmap.size())).first->second;
        // A negative datum fills no cell, yet its row and column have been registered and will be
        // written.
        if (o.datum >= 0) data.push_back({ri, ci, o.datum});
    });
    if (stopped || rowmap.empty() || colmap.empty()) return false;
    table.cells = Cells(static_cast<std::int64_t>(rowmap.size()), static_cast<std::int64_t>(colmap.size()));
    for (const Datum& d : data) {
        std::int64_t& v = table.cells.at(d.r, d.c);
        if (v == 0) {
            v = std::int64_t{d.d} + 1;
            continue;
        }
        // From the second datum on, the option decides: L replaces the value, T adds to it, and
        // otherwise the first one stays. With T, data 2 and 3 are stored as 3 and then 6, which
        // reads back as the sum 5.
        table.multiple = true;
        if (has(options, 'L'))
            v = std::int64_t{d.d} + 1;
        else if (has(options, 'T'))
            v += d.d;
    }
    data.clear();
    data.shrink_to_fit();
    table.rows.assign(rowmap.begin(), rowmap.end());
    table.cols.assign(colmap.begin(), colmap.end());
    // Sorting changes the order of writing but not the cells. If combination 9 was met before 4,
    // the sorted list is (4, 1), (9, 0), and the second numbers still lead to the right cells.
    std::sort(table.rows.begin(), table.rows.end());
    std::sort(table.cols.begin(), table.cols.end());
    return true;
}

// The codes of the filled cells, from the lowest to the highest, each in the
// width of the widest.
struct DataCodes {
    std::size_t xwide = 0;
    std::string codes;
};

// The list runs through every whole number in the range, seen or not: the values 9 and 11 give
// width 2 and the codes " 91011". A table with no filled cell gives the single code 0.
DataCodes datacodes(const QuillmarTable& table) {
    std::int64_t maxcode = 0, mincode = 0;
    bool any = false;
    for (const auto& r : table.rows)
        for (const auto& c : table.cols) {
            const std::int64_t v = table.cells.get(r.second, c.second) - 1;
            if (v < 0) continue;
            // The first value sets both bounds; otherwise the starting 0 would always be the
            // lowest code.
            maxcode = any ? std::max(maxcode, v) : v;
            mincode = any ? std::min(mincode, v) : v;
            any = true;
        }
    DataCodes out;
    out.xwide = trimmed(maxcode).size();
    for (std::int64_t v = mincode; v <= maxcode && v - mincode < kMaxCodes; ++v)
        out.codes += rightin(trimmed(v), out.xwide);
    return out;
}

std::string joinedlabels(const std::vector<QuillmarFacet>& side) {
    std::string t;
    for (std::size_t i = 0; i < side.size(); ++i) t += (i > 0 ? "/" : "") + side[i].label;
    return t;
}

// The control lines from the title to the rating-structure anchors.
void controllines(std::vector<std::string>& out, const QuillmarInput& in, const std::string& options,
                  const QuillmarTable& table, const DataCodes& codes) {
    const std::int64_t ni = static_cast<std::int64_t>(table.cols.size());
    // The data take xwide * ni columns and one blank follows. With width 2 and 10 columns the data
    // end at 20 and the labels start at 22, which is how datalines lays out its lines.
    const std::int64_t name1 = static_cast<std::int64_t>(codes.xwide) * ni + 2;
    out.push_back("Title = " + in.title);
    out.push_back("item = " + joinedlabels(in.columns) + "  ; column identification");
    out.push_back("person = " + joinedlabels(in.rows) + "  ; row identification");
    out.push_back("xwide =" + numbertext(static_cast<long long>(codes.xwide)) + "  ; width of datapoint");
    out.push_back("codes = \"" + codes.codes + "\"  ; valid data codes");
    if (table.multiple) {
        if (has(options, 'F'))
            out.push_back("; first data point in cell used");
        else if (has(options, 'L'))
            out.push_back("; last data point in cell used");
        else if (has(options, 'T'))
            out.push_back("; sum of data points in cell used");
    }
    out.push_back("ni =" + numbertext(ni) + "  ; number of data columns");
    out.push_back("item1 = 1  ; starting column of data");
    out.push_back("name1 =" + numbertext(name1) + "  ; start of row labels");
    // Counts the columns of the row label used so far; the 3 is the " - " between facets. Number
    // and label widths of 2 and 5, then 1 and 4, give the fields S1W8 and S12W6 and a label length
    // of 17. These figures must stay in step with padded and with the separator in datalines.
    std::int64_t start = 0;
    for (std::size_t i = 0; i < in.rows.size(); ++i) {
        const QuillmarFacet& f = in.rows[i];
        const std::int64_t width = f.numberwidth + f.labelwidth + 1;
        out.push_back("@pf" + trimmed(f.facet) + "=$S" + trimmed(start + 1) + "W" + trimmed(width) + " ;" +
                      numbertext(f.facet) + " " + f.label);
        start += width + (i + 1 < in.rows.size() ? 3 : 0);
    }
    out.push_back("namelen =" + numbertext(start) + " ; row label length");
    if (in.umean != 0) out.push_back("umean =" + numbertext(in.umean) + "  ; user mean measure");
    if (userscale(in.uscale) != 1)
        out.push_back("uscale =" + numbertext(userscale(in.uscale)) + "  ; user logit scaling conversion");
    if (in.udecimals != 2) out.push_back("udecim =" + numbertext(in.udecimals) + "  ; user logit decimal places");
    // Category labels are written only when exactly one scale is in use and its definition was
    // found.
    if (in.orderedscalecount == 1 && in.categorysection) {
        out.push_back("clfile = *  ; category labels");
        out.insert(out.end(), in.categorylines.begin(), in.categorylines.end());
        out.push_back("*");
    }
    if (in.orderedscalecount != 1) out.push_back("groups = 0  ; allow each item to define its own rating scale");
    if (has(options, 'S') && in.orderedscalecount > 0) {
        out.push_back("safile = *  ; rating structure anchor values");
        for (const auto& [m, v] : in.structure)
            out.push_back(trimmed(m) + " " + twodecimals(userdifference(in.uscale, v)));
        out.push_back("*");
    }
}

// The anchor value of every occurring row or column, then "*".
void anchorlines(std::vector<std::string>& out, const QuillmarInput& in, const std::vector<QuillmarFacet>& side,
                 const Occurring& list, bool columns) {
    std::int64_t n = 0;
    for (const auto& entry : list) {
        const std::vector<std::size_t> off = offsets(side, entry.first);
        float value = 0;
        std::string labels;
        for (std::size_t i = 0; i < side.size(); ++i) {
            const float t = term(in, side[i], off[i]);
            value += (side[i].positive == columns) ? -t : t;
            labels += (i > 0 ? " + " : "") + padded(side[i], off[i]);
        }
        // The number is the place in the sorted list, not the cell number, so it matches the order
        // in which the column labels and data lines are written.
        out.push_back(rtrimblanks(trimmed(++n) + " " + twodecimals(value) + " ; " + labels));
    }
    out.push_back("*");
}

// The column fields (with the first column), "&End" and the column labels.
void columnlabellines(std::vector<std::string>& out, const QuillmarInput& in, const Occurring& cols) {
    for (std::size_t x = 0; x < cols.size(); ++x) {
        const std::vector<std::size_t> off = offsets(in.columns, cols[x].first);
        std::string line;
        for (std::size_t i = 0; i < in.columns.size(); ++i) {
            const std::string label = plain(in.columns[i], off[i]);
            // The fields are measured on the first column's label alone, before this facet's text
            // is added to the line. If that text is 5 characters long, the first field is S1W5 and
            // the next starts at 9, after the separator.
            if (x == 0)
                out.push_back("@if" + trimmed(in.columns[i].facet) + "=$S" +
                              trimmed(static_cast<long long>(line.size()) + 1) + "W" +
                              trimmed(static_cast<long long>(label.size())) + " ;" + numbertext(in.columns[i].facet) +
                              " " + in.columns[i].label);
            line += label + " - ";
        }
        // Takes off the last " - ". At least one facet stands on each side, since quillmarlines
        // refuses an empty side, so the line is long enough.
        line.resize(line.size() - 3);
        if (x == 0) {
            // The mark belongs between the field lines, pushed in the loop above, and the first
            // column label, which is still waiting in `line`.
            out.push_back("&End");
            line += "  ; item-column labels";
        }
        out.push_back(line);
    }
}

// One line per occurring row: its cells, then its label.
void datalines(std::vector<std::string>& out, const QuillmarInput& in, const QuillmarTable& table, std::size_t xwide) {
    const Occurring& rows = table.rows;
    const Occurring& cols = table.cols;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::vector<std::size_t> off = offsets(in.rows, rows[y].first);
        // The cells start as blanks and are overwritten one by one with text of the same width, so
        // the label added behind them keeps its place.
        std::string line(xwide * cols.size(), ' ');
        line += " ";
        for (std::size_t i = 0; i < in.rows.size(); ++i) line += (i > 0 ? " - " : "") + padded(in.rows[i], off[i]);
        for (std::size_t x = 0; x < cols.size(); ++x) {
            const std::int64_t v = table.cells.get(rows[y].second, cols[x].second);
            // A datum of 0 is stored as 1 and is printed as 0, while an empty cell shows a dot.
            // xwide comes from the highest value in the table, so no digits are cut off.
            line.replace(x * xwide, xwide, rightin(v > 0 ? trimmed(v - 1) : ".", xwide));
        }
        if (y == 0) line += "  ; row data + label";
        out.push_back(line);
    }
}

}  // namespace

std::vector<std::string> quillmarlines(const QuillmarInput& in, const std::string& options,
                                       const QuillmarSource& source, bool* outofmemory) {
    if (outofmemory != nullptr) *outofmemory = false;
    std::vector<std::string> out;
    // An empty side, a facet without elements or too many combinations ends the work before any
    // observation is read. The caller gets no lines, and the memory flag stays false.
    if (in.rows.empty() || in.columns.empty() || product(in.rows) <= 0 || product(in.columns) <= 0) return out;
    try {
        QuillmarTable table;
        if (!readtable(in, options, source, table)) return out;
        const DataCodes codes = datacodes(table);
        controllines(out, in, options, table, codes);
        if (has(options, 'C')) {
            out.push_back("iafile = *  ; item-column anchor values");
            anchorlines(out, in, in.columns, table.cols, true);
        }
        if (has(options, 'R')) {
            out.push_back("pafile = *  ; person-row anchor values");
            anchorlines(out, in, in.rows, table.rows, false);
        }
        columnlabellines(out, in, table.cols);
        out.push_back("END LABELS");
        // Option N leaves out only the data lines. The observations still had to be read, because
        // they decide which rows, columns and codes exist.
        if (!has(options, 'N')) datalines(out, in, table, codes.xwide);
        // The blanks at line ends go last of all, since the padded labels need them while the
        // fields are being lined up.
        for (std::string& line : out) line = rtrimblanks(line);
    } catch (const std::bad_alloc&) {
        // A half-built list is thrown away, so the flag always comes with an empty result.
        out.clear();
        if (outofmemory != nullptr) *outofmemory = true;
    }
    return out;
}

namespace {

QuillmarFacet chosenfacet(const ModelArrays& r, std::int16_t f, bool rows) {
    QuillmarFacet q;
    q.facet = f;
    q.first = cell(r.facetlow, f);
    // A facet whose range is empty or reversed gets the span 0, which quillmarlines refuses.
    q.span = std::max<std::int32_t>(cell(r.facethigh, f) - q.first + 1, 0);
    q.numberwidth = cell(r.numberwidth, f);
    q.labelwidth = cell(r.labelwidth, f);
    q.label = cell(r.facetlabel, f, std::string());
    q.positive = cell(r.positive, f) != 0;
    // A facet can stand at more than one active position. Rows take the first such position and
    // columns the last, so a facet at positions 2 and 3 that is chosen for both sides is read from
    // 2 for the rows and from 3 for the columns.
    for (std::int32_t k = 1; k <= r.activepositions; ++k) {
        if (cell(r.activefacet, k) != f) continue;
        q.position = k;
        if (rows) break;
    }
    // The three lists are filled by offset from the first element, the same offset that
    // combination works with.
    for (std::int32_t off = 0; off < q.span; ++off) {
        const std::int32_t e = q.first + off;
        q.numbers.push_back(elementnumber(r, e));
        q.labels.push_back(cell(r.elemlabel, e, std::string()));
        q.measures.push_back(cell(r.elemmeasure, e));
    }
    return q;
}

std::vector<std::string> categorylines(const ModelArrays& r, std::int32_t scale, bool& present) {
    std::vector<std::string> lines;
    present = false;
    // The scale leads to a model statement and that to a rating-scale definition. A missing link
    // gives -1, and the function returns with `present` still false, so no label section is
    // written.
    const std::int32_t statement = cell(r.scalemodel, scale, std::int32_t{-1});
    const std::int32_t definition = cell(r.modeldefinition, statement, std::int32_t{-1});
    if (definition < 0 || static_cast<std::size_t>(definition) >= r.ratingscales.size()) return lines;
    present = true;
    const std::string& list = r.ratingscales[static_cast<std::size_t>(definition)][kScaleCategories];
    std::int32_t position = 1;
    // The count starts at -1 because the first group of fields in the list is not a category: it
    // is read to move past it, and category 0 takes the second group.
    for (std::int32_t m = -1; position < static_cast<std::int32_t>(list.size()) && m <= r.maxcatcode; ++m) {
        std::string first, second, third, fourth;
        const std::int32_t before = position;
        categoryfields(position, list, first, second, third, fourth);
        if (m >= 0) lines.push_back(trimmed(m) + " " + first + (fourth.empty() ? "" : " (" + fourth + ")"));
        // A call that does not move the position forward ends the loop, as it would only read the
        // same fields again.
        if (position <= before) break;
    }
    return lines;
}

}  // namespace

void quillmarfile(Analysis& a, const std::string& options, const std::vector<std::int16_t>& rowfacets,
                  const std::vector<std::int16_t>& columnfacets, const std::string& path) {
    ModelArrays& r = a.arrays;
    QuillmarInput in;
    in.title = a.settings.title;
    // Facet numbers outside 1 to nfacets are dropped without a message. A side left empty by this
    // makes quillmarlines return no lines.
    for (std::int16_t f : rowfacets)
        if (f >= 1 && f <= r.nfacets) in.rows.push_back(chosenfacet(r, f, true));
    for (std::int16_t f : columnfacets)
        if (f >= 1 && f <= r.nfacets) in.columns.push_back(chosenfacet(r, f, false));
    in.umean = a.settings.umean;
    in.uscale = a.settings.uscale;
    in.udecimals = a.settings.udecimals;
    in.orderedscalecount = a.models.scaleinuse;
    if (in.orderedscalecount > 0) {
        const std::int32_t s = cell(r.scaleorderlist, 1, std::int32_t{-1});
        if (in.orderedscalecount == 1) in.categorylines = categorylines(r, s, in.categorysection);
        // The lookup below returns a reference, possibly to one of these empty vectors, so they
        // must be named objects that outlast the call. With an empty category map no structure
        // line results.
        const std::vector<std::int16_t> none16;
        const std::vector<float> nonef;
        const auto at = [](const auto& table, std::int32_t i, const auto& none) -> decltype(none) {
            return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)] : none;
        };
        in.structure = structureanchors(at(r.catmap, s, none16), at(r.scaleparam, s, nonef), at(r.catstatus, s, none16),
                                        r.maxcategory);
    }
    // Observations are visited in the order of the store, from 1 to obscount, and that order
    // defines the first and last datum of a cell. A failed read or a stop returns false, and no
    // lines are built.
    const QuillmarSource source = [&a](const std::function<void(const QuillmarObservation&)>& visit) {
        // The same object is filled again for each observation, so a visitor must copy what it
        // wants to keep.
        QuillmarObservation o;
        RunStore store(a);
        for (std::int64_t n = 1; n <= a.store.obscount; ++n) {
            ObsValue v;
            if (!store.readelements(n) || !store.readvalue(n, v) || stopping(a)) return false;
            o.elements = a.store.storedelements;
            o.datum = v.datum;
            visit(o);
        }
        return !stopping(a);
    };
    bool nomemory = false;
    std::vector<std::string> lines = quillmarlines(in, options, source, &nomemory);
    if (nomemory) {
        std::string text = "Not enough available memory for constructing this Quillmar control and data file";
        std::string caption;
        showmessagebox(a, text, 0, caption, 0);
        // Returning here means that a shortage of memory leaves the file at `path` as it was.
        return;
    }
    colourline(a, "<");
    if (a.report.screenmode == 1) {
        for (std::string& line : lines) {
            screenline(a, line);
        }
        return;
    }
    replacefile(a, path, lines);
}

}  // namespace kelvor
