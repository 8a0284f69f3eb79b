/*
 * Turns the statistics of one facet's elements into the lines of a score file and writes them to
 * the output file or the report. scoresout gets the lines from scorelines, which walks the facet's
 * element range and joins the fields in the order scorecolumns sets, so headings and data stay
 * aligned. Numbers pass from scorevalue through scorefield, which picks their decimals. The fixed
 * form pads cells to set widths, while the separated form puts a separator between them. The model
 * arrays are not read-only here: asking for field 14 changes the stored displacement.
 */
#include "analysis/output/scorefile.h"

#include <algorithm>
#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/output/outputflags.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/excelcells.h"
#include "analysis/report/outputfields.h"
#include "analysis/report/speclines.h"
#include "analysis/report/table7lines.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// A label cell of the fixed form: the first w characters of the text in
// quote marks, then blanks to the cell's width, for headings and data alike.
std::string fixedlabel(const std::string& qm, const std::string& text, std::size_t w) {
    std::string t = qm + text.substr(0, std::min(w, text.size())) + qm;
    t.resize(2 * qm.size() + w, ' ');
    return t;
}

// Callers put n blanks before a text and keep the last n characters, which right-aligns it; a text
// of n characters or fewer comes back unchanged.
std::string rightpart(const std::string& text, std::size_t n) {
    return text.size() <= n ? text : text.substr(text.size() - n);
}

// A divisor of 0 counts as 1.
float ratio(float value, float count) { return value / (count != 0 ? count : 1.0f); }

// A negative width must become 0 here, since callers cast the result to std::size_t, where -1
// would turn into a huge cell width.
std::int32_t labelwidthof(const ModelArrays& m, std::int16_t facet) {
    return std::max<std::int32_t>(cell(m.labelwidth, facet), 0);
}

// One heading cell of the fixed form, with its leading blank.
std::string fixedheading(const Settings& s, const ModelArrays& m, std::int16_t facet, int field,
                         const std::string& name) {
    const std::string& qm = s.qm;
    if (field == 26) {
        const auto w = static_cast<std::size_t>(labelwidthof(m, facet));
        return " " + fixedlabel(qm, name, w);
    }
    // This cell is 11 characters wide with its leading blank, one more than the other numeric
    // headings; elementline adds a blank before field 27 to match.
    if (field == 27) return " " + rightpart(std::string(10, ' ') + qm + name + qm, 10);
    if (field == 28) return " " + qm + name + qm;
    // A quote mark longer than 4 leaves no room for the name: it is left out.
    const std::size_t room = qm.size() * 2 < 9 ? 9 - qm.size() * 2 : 0;
    // With a one-character quote mark room is 7, so Measure just fits and OutfitMS is cut to
    // OutfitM; the blanks in front right-align shorter names such as S.E. in 9 characters.
    return " " + rightpart(std::string(9, ' ') + qm + name.substr(0, std::min(room, name.size())) + qm, 9);
}

std::string headingline(const Settings& s, const ModelArrays& m, std::int16_t facet, const std::string& kind,
                        const std::string& sep) {
    const std::string& qm = s.qm;
    std::string line;
    for (int field : scorecolumns(s.scorefields)) {
        const std::string name = scoreheading(s, m, facet, field);
        if (fixedfields(sep)) {
            line += fixedheading(s, m, facet, field, name);
        } else {
            if (!line.empty()) line += sep;
            line += excelcell(kind, qm + name + qm);
        }
    }
    return line;
}

std::string elementline(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, const std::string& kind,
                        const std::string& sep) {
    const std::string& qm = s.qm;
    const bool fixed = fixedfields(sep);
    const auto w = static_cast<std::size_t>(labelwidthof(m, facet));
    std::string line;
    for (int field : scorecolumns(s.scorefields)) {
        // Number fields come back with their separator or padding already in the text, so only the
        // label fields below get theirs here.
        std::string text = scorefield(s, m, facet, e, field, fixed ? " " : sep);
        if (field == 26 || field == 28) {
            if (!fixed)
                line += excelcell(kind, qm + text + qm) + sep;
            else if (field == 26)
                line += " " + fixedlabel(qm, text, w);
            else
                line += " " + qm + text + qm;
        } else {
            if (fixed && field == 27) line += " ";
            line += text;
        }
    }
    // The last cell brought a separator too; it is cut so that the line has as many cells as the
    // heading.
    if (!fixed && !line.empty() && endswith(line, sep)) line.resize(line.size() - sep.size());
    return line;
}

}  // namespace

std::vector<int> scorecolumns(const std::string& scorefields) {
    std::vector<int> fields;
    // The element number moves to the front or keeps its place, never both: with flags 1, 5 and 25
    // set the order is 25, 1, 5, and with flag 29 set as well it is 1, 5, 25.
    const bool numberfirst = flagat(scorefields, 25) && !flagat(scorefields, 29);
    if (numberfirst) fields.push_back(25);
    for (int i = 1; i <= 28; ++i)
        if (flagat(scorefields, i) && !(i == 25 && numberfirst)) fields.push_back(i);
    return fields;
}

