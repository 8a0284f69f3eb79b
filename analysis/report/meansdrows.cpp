/*
 * Computes the mean and S.D. rows that close a table and renders them as text. meansdvalues picks
 * one of three builders by the layout and gets plain numbers in column order; columnformats
 * describes the same columns in the same order, and fillvalues walks both together while a Row
 * moves through the picture. The value lists, the formats and the picture's fields must therefore
 * change together. When a field is missing, the lines finished so far are returned.
 */
#include "analysis/report/meansdrows.h"

#include <cmath>

#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Also reads the value list of a finished row, so a list shorter than its formats shows zeros
// instead of reading past its end.
double column(std::span<const double> set, std::size_t i) { return i < set.size() ? set[i] : 0.0; }

// One row being filled into the summary picture, field by field.
class Row {
public:
    // Only references to the encoding and the picture are kept, so both must outlive the Row.
    Row(FailureSink& failures, const std::string& utf8encoded, const std::string& picture)
        : failures_(failures), utf8encoded_(utf8encoded), picture_(picture) {}

    // Each returns false once a field was missing.
    bool text(const std::string& value) {
        edittext(failures_, utf8encoded_, line_, picture_, position_, value);
        return !failures_.failed;
    }
    bool number(double value) {
        editdouble(failures_, line_, picture_, position_, value);
        return !failures_.failed;
    }
    // The argument's type alone selects single or double editing; fillvalues casts to float to get
    // here.
    bool number(float value) {
        editsingle(failures_, line_, picture_, position_, value);
        return !failures_.failed;
    }
    // The rest of the picture after the last value.
    std::string finished() {
        // position_ counts from 1, substr from 0. The check skips a picture that is already used
        // up, where substr could throw. The rest is appended to line_ itself, so this is to be
        // called once, after the last field.
        if (position_ >= 1 && static_cast<std::size_t>(position_ - 1) < picture_.size())
            line_ += picture_.substr(static_cast<std::size_t>(position_ - 1));
        return line_;
    }

private:
    // One per Row, so `failed` speaks for the fields of this row.
    NotedFailures failures_;
    const std::string& utf8encoded_;
    const std::string& picture_;
    std::string line_;
    int position_ = 1;
};

std::string meanlabel(double n, bool weighted, std::int32_t elementwidth) {
    const std::string count = wholeoronedecimal(n) + ")";
    std::string label = (weighted ? "Mean (Weighted: " : "Mean (Count: ") + count;
    // The short wording saves two characters for a count and five for a weight.
    if (static_cast<std::int64_t>(label.size()) > elementwidth)
        label = (weighted ? "Mean (Wtd: " : "Mean (Cnt: ") + count;
    return label;
}

std::string rowlabel(const MeanSdRow& row, const MeanSdLayout& layout) {
    switch (row.kind) {
        case MeanSdKind::mean: return meanlabel(row.count, row.weighted, layout.elementwidth);
        case MeanSdKind::population: return "S.D. (Population)";
        case MeanSdKind::sample: return "S.D. (Sample)";
    }
    return {};
}

struct Labels {
    std::string first, last;
};
// One of the two labels is empty, but the caller fills both fields, so the columns between them
// keep their places on either setting.
Labels placed(const Settings& s, const std::string& label) {
    if (s.lefthand != 0) return {label, ""};
    return {"", label};
}

// Single-precision products, as the element rows keep their sample S.D.s.
float by(float f, double v) { return static_cast<float>(f * v); }

std::vector<MeanSdRow> observationvalues(const MeanSdSets& s) {
    auto five = [](auto value) {
        std::vector<double> values;
        for (std::size_t i = 0; i <= 4; ++i) values.push_back(value(i));
        return values;
    };
    std::vector<MeanSdRow> rows;
    rows.push_back({MeanSdKind::mean, s.respweight, s.respweighted, false,
                    five([&](std::size_t i) { return column(s.respmean, i); })});
    rows.push_back({MeanSdKind::population, 0, false, false, five([&](std::size_t i) { return column(s.respsd, i); })});
    // With a total weight of 1 or less there is no sample S.D., and the row is left out.
    if (s.respweight > 1) {
        // The factor is widened to double, so these products are double, unlike those made by
        // `by`. For a weight of 5 it is about 1.118, and a population S.D. of 2 becomes about
        // 2.236.
        const double f = samplefactor(s.respweight);
        rows.push_back(
            {MeanSdKind::sample, 0, false, false, five([&](std::size_t i) { return f * column(s.respsd, i); })});
    }
    return rows;
}

