/*
 * Turns an element or a bias term into a table line and adds its values to the running summary
 * sets. elementrow gathers an element's numbers from the state arrays; addtosets and elementline
 * both read that row, so summary and printed line share their figures. biaselementline does both
 * jobs in one call for a bias term. The lines are made by a LineFill, which walks a picture set by
 * columnlayout, so the layout must be built before a line is filled.
 */
#include "analysis/report/table7lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/table7columns.h"
#include "analysis/state/arrays.h"
#include "analysis/state/interraterstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The line being filled into one picture; every step gives up once the run
// is stopping.
struct LineFill {
    const std::string& utf8encoded;
    const std::string& picture;
    std::string line;
    // Counts from 1 and marks the next unused character of the picture; rest subtracts 1 to index
    // the string.
    int position = 1;

    // Once a failure is noted, the field steps do nothing and return false, so a chain of tests
    // ends at the first field that fails.
    NotedFailures failures;

    LineFill(FailureSink& to, const std::string& utf8, const std::string& editword)
        : utf8encoded(utf8), picture(editword), failures(to) {}
    bool text(const std::string& value) {
        if (failures.failed) return false;
        edittext(failures, utf8encoded, line, picture, position, value);
        return !failures.failed;
    }
    bool single(float value) {
        if (failures.failed) return false;
        editsingle(failures, line, picture, position, value);
        return !failures.failed;
    }
    bool count(float value) {
        if (failures.failed) return false;
        editcount(failures, line, picture, position, value);
        return !failures.failed;
    }
    // Copies what follows the last filled field, such as the closing bar of a right-hand Table 13.
    // A position past the end adds nothing.
    void rest() {
        const auto from = static_cast<std::size_t>(position - 1);
        if (from < picture.size()) line += picture.substr(from);
    }
};

// The five values of the 13-column sets that every measured element brings
// (columns 0, 1 and 9 to 12).
void measurecolumns(StatSet& set, float measure, float se) {
    // For measure 2 and S.E. 0.5 the square is 0.25 and the weight 4, so columns 10 and 11 get 8
    // and 16. Column 12 keeps the true square, without the floor used for the weight.
    const double se2 = static_cast<double>(se) * se;
    // A zero S.E. must not put an infinity into the sums.
    const double inverse = 1.0 / (se2 < 1e-9 ? 1e-9 : se2);
    set.values[0] = measure;
    set.values[1] = se;
    set.values[9] = inverse;
    set.values[10] = measure * inverse;
    set.values[11] = static_cast<double>(measure) * measure * inverse;
    set.values[12] = se2;
}

}  // namespace

std::string statusword(std::int32_t status) {
    switch (std::abs(status)) {
        case 1: return "Anchored";
        case 2: return "Minimum";
        case 3: return "Maximum";
        case 4: return "Unmeasurable";
        case 5: return "One datum";
        default: return "Unknown";
    }
}

// Cuts toward zero at one decimal: 1.97 shows as 1.9 and -1.97 as -1.9. Rounding would show 2.0, a
// size the value has not reached.
float truncatezstd(float value) { return std::trunc(value * 10.0f) / 10.0f; }
double truncatezstd(double value) { return std::trunc(value * 10.0) / 10.0; }

ShownScore shownscore(const Settings& s, const ElementStats& st) {
    // Score and count switch together, so that a total is not divided by the estimation's count.
    if (s.totalscore != 0) return {st.tscore, st.tcount};
    return {st.score, st.count};
}

