#include "analysis/report/meansdrows.h"

#include <cmath>

#include "analysis/core/analysis.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportlines.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

double column(std::span<const double> set, std::size_t i) { return i < set.size() ? set[i] : 0.0; }

// One row being filled into the summary picture, field by field.
class Row {
public:
    Row(Analysis& a, const std::string& picture) : a_(a), picture_(picture) {}

    // Each returns false once the run is stopping.
    bool text(const std::string& value) {
        edittext(a_, line_, picture_, position_, value);
        return a_.run.runstate != 2;
    }
    bool number(double value) {
        editdouble(a_, line_, picture_, position_, value);
        return a_.run.runstate != 2;
    }
    bool number(float value) {
        editsingle(a_, line_, picture_, position_, value);
        return a_.run.runstate != 2;
    }
    // The rest of the picture after the last value.
    std::string finished() {
        if (position_ >= 1 && static_cast<std::size_t>(position_ - 1) < picture_.size())
            line_ += picture_.substr(static_cast<std::size_t>(position_ - 1));
        return line_;
    }

private:
    Analysis& a_;
    const std::string& picture_;
    std::string line_;
    int position_ = 1;
};

std::string meanlabel(double n, bool weighted, std::int32_t elementwidth) {
    const std::string count = wholeoronedecimal(n) + ")";
    std::string label = (weighted ? "Mean (Weighted: " : "Mean (Count: ") + count;
    if (static_cast<std::int64_t>(label.size()) > elementwidth)
        label = (weighted ? "Mean (Wtd: " : "Mean (Cnt: ") + count;
    return label;
}

struct Labels {
    std::string first, last;
};
Labels placed(const Analysis& a, const std::string& label) {
    if (a.settings.lefthand != 0) return {label, ""};
    return {"", label};
}

void observationrows(Analysis& a, const MeanSdSets& s, const MeanSdLayout& layout) {
    const std::string mean = meanlabel(s.respweight, s.respweighted, layout.elementwidth);
    auto write = [&](const std::string& label, auto value) {
        const Labels l = placed(a, label);
        Row row(a, layout.summarypicture);
        if (!row.text(l.first)) return false;
        for (std::size_t i = 0; i <= 4; ++i)
            if (!row.text(fixeddouble(value(i), 5, 2))) return false;
        if (!row.text(l.last)) return false;
        reportline(a, row.finished());
        return a.run.runstate != 2;
    };
    if (!write(mean, [&](std::size_t i) { return column(s.respmean, i); })) return;
    if (!write("S.D. (Population)", [&](std::size_t i) { return column(s.respsd, i); })) return;
    if (s.respweight > 1) {
        const double f = samplefactor(s.respweight);
        write("S.D. (Sample)", [&](std::size_t i) { return f * column(s.respsd, i); });
    }
}

void biasrows(Analysis& a, const MeanSdSets& s, const MeanSdLayout& layout) {
    const Settings& st = a.settings;
    const int d = st.udecimals;
    const double u = st.uscale;
    auto write = [&](const std::string& label, auto fill) {
        const Labels l = placed(a, label);
        Row row(a, layout.summarypicture);
        if (!row.text(l.first) || !fill(row) || !row.text(l.last)) return false;
        reportline(a, row.finished());
        return a.run.runstate != 2;
    };
    auto plain = [&](std::span<const double> score, std::span<const double> estim) {
        return [&, score, estim](Row& row) {
            return row.number(column(score, 0)) && row.number(column(score, 2)) &&
                   row.number(column(score, 1)) && row.text(fixeddouble(column(score, 3), 6, 2)) &&
                   row.text(fixeddouble(u * column(estim, 0), 6, d)) &&
                   row.text(fixeddouble(u * column(estim, 1), 5, d)) &&
                   row.text(fixeddouble(column(estim, 8), 6, 2)) && row.number(column(estim, 2)) &&
                   row.number(column(estim, 4));
        };
    };
    if (!write(meanlabel(s.scorecount, false, layout.elementwidth), plain(s.scoremean, s.estimmean))) return;
    if (!write("S.D. (Population)", plain(s.scoresd, s.estimsd))) return;
    if (!(s.estimcount > 1 || s.scorecount > 1)) return;
    const float f1 = samplefactor(s.estimcount);
    const float f2 = samplefactor(s.scorecount);
    // Single-precision products, as the element rows keep them.
    auto by = [](float f, double v) { return static_cast<float>(f * v); };
    write("S.D. (Sample)", [&](Row& row) {
        const float uf = st.uscale;
        return row.number(by(f2, column(s.scoresd, 0))) && row.number(by(f2, column(s.scoresd, 2))) &&
               row.number(by(f2, column(s.scoresd, 1))) &&
               row.text(fixedsingle(by(f2, column(s.scoresd, 3)), 6, 2)) &&
               row.text(fixedsingle(by(f1, column(s.estimsd, 0)) * uf, 6, d)) &&
               row.text(fixedsingle(by(f1, column(s.estimsd, 1)) * uf, 5, d)) &&
               row.text(fixedsingle(by(f1, column(s.estimsd, 8)), 6, 2)) &&
               row.number(by(f1, column(s.estimsd, 2))) && row.number(by(f1, column(s.estimsd, 4)));
    });
}