std::vector<MeanSdRow> biasvalues(const Settings& st, const MeanSdSets& s) {
    // The mean size and t turn with a reversed user scale (a t takes the sign
    // of its size as printed); S.E.s and S.D.s are sizes.
    const double t = userdirection(st);
    std::vector<MeanSdRow> rows;
    // Score column 2 goes before column 1 because the table shows the expected score ahead of the
    // count. The label's count is that of the score set, though size, S.E., t and fit come from
    // the estimable-term set, which has its own count.
    rows.push_back({MeanSdKind::mean,
                    s.scorecount,
                    false,
                    false,
                    {column(s.scoremean, 0), column(s.scoremean, 2), column(s.scoremean, 1), column(s.scoremean, 3),
                     userdifference(st, column(s.estimmean, 0)), userdispersion(st, column(s.estimmean, 1)),
                     t * column(s.estimmean, 8), column(s.estimmean, 2), column(s.estimmean, 4)}});
    rows.push_back({MeanSdKind::population,
                    0,
                    false,
                    false,
                    {column(s.scoresd, 0), column(s.scoresd, 2), column(s.scoresd, 1), column(s.scoresd, 3),
                     userdispersion(st, column(s.estimsd, 0)), userdispersion(st, column(s.estimsd, 1)),
                     column(s.estimsd, 8), column(s.estimsd, 2), column(s.estimsd, 4)}});
    // One set with more than one entry is enough for the row. A set with a count of 1 or less then
    // has factor 0, and its columns show 0.
    if (!(s.estimcount > 1 || s.scorecount > 1)) return rows;
    const float f1 = samplefactor(s.estimcount);
    const float f2 = samplefactor(s.scorecount);
    rows.push_back({MeanSdKind::sample,
                    0,
                    false,
                    true,
                    {by(f2, column(s.scoresd, 0)), by(f2, column(s.scoresd, 2)), by(f2, column(s.scoresd, 1)),
                     by(f2, column(s.scoresd, 3)), userdispersion(st, by(f1, column(s.estimsd, 0))),
                     userdispersion(st, by(f1, column(s.estimsd, 1))), by(f1, column(s.estimsd, 8)),
                     by(f1, column(s.estimsd, 2)), by(f1, column(s.estimsd, 4))}});
    return rows;
}

std::vector<MeanSdRow> elementvalues(const Settings& st, const MeanSdSets& s) {
    const bool correlation = st.ptbiserial != PointCorrelation::none;
    std::vector<MeanSdRow> rows;
    // The mean measure is converted as a position on the user scale, while its S.E. and the S.D.s
    // below are converted as spreads.
    rows.push_back({MeanSdKind::mean,
                    s.scorecount,
                    false,
                    false,
                    {column(s.scoremean, 0), column(s.scoremean, 1), column(s.scoremean, 3), column(s.scoremean, 4),
                     usermeasure(st, column(s.measuremean, 0)), userdispersion(st, column(s.measuremean, 1)),
                     column(s.estimmean, 2), column(s.estimmean, 3), column(s.estimmean, 4), column(s.estimmean, 5)}});
    // The correlation is score column 2 but is shown last. It has to be added before the next row
    // is pushed, since back() means the newest row; columnformats adds its format under the same
    // condition.
    if (correlation) rows.back().values.push_back(column(s.scoremean, 2));
    rows.push_back({MeanSdKind::population,
                    0,
                    false,
                    false,
                    {column(s.scoresd, 0), column(s.scoresd, 1), column(s.scoresd, 3), column(s.scoresd, 4),
                     userdispersion(st, column(s.measuresd, 0)), userdispersion(st, column(s.measuresd, 1)),
                     column(s.estimsd, 2), column(s.estimsd, 3), column(s.estimsd, 4), column(s.estimsd, 5)}});
    if (correlation) rows.back().values.push_back(column(s.scoresd, 2));
    if (!(s.estimcount > 1 || s.scorecount > 1 || s.measurecount > 1)) return rows;
    // Each set has its own factor: f1 for the fit columns, f2 for scores and correlation, f3 for
    // measure and S.E. With 4 scores and 1 estimable element, f2 is about 1.155 and f1 is 0.
    const float f1 = samplefactor(s.estimcount);
    const float f2 = samplefactor(s.scorecount);
    const float f3 = samplefactor(s.measurecount);
    rows.push_back({MeanSdKind::sample,
                    0,
                    false,
                    true,
                    {by(f2, column(s.scoresd, 0)), by(f2, column(s.scoresd, 1)), by(f2, column(s.scoresd, 3)),
                     by(f2, column(s.scoresd, 4)), userdispersion(st, by(f3, column(s.measuresd, 0))),
                     userdispersion(st, by(f3, column(s.measuresd, 1))), by(f1, column(s.estimsd, 2)),
                     by(f1, column(s.estimsd, 3)), by(f1, column(s.estimsd, 4)), by(f1, column(s.estimsd, 5))}});
    if (correlation) rows.back().values.push_back(by(f2, column(s.scoresd, 2)));
    return rows;
}