ElementRow elementrow(const Settings& s, const ModelArrays& m, const InterRaterStats& ir, const Table7Inputs& inputs,
                      std::int32_t e, std::int32_t facet, std::string celltext) {
    ElementRow row;
    row.element = e;
    row.facet = facet;
    row.cell = std::move(celltext);
    const ElementStats& st = row.stats = kelvor::cell(m.elemstats, e);
    row.status = kelvor::cell(m.elemstatus, e);
    row.group = kelvor::cell(m.elemgroup, e);
    row.measure = kelvor::cell(m.elemmeasure, e);
    // An anchored element without a count keeps the row's default kind, as does status -4;
    // elementline then uses the status picture for it.
    if (st.count != 0 && std::abs(row.status) == 1)
        row.kind = ElementKind::measured;
    else if (row.status == -2 || row.status == -3 || row.status == -5)
        row.kind = ElementKind::extreme;

    const ShownScore shown = shownscore(s, st);
    row.score = shown.score;
    row.count = shown.count;
    const float r = 1.0f / (st.count == 0 ? 1.0f : st.count);
    // The totals are divided; the estimation's score is multiplied by the
    // reciprocal the fair average also uses. The two can differ in the last
    // digit, so each keeps its own form.
    row.average = s.totalscore != 0 ? row.score / (row.count == 0 ? 1.0f : row.count) : row.score * r;
    // Uses the estimation's count even when total scores are shown.
    row.fair = st.fairsum * r;

    // By default the flag is a bar, so the column line runs on. An anchored element shows A
    // outside a group and the first code of its facet inside one. A grouped element with an
    // extreme score shows G, but only when that code is G.
    row.flag = kV;
    const std::string codes = kelvor::cell(m.facetcodes, facet);
    if (row.group <= 0 && row.status == 1)
        row.flag = "A";
    else if (row.group > 0 && row.status == 1)
        row.flag = codes.substr(0, 1);
    else if (row.group > 0 && !codes.empty() && codes[0] == 'G' && (row.status == -2 || row.status == -3))
        row.flag = "G";

    if (!s.interrater.empty() && s.interrater[0] >= 1 && s.interrater[0] == facet) {
        // The agreement arrays count from 0 within the facet: with a facetlow of 41, element 43
        // reads slot 2.
        const std::int32_t k = e - kelvor::cell(m.facetlow, facet);
        row.agreement = true;
        row.agreeobserved = kelvor::cell(ir.observedpercent, k);
        row.agreeexpected = kelvor::cell(ir.expectedpercent, k);
    }
    const std::string numbers = kelvor::cell(inputs.subsettexts, e);
    if (inputs.nsubsets > 1 && kelvor::cell(m.elemsubsetflag, e) == -1 && !numbers.empty())
        row.subsets = " in subset:" + numbers;
    return row;
}

// The sets take ever narrower groups: the score set elements with a count above 0, the measure set
// measured and extreme ones, estim the measured ones alone. An extreme element thus enters the
// measure sums but not the fit sums.
void addtosets(SummarySets& sums, const ElementRow& row) {
    const ElementStats& st = row.stats;
    if (st.count > 0) {
        sums.score.values = {row.score, row.count, st.ptcorr, row.average, row.fair};
        runningfivestats(sums.score);
    }
    if (row.kind == ElementKind::other) return;
    measurecolumns(sums.measure, row.measure, st.se);
    runningmeasurestats(sums.measure, sums.measuremse);
    if (row.kind != ElementKind::measured) return;
    // The value array is reused between calls. Columns 6 to 8 get no value below, so without this
    // they would carry over older ones, such as the t that biaselementline puts in column 8.
    for (int c = 2; c <= 8; ++c) sums.estim.values[c] = 0;
    measurecolumns(sums.estim, row.measure, st.se);
    sums.estim.values[2] = st.infit;
    sums.estim.values[3] = st.infitz;
    sums.estim.values[4] = st.outfit;
    sums.estim.values[5] = st.outfitz;
    runningmeasurestats(sums.estim, sums.estimmse);
}

void writeelementline(ReportSink& report, const Settings& s, const ModelArrays& m, const TableLayout& t,
                      const ElementRow& row) {
    std::string line;
    if (elementline(s, m, t, report, row, line)) report.line(line);
}