std::string scoreheading(const Settings& s, const ModelArrays& m, std::int16_t facet, int field) {
    switch (field) {
        case 1: return s.totalscore != 0 ? "T.Score" : "Score";
        case 2: return s.totalscore != 0 ? "T.Count" : "Count";
        case 3: return "Obs.Avge";
        case 4: return s.fairscore == "M" ? "FairMAvge" : "FairZAvge";
        case 11:
            return s.ptbiserial == PointCorrelation::exclude   ? "PtBis"
                   : s.ptbiserial == PointCorrelation::include ? "PtBisI"
                                                               : "PtMea";
        case 25: return std::to_string(facet);
        case 26: return cell(m.facetlabel, facet);
        default: break;
    }
    // Indexed by field number; the empty entries from 1 on belong to fields the switch has
    // answered and must stay, or the later names would move to the wrong fields.
    static const char* const names[] = {"",         "",          "",         "",         "",           "Measure",
                                        "S.E.",     "InfitMS",   "InfitZ",   "OutfitMS", "OutfitZ",    "",
                                        "PtMeExp",  "Discrim",   "Displace", "Status",   "Group",      "Weight",
                                        "Sign",     "InfChiSqu", "Infitdf",  "InfPr2s",  "OutfChiSqu", "Outfitdf",
                                        "OutfPr2s", "",          "",         "F-Number", "F-Label"};
    return field >= 1 && field <= 28 ? names[field] : "";
}

bool scorelisted(const Settings& s, const ModelArrays& m, std::int32_t e) {
    return cell(m.elemstats, e).tcount != 0 || s.omitunobserved == YesNo::no;
}

float scorevalue(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, int field) {
    // An index without a stored entry is worked out on default statistics, and the write in field
    // 14 then lands in this local copy.
    ElementStats outside;
    ElementStats* held = cellat(m.elemstats, e);
    ElementStats& st = held != nullptr ? *held : outside;
    const auto [score, count] = shownscore(s, st);
    // The sign is 1 when the facet's entry is -1, and -1 for every other value; field 14 is turned
    // by it and field 18 shows it.
    const float sign = cell(m.positive, facet) == -1 ? 1.0f : -1.0f;
    switch (field) {
        case 1: return score;
        case 2: return count;
        case 3: return ratio(score, count);
        case 4: return ratio(st.fairsum, st.count);
        case 5: return usermeasure(s, cell(m.elemmeasure, e));
        case 6: return userdispersion(s, st.se);
        case 7: return st.infit;
        case 8: return static_cast<float>(st.infitz);
        case 9: return st.outfit;
        case 10: return st.outfitz;
        case 11: return st.ptcorr;
        case 12: return st.ptcorrexp;
        case 13: return st.discrimination;
        case 14:
            // Held for good, so that later output shows the same value.
            st.displacement = std::clamp(st.displacement, -10.0f, 10.0f);
            // The limits apply in logits, before the change to user units and the facet's sign: a
            // stored 12 becomes 10 and is then converted.
            return userdifference(s, st.displacement) * sign;
        case 15: return cell(m.elemstatus, e);
        case 16: return cell(m.elemgroup, e);
        case 17: return st.weight;
        case 18: return sign;
        // A mean-square times its degrees of freedom gives back the chi-square: 1.2 with 20
        // degrees gives 24.
        case 19: return st.infitdf * st.infit;
        case 20: return st.infitdf;
        case 21: return kelvor::erf(static_cast<float>(st.infitz));
        case 22: return st.outfitdf * st.outfit;
        case 23: return st.outfitdf;
        case 24: return kelvor::erf(st.outfitz);
        case 27: return facet;
        default: return 0;
    }
}

std::string scorefield(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, int field,
                       const std::string& sep) {
    switch (field) {
        case 5:
        case 6:
        case 14: return realfield(scorevalue(s, m, facet, e, field), s.udecimals, sep);
        case 15: return intfield(cell(m.elemstatus, e), sep);
        case 16: return intfield(cell(m.elemgroup, e), sep);
        case 18: return intfield(static_cast<std::int16_t>(scorevalue(s, m, facet, e, field)), sep);
        case 21:
        case 24: return fourdecimalfield(scorevalue(s, m, facet, e, field), sep);
        case 25: return longfield(elementnumber(m, e), sep);
        // Labels go back bare, without quote marks or separator, which elementline adds.
        case 26: return cell(m.elemlabel, e);
        case 27: return intfield(facet, sep);
        case 28: return cell(m.facetlabel, facet);
        default: break;
    }
    if (field < 1 || field > 28) return {};
    return twodecimalfield(scorevalue(s, m, facet, e, field), sep);
}

std::vector<std::string> scorelines(const Settings& s, ModelArrays& m, std::int16_t facet, const std::string& kind,
                                    const std::string& separator) {
    const std::string sep = separator.empty() ? s.csvalues : separator;
    std::vector<std::string> lines;
    if (s.hlines == YesNo::yes || kind == "Rstat") {
        if (kind != "Rstat")
            lines.push_back(std::to_string(facet) + (fixedfields(sep) ? std::string(" ") : sep) +
                            excelcell(kind, s.qm + cell(m.facetlabel, facet) + s.qm));
        lines.push_back(headingline(s, m, facet, kind, sep));
    }
    // Both ends belong to the facet; a low index above the high one gives no element lines.
    for (std::int32_t e = cell(m.facetlow, facet); e <= cell(m.facethigh, facet); ++e) {
        if (!scorelisted(s, m, e)) continue;
        std::string line = elementline(s, m, facet, e, kind, sep);
        // A line is empty when no field is selected, and such lines are left out.
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void scoresout(const Settings& s, ModelArrays& m, const SpecFileOut& out, std::int16_t facet, const std::string& kind,
               const std::string& separator) {
    try {
        // The lines are all built before the first is written, so an error while building them
        // leaves no half-written facet.
        for (const std::string& line : scorelines(s, m, facet, kind, separator)) {
            out.line(line);
            if (out.report.stopping()) return;
        }
        if (!out.screenmode) out.files.close(out.n);
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("scoresout", facet, 0, x.what()));
    }
}

}  // namespace kelvor