// How a value goes into the picture: a `width` of 0 takes the picture's own
// field, any other width a fixed-width text with `decimals` decimals.
struct ColumnFormat {
    int width = 0, decimals = 0;
};

// Entry i belongs to value i of the rows from meansdvalues, and the number of entries decides how
// many values are filled. Size or measure and their S.E. follow the user's decimals.
std::vector<ColumnFormat> columnformats(const Settings& st, const MeanSdLayout& layout) {
    const int d = st.udecimals;
    if (!layout.elementsummary) return std::vector<ColumnFormat>(5, {5, 2});
    if (layout.biasmode) return {{}, {}, {}, {6, 2}, {6, d}, {5, d}, {6, 2}, {}, {}};
    std::vector<ColumnFormat> formats = {{}, {}, {}, {}, {6, d}, {5, d}, {}, {}, {}, {}};
    if (st.ptbiserial != PointCorrelation::none) formats.push_back({5, 2});
    return formats;
}

bool fillvalues(Row& row, const MeanSdRow& values, const std::vector<ColumnFormat>& formats) {
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const double v = column(values.values, i);
        const ColumnFormat& f = formats[i];
        // A fixed-width value goes in as ready text, and `single` then plays no part; it matters
        // only where the picture's own field does the formatting.
        const bool filled = f.width > 0     ? row.text(fixeddouble(v, f.width, f.decimals))
                            : values.single ? row.number(static_cast<float>(v))
                                            : row.number(v);
        if (!filled) return false;
    }
    return true;
}

}  // namespace

// Turns a population S.D. into a sample S.D.; for n = 10 the factor is about 1.054. The test is
// written as a negation so that a NaN count also gives 0, and n = 1 never reaches the division.
float samplefactor(double n) {
    if (!(n > 1)) return 0.0f;
    return static_cast<float>(std::sqrt(n / (n - 1)));
}

std::vector<MeanSdRow> meansdvalues(const Settings& settings, const MeanSdSets& sets, const MeanSdLayout& layout) {
    // This test comes first because biasmode counts only together with element rows.
    if (!layout.elementsummary) return observationvalues(sets);
    if (layout.biasmode) return biasvalues(settings, sets);
    return elementvalues(settings, sets);
}

std::vector<std::string> meansdlines(const Settings& st, FailureSink& failures, const MeanSdSets& sets,
                                     const MeanSdLayout& layout, std::int16_t facet, std::int16_t group) {
    std::vector<std::string> lines;
    const std::vector<MeanSdRow> rows = meansdvalues(st, sets, layout);
    const std::vector<ColumnFormat> formats = columnformats(st, layout);

    // Element rows (Table 7) end in the blank expected correlation with
    // Pt-biserial=M, the two agreement columns and the group.
    const bool elementrows = layout.elementsummary && !layout.biasmode;
    const bool correlation = st.ptbiserial != PointCorrelation::none;
    const bool measure = st.ptbiserial == PointCorrelation::measure;
    // The emptiness test must precede the reads of entry 0. The last test keeps a facet of 0 from
    // matching an entry of 0.
    const bool rater = !st.interrater.empty() && st.interrater[0] == facet && st.interrater[0] >= 1;
    const std::string agreement = rater ? "     " : "";
    std::string grouptext = "      ";
    if (group != 0) {
        // Padding in front and cutting to the last six characters aligns the number right: group
        // 12 becomes four blanks and "12".
        const std::string t = "      " + numbertext(group);
        grouptext = t.substr(t.size() - 6);
    }
    // Fills the fields between the last value and the closing label, in picture order, and stops
    // at the first one missing. Where a correlation is shown, fillvalues has already filled it, so
    // its blank is skipped.
    auto tail = [&](Row& row) {
        if (!correlation && !row.text("")) return false;
        if (measure && !row.text(" ")) return false;
        return row.text(agreement) && row.text(agreement);
    };

    for (const MeanSdRow& values : rows) {
        const Labels l = placed(st, rowlabel(values, layout));
        // A new Row for each line starts again at the beginning of the picture.
        Row row(failures, st.utf8encoded, layout.summarypicture);
        if (!row.text(l.first) || !fillvalues(row, values, formats)) return lines;
        if (elementrows && !tail(row)) return lines;
        if (!row.text(l.last)) return lines;
        std::string line = row.finished();
        // The group's place comes through as literal picture text and is replaced only once the
        // line is complete. Its six characters match the length of grouptext, so nothing after it
        // shifts.
        const std::size_t at = elementrows ? line.find("g^^^^s") : std::string::npos;
        if (at != std::string::npos) {
            line.replace(at, 6, grouptext);
            line += grouplabel(st.glabel, facet, group);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kelvor