// The caller's line is replaced only after the last field has been filled, so a false result
// leaves it as it was.
bool elementline(const Settings& s, const ModelArrays& m, const TableLayout& t, FailureSink& failures,
                 const ElementRow& row, std::string& line) {
    try {
        const ElementStats& st = row.stats;

        std::string grouptext;
        if (t.commongroup == -1) {
            grouptext = std::string(6, ' ');
            if (row.group != 0) {
                const std::string padded = grouptext + numbertext(std::abs(row.group));
                // Keeps the last six characters: group 12 becomes four blanks and "12". A longer
                // number would lose its first digits.
                grouptext = padded.substr(padded.size() - 6);
            }
        }
        const std::string weighttext = t.showweight ? fixedsingle(st.weight, 6, 2) : "";
        const float sign = cell(m.positive, row.facet) == -1 ? 1.0f : -1.0f;
        const std::string measuretext = fixedsingle(usermeasure(s, row.measure), 6, s.udecimals);
        const std::string setext = fixedsingle(userdispersion(s, st.se), 5, s.udecimals);
        // Must agree with the choice of one or two correlation fields in table7groups; a mismatch
        // would shift the columns that follow.
        const bool expected = s.ptbiserial != PointCorrelation::none && s.ptbiserial != PointCorrelation::exclude &&
                              s.ptbiserial != PointCorrelation::include;
        const std::string pointbiserialtext =
            s.ptbiserial == PointCorrelation::none ? "" : fixedsingle(st.ptcorr, 5, 2);
        const std::string expectedbiserialtext = fixedsingle(st.ptcorrexp, 5, 2);
        const std::string agreeobs = row.agreement ? fixedsingle(row.agreeobserved, 5, 1) : "";
        const std::string agreeexp = row.agreement ? fixedsingle(row.agreeexpected, 5, 1) : "";
        // Left-hand tables show the element cell first, none at the end.
        const std::string leftcell = s.lefthand != 0 ? row.cell : "";
        const std::string rightcell = s.lefthand != 0 ? "" : row.cell;

        // The columns after the fit columns, the same on every picture.
        auto tail = [&](LineFill& fill) {
            // Empty texts are handed over too, because they use up the placeholders of absent
            // columns. Skipping one would move the rest of the line into the wrong fields.
            if (!fill.text(pointbiserialtext)) return false;
            if (expected && !fill.text(expectedbiserialtext)) return false;
            return fill.text(agreeobs) && fill.text(agreeexp) && fill.text(grouptext) && fill.text(weighttext) &&
                   fill.text(rightcell) && fill.text(row.subsets);
        };
        auto write = [&](LineFill& fill) {
            fill.rest();
            line = std::move(fill.line);
            return true;
        };

        if (row.kind == ElementKind::measured) {
            std::string displtext;
            if (t.showdispl) {
                // The clamp is the printed value's; the record keeps its own.
                const float d = std::clamp(st.displacement, -10.0f, 10.0f);
                displtext = fixedsingle(userdifference(s, d) * sign, 6, s.udecimals);
            }
            LineFill fill{failures, s.utf8encoded, t.linepicture};
            if (!fill.text(leftcell) || !fill.count(row.score) || !fill.count(row.count) || !fill.single(row.average) ||
                !fill.single(row.fair) || !fill.text(row.flag) || !fill.text(measuretext) || !fill.text(setext) ||
                !fill.single(st.infit) || !fill.single(static_cast<float>(truncatezstd(st.infitz))) ||
                !fill.single(st.outfit) || !fill.single(truncatezstd(st.outfitz)) ||
                !fill.text(fixedsingle(st.discrimination, 5, 2)) || !fill.text(displtext) || !tail(fill))
                return false;
            return write(fill);
        }

        const std::string word = statusword(row.status);
        if (row.kind == ElementKind::extreme) {
            LineFill fill{failures, s.utf8encoded, t.extremepicture};
            if (!fill.text(leftcell) || !fill.count(row.score) || !fill.count(row.count) || !fill.single(row.average) ||
                !fill.single(row.fair) || !fill.text(row.flag) || !fill.text(measuretext) || !fill.text(setext) ||
                !fill.text(word) || !tail(fill))
                return false;
            return write(fill);
        }

        LineFill fill{failures, s.utf8encoded, t.statuspicture};
        // The fair average and the S.E. are left out to match the picture. An anchored element
        // without a count still shows its measure; other statuses get six blanks.
        if (!fill.text(leftcell) || !fill.count(row.score) || !fill.count(row.count) || !fill.single(row.average) ||
            !fill.text(row.flag) || !fill.text(row.status == 1 ? measuretext : std::string(6, ' ')) ||
            !fill.text(word) || !tail(fill))
            return false;
        return write(fill);
    } catch (const std::exception& ex) {
        failures.internalerror(internalerrortext("elementline", 0, 0, ex.what()));
        return false;
    }
}