void elementrows(Analysis& a, const MeanSdSets& s, const MeanSdLayout& layout, std::int16_t facet,
                 std::int16_t group) {
    const Settings& st = a.settings;
    const int d = st.udecimals;
    const double u = st.uscale;
    const bool measure = st.ptbiserial == "M";
    const bool correlation = st.ptbiserial != "N";
    const float f1 = samplefactor(s.estimcount);
    const float f2 = samplefactor(s.scorecount);
    const float f3 = samplefactor(s.measurecount);
    auto by = [](float f, double v) { return static_cast<float>(f * v); };

    std::string pm, ps, px;
    if (correlation) {
        pm = fixeddouble(column(s.scoremean, 2), 5, 2);
        ps = fixeddouble(column(s.scoresd, 2), 5, 2);
        px = fixedsingle(by(f2, column(s.scoresd, 2)), 5, 2);
    }
    const bool rater = !st.interrater.empty() && st.interrater[0] == facet && st.interrater[0] >= 1;
    const std::string agreement = rater ? "     " : "";
    std::string grouptext = "      ";
    if (group != 0) {
        const std::string t = "      " + numbertext(group);
        grouptext = t.substr(t.size() - 6);
    }

    // The columns after the fit statistics: correlation, its blank expected
    // column with Pt-biserial=M, and the two agreement columns.
    auto tail = [&](Row& row, const std::string& corr) {
        if (!row.text(corr)) return false;
        if (measure && !row.text(" ")) return false;
        return row.text(agreement) && row.text(agreement);
    };
    auto write = [&](const std::string& label, auto fill) {
        const Labels l = placed(a, label);
        Row row(a, layout.summarypicture);
        if (!row.text(l.first) || !fill(row) || !row.text(l.last)) return false;
        std::string line = row.finished();
        const std::size_t at = line.find("g^^^^s");
        if (at != std::string::npos) {
            line.replace(at, 6, grouptext);
            line += grouplabel(st.glabel, facet, group);
        }
        reportline(a, line);
        return a.run.runstate != 2;
    };

    const bool meanwritten = write(meanlabel(s.scorecount, false, layout.elementwidth), [&](Row& row) {
        return row.number(column(s.scoremean, 0)) && row.number(column(s.scoremean, 1)) &&
               row.number(column(s.scoremean, 3)) && row.number(column(s.scoremean, 4)) &&
               row.text(fixeddouble(u * column(s.measuremean, 0) + st.umean, 6, d)) &&
               row.text(fixeddouble(u * column(s.measuremean, 1), 5, d)) &&
               row.number(column(s.estimmean, 2)) && row.number(column(s.estimmean, 3)) &&
               row.number(column(s.estimmean, 4)) && row.number(column(s.estimmean, 5)) && tail(row, pm);
    });
    if (!meanwritten) return;
    const bool sdwritten = write("S.D. (Population)", [&](Row& row) {
        return row.number(column(s.scoresd, 0)) && row.number(column(s.scoresd, 1)) &&
               row.number(column(s.scoresd, 3)) && row.number(column(s.scoresd, 4)) &&
               row.text(fixeddouble(u * column(s.measuresd, 0), 6, d)) &&
               row.text(fixeddouble(u * column(s.measuresd, 1), 5, d)) &&
               row.number(column(s.estimsd, 2)) && row.number(column(s.estimsd, 3)) &&
               row.number(column(s.estimsd, 4)) && row.number(column(s.estimsd, 5)) && tail(row, ps);
    });
    if (!sdwritten) return;
    if (!(s.estimcount > 1 || s.scorecount > 1 || s.measurecount > 1)) return;
    write("S.D. (Sample)", [&](Row& row) {
        const float uf = st.uscale;
        return row.number(by(f2, column(s.scoresd, 0))) && row.number(by(f2, column(s.scoresd, 1))) &&
               row.number(by(f2, column(s.scoresd, 3))) && row.number(by(f2, column(s.scoresd, 4))) &&
               row.text(fixedsingle(by(f3, column(s.measuresd, 0)) * uf, 6, d)) &&
               row.text(fixedsingle(by(f3, column(s.measuresd, 1)) * uf, 5, d)) &&
               row.number(by(f1, column(s.estimsd, 2))) && row.number(by(f1, column(s.estimsd, 3))) &&
               row.number(by(f1, column(s.estimsd, 4))) && row.number(by(f1, column(s.estimsd, 5))) &&
               tail(row, px);
    });
}

}  // namespace

float samplefactor(double n) {
    if (!(n > 1)) return 0.0f;
    return static_cast<float>(std::sqrt(n / (n - 1)));
}

void meansdrows(Analysis& a, const MeanSdSets& sets, const MeanSdLayout& layout, std::int16_t facet,
                std::int16_t group) {
    if (!layout.elementsummary) observationrows(a, sets, layout);
    else if (layout.biasmode) biasrows(a, sets, layout);
    else elementrows(a, sets, layout, facet, group);
}

}  // namespace kelvor