// Adds the term to the sums before deciding whether to print it, so the summary also covers terms
// below the listing limits. With listing set, the line is filled but not written. In left-hand
// tables the cell text is taken from the layout and cleared, so the caller must set it again
// before the next term.
void biaselementline(ReportSink& report, const Settings& s, TableState& tables, const BiasTermValues& term,
                     bool listing) {
    try {
        if (report.stopping()) return;
        TableLayout& t = tables.layout;
        SummarySets& sums = tables.sums;
        FailureSink& failures = report;
        const float r = 1.0f / (term.count == 0 ? 1.0f : term.count);
        // 12 observed against 9 expected over 6 responses gives 0.5.
        const float average = (term.observed - term.expected) * r;
        if (term.count > 0) {
            sums.score.values = {term.observed, term.count, term.expected, average, r};
            runningfivestats(sums.score);
        }
        std::string leftcell;
        if (s.lefthand != 0) {
            leftcell = t.celltext;
            t.celltext.clear();
        }

        if (term.count != 0) {
            const float measure = s.biasdirection * term.size;
            const float tvalue = s.biasdirection * term.t;
            // The columns differ from Table 7's: t goes into 8 and its square into 9. Clearing
            // first keeps values of an earlier term or table out of the rest.
            std::fill(sums.estim.values.begin(), sums.estim.values.end(), 0.0);
            sums.estim.values[0] = measure;
            sums.estim.values[1] = term.se;
            sums.estim.values[2] = term.infit;
            sums.estim.values[4] = term.outfit;
            sums.estim.values[8] = tvalue;
            sums.estim.values[9] = static_cast<double>(tvalue) * tvalue;
            runningmeasurestats(sums.estim, sums.estimmse);
            // Passing one limit is enough, a limit of 0 is off, and with both off the term is
            // listed regardless. With limits 0.5 for size and 2 for t, a size of 0.3 with t 2.4 is
            // listed, but 0.3 with t 1.0 is not. The size is compared in user units.
            const bool listed = (s.zscoresize != 0 && std::fabs(userdifference(s, measure)) >= s.zscoresize) ||
                                (s.zscoresize == 0 && s.zscoresig == 0) ||
                                (s.zscoresig != 0 && std::fabs(tvalue) >= s.zscoresig);
            if (!listed) return;
            // A single response would give 0; the floor of 1 also covers fractional counts below
            // 2.
            const float df = term.count - 1 < 1 ? 1.0f : term.count - 1;
            std::string probability = fixedsingle(term.probability, 6, 4);
            // The text is asked for six wide but its field holds five, so leading blanks must go
            // before they use up room.
            probability.erase(0, probability.find_first_not_of(' '));
            LineFill fill{failures, s.utf8encoded, t.linepicture};
            if (!fill.text(leftcell) || !fill.count(term.observed) || !fill.single(term.expected) ||
                !fill.count(term.count) || !fill.text(fixedsingle(average, 6, 2)) ||
                !fill.text(fixedsingle(userdifference(s, measure), 6, s.udecimals)))
                return;
            const std::int32_t status = std::abs(term.status);
            if (status == 2 || status == 3) {
                // The mark stands in the blank after the bias size.
                fill.line += status == 3 ? "<" : ">";
                // The mark replaces a blank of the picture, so the position steps over that blank.
                // Otherwise the blank would be copied as well and push the later columns one place
                // to the right.
                ++fill.position;
            }
            // The size, its S.E. and its t tell one story: the t takes the
            // sign of the size as printed, the S.E. is a size.
            if (!fill.text(fixedsingle(userdispersion(s, term.se), 5, s.udecimals)) ||
                !fill.text(fixedsingle(tvalue * userdirection(s), 6, 2)) || !fill.text(fixedsingle(df, 6, 0)) ||
                !fill.text(probability) || !fill.single(term.infit) || !fill.single(term.outfit) ||
                !fill.text(t.celltext))
                return;
            fill.rest();
            if (!listing) report.line(fill.line);
            return;
        }
        // A term without responses has added nothing to the sums and is not held to the listing
        // limits; its status word takes the place of the size and the columns after it.
        LineFill fill{failures, s.utf8encoded, t.statuspicture};
        if (!fill.text(leftcell) || !fill.count(term.observed) || !fill.single(term.expected) ||
            !fill.count(term.count) || !fill.text(statusword(term.status)) || !fill.text(t.celltext))
            return;
        fill.rest();
        if (!listing) report.line(fill.line);
    } catch (const std::exception& ex) {
        report.internalerror(internalerrortext("biaselementline", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
