/*
 * Turns the settings, model arrays and run state into text lines, without writing them anywhere or
 * changing its inputs. speclistinglines owns the result and hands appenders on its three vectors
 * to the section builders, so the order of the calls is the order of the lines. The split into
 * three parts leaves room for the blocks that the writer puts between them. The Dvalues and Glabel
 * values are packed texts with control characters as marks, and each has its own function that
 * unpacks it into one line or a block.
 */
#include "analysis/report/speclisting.h"

#include "analysis/report/numbertexts.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The keyword text followed by the items, each ending in ",", less the last
// comma; with no items, the keyword text without its trailing blank (never
// its "=", so that the line still reads as a specification).
std::string itemline(const std::string& keyword, const std::string& items) {
    std::string line = keyword + items;
    // Just one character goes: items "1,2Z," end as "1,2Z", and without items a keyword ending in
    // "= " loses its blank. A keyword ending in "=" stays whole.
    if (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
    return line;
}

std::string yesno(bool yes) { return yes ? "Yes" : "No"; }

// The entries of a value whose entries end with `mark`.
std::vector<std::string> entries(const std::string& value, char mark) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // A last entry without its mark still counts: with ";" as the mark, "a;b" and "a;b;" both give
    // a and b. An empty value gives no entries, and a mark with nothing before it gives an empty
    // one.
    while (start < value.size()) {
        std::size_t end = value.find(mark, start);
        if (end == std::string::npos) end = value.size();
        list.push_back(value.substr(start, end - start));
        // After an unmarked last entry this is size + 1, which ends the loop as well.
        start = end + 1;
    }
    return list;
}

// The listing's lines as they are built.
struct Lines {
    // A reference, so a builder appends straight into one part of the SpecListing, which must
    // outlive this object.
    std::vector<std::string>& texts;
    void line(const std::string& text) { texts.push_back(text); }
    void lines(const std::vector<std::string>& more) { texts.insert(texts.end(), more.begin(), more.end()); }
};

// Adds the settings from the anchor file to the entry order. The Entry order line has to stay
// last, because the writer puts the Esubtotals= block right after this part.
void lines5to20(const Settings& s, const ModelArrays& m, const SpecState& sp, const RunControl& run, Lines& out) {
    out.line("Anchor output file = " + sp.anchorfile);
    out.line("Arrangement by Number/Alpha/Measure/Fit/PBS (Asc./Desc.) = " + s.arrange);
    out.line("ASCII output table display format = " + lettertext(s.ascii));
    // Any code other than 0 and 1 is listed as All.
    out.line(std::string("Barcharts output = ") + (s.barchart == 0 ? "No" : s.barchart == 1 ? "Yes" : "All"));
    out.line(std::string("Batch processing = ") + (run.batch ? "Y" : "N"));
    out.line("Beep sound = " + yesno(!s.beep.empty()));
    // Omit is the starting text, so a direction other than -1 and 1 is listed as omit.
    std::string bias = "omit ; suppress bias estimation";
    if (s.biasdirection == -1) bias = "minus ; difficulty, severity: lower score = positive logit";
    if (s.biasdirection == 1) bias = "plus ; ability, leniency, easiness: higher score = positive logit";
    out.line("Bias (direction: difficulty/ability/omit) = " + bias);
    out.line("Box show around Tables = " + lettertext(s.boxshow));

    std::string items;
    // Facets count from 1. Code 0 lists the number, code 1 the number with a Z, and any other code
    // leaves the facet out: codes 0, 1, -1 list 1 and 2Z.
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        const std::int16_t code = cell(m.noncenter, f);
        if (code == 0) items += numbertext(f) + ",";
        if (code == 1) items += numbertext(f) + "Z,";
    }
    out.line(itemline("Center elements in facet = ", items));
    out.line("Convergence (criteria to end iteration: score residual + change + category residual + change) = " +
             numbertext(s.convergescore) + "," + numbertext(s.convergelogit) + "," +
             numbertext(s.convergecategoryscore) + "," + numbertext(s.convergecategorylogit));
    out.line("CSV output format = " + separatorname(s.csvalues));
    if (sp.datainspec != 0) {
        // A comment, so that reading the file back looks for no data file.
        const std::string where = sp.specfile.empty() ? "(in specification file)" : "(" + sp.specfile + ")";
        out.line("; Data file name = " + where);
    } else {
        out.line("Data file name = " + sp.datafiles);
    }
    out.line("Delements element identifiers in data = " + s.delements);
    out.lines(dvaluesblock(s.dvalues));
    items.clear();
    // One item per data position, in position order: the index is the position and the value read
    // is the facet.
    for (std::int32_t p = 1; p <= m.datafacets; ++p) items += numbertext(cell(m.positionfacet, p)) + ",";
    out.line(itemline("Entry order of facets in data = ", items));
}

void lines21to40(const Settings& s, const ModelArrays& m, const SpecState& sp, const RunControl& run, Lines& out) {
    out.line(s.fairscore == "M" ? "Fair-average score based on = Mean ; average measure of elements in facet"
                                : "Fair-average score based on = Zero ; local origin of the measures of the "
                                  "elements in the facet");
    out.lines(glabelblock(s.glabel));
    out.line("Graph plotting output file name = " + sp.graphfile);
    out.line("Hardware maximum exponent =" + numbertext(s.hardware));
    out.line("Heading lines in output data files = " + yesno(s.hlines == YesNo::yes));
    // Entry 0 is the facet the coefficients are for; later entries are the matching facets, and
    // the note is added when there is at least one.
    std::string raters = numbertext(cell(s.interrater, 0));
    for (std::size_t j = 1; j < s.interrater.size(); ++j) raters += "," + numbertext(s.interrater[j]);
    if (s.interrater.size() > 1) raters += " ; matching facets";
    out.line("Inter-rater agreement coefficients reported for facet =" + raters);
    // Zero and negative limits are both listed as 0, with the note that there is no limit.
    out.line("Iterations (maximum before reporting) = " +
             (s.iterations > 0 ? numbertext(s.iterations) : std::string(" 0 ; unlimited")));
    out.line("Juxtapose (column headings after every this many lines) =" +
             (s.juxtapose > 0 ? numbertext(s.juxtapose) : std::string(" 0 ; only at top of table")));
    out.line("Keep as Null element in facet =" + numbertext(s.keepzero));
    out.line("Left-hand placement of element labels in Table 7 = " + yesno(s.lefthand != 0));
    out.line("Missing data codes = " + s.missing);

    std::string negative, noncentered, positive;
    bool centredz = false;
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        const std::int16_t orientation = cell(m.positive, f);
        // The two tests overlap: -1 puts a facet in the positive list alone, 0 in the negative
        // list alone, and any other value in both.
        if (orientation != -1) negative += numbertext(f) + ",";
        if (orientation != 0) positive += numbertext(f) + ",";
        const std::int16_t code = cell(m.noncenter, f);
        // Code -1 makes a facet non-centered. A single facet with code 1 is enough to drop the
        // whole Non-center line further down.
        if (code == -1) noncentered += numbertext(f) + ",";
        if (code == 1) centredz = true;
    }
    out.line(itemline("Negatively-oriented facets = ", negative));
    // The step size is read from the run control, not from the settings; 0 selects curve-fitting
    // instead of a step.
    out.line("Newton-Raphson step size =" +
             (run.newton != 0 ? numbertext(run.newton) : std::string(" 0 ; use iterative curve-fitting")));
    // With a "Z" facet the Center line says everything about centring.
    if (!centredz) out.line(itemline("Non-center (float) elements in facets = ", noncentered));
    out.line("Omit unobserved elements = " + lettertext(s.omitunobserved));
    out.line("Output report and table file = " + sp.outputfile);
    // This keyword has no blank after "=", so itemline takes nothing off when no facet is
    // positive.
    out.line(itemline("Positively-oriented facets =", positive));
    // No is what remains for a code that matches none of the three tests.
    std::string pointbiserial = "No";
    if (s.ptbiserial == PointCorrelation::exclude) pointbiserial = "Yes";
    if (s.ptbiserial == PointCorrelation::include) pointbiserial = "Include";
    if (s.ptbiserial == PointCorrelation::measure) pointbiserial = "Measure";
    out.line("Pt-biserial = " + pointbiserial);
    out.line("QM quote marks around labels = " + quotename(s.qm));
    out.line("Query to monitor matching of data to models = " + yesno(s.query != 0));
}

// Adds the rest of the lower part, from the residual file to Zscore. It needs no model arrays and
// no run control, just the settings and the file names.
void lines41to61(const Settings& s, const SpecState& sp, Lines& out) {
    out.line("Residual/Response output file = " + sp.residualfile);
    out.line(std::string("Reversed sum = ") + (s.reversedsum != 0 ? "Y" : "N"));
    out.line("Score output files name = " + sp.scorefile);
    out.line("Simulated data output file = " + sp.simulatedfile);
    out.line(s.standarderror != 0 ? "Standard error is Model/Real) = Real ; enlarged by mean square infit"
                                  : "Standard error is Model/Real) = Model ; assumes data fits the model");
    // Mode 1 reads as Yes, 2 as Report and any other as No.
    out.line(std::string("Subset detection = ") + (s.subsetmode == 1 ? "Yes" : s.subsetmode == 2 ? "Report" : "No"));
    out.line("T3onscreen show only one line on screen iteration report = " + lettertext(s.t3onscreen));
    out.line("T4MAX maximum number of unexpected observations reported in Table 4 =" + numbertext(s.t4max));
    out.line("T7LGS show Table 7 list-groups-summary = " + s.t7lgs);
    out.line("T8NBC show Table 8 numbers-barcharts-curves = " + s.t8nbc);
    out.line("Tables are displayed after main analysis = " + s.tables);
    out.line(s.totalscore != 0 ? "Totalscore for elements = Yes ; includes observations in extreme scores"
                               : "Totalscore for elements = No ; excludes observations in extreme scores");
    out.line(umeanline(s.umean, s.uscale, s.udecimals));
    out.line("Unexpected observations reported in Table 4 if standardized residuals not less than) =" +
             numbertext(s.unexpected));
    out.line("Usort sort order of unexpected responses = " + s.usort);
    out.line("Vertical ruler columns in Table 6 = " + s.vertical);
    out.line("Whexact exact Wilson-Hilferty fit standardization = " + lettertext(s.whexact));
    out.line("Write iteration details in results output file = " + yesno(s.writeiteration != 0));
    out.line("Xtreme scores adjusted by =" + numbertext(s.xtreme) + "," + numbertext(s.xtremebias) +
             "  ; during main estimation, during bias estimation");
    out.line("Yardstick: dimensions in Table 6 rulers = " + s.yardstick + " ; columns, lines, low, high, extreme");
    out.line("Zscore minimum for reported bias terms not less than = " + plainnumber(s.zscoresize) + "," +
             numbertext(s.zscoresig) + " ; bias size, t-score");
}

}  // namespace

std::string umeanline(float umean, float uscale, std::int16_t udecimals) {
    return "Umean (user mean - scale - decimal places)= " + numbertext(umean) + "," + numbertext(uscale) + "," +
           numbertext(udecimals) + " ; Umean, Uscale, Udecimals";
}

SpecListing speclistinglines(const Settings& s, const ModelArrays& m, const SpecState& spec, const RunControl& run) {
    SpecListing listing;
    // The appenders point into the local listing, so it is complete once the calls below have run.
    // lines21to40 must come before lines41to61, as both add to lower.
    Lines head{listing.head}, upper{listing.upper}, lower{listing.lower};
    head.line("; Specifications for " + spec.specfile);
    head.line("Title for each results table = " + s.title);
    // Both counts are given even when they are equal, the label facets first.
    upper.line("Facets in data =" + numbertext(m.nfacets) + "," + numbertext(m.datafacets) +
               " ; label facets, data facets");
    lines5to20(s, m, spec, run, upper);
    lines21to40(s, m, spec, run, lower);
    lines41to61(s, spec, lower);
    return listing;
}

std::vector<std::string> dvaluesblock(const std::string& dvalues) {
    const std::string keyword = "Dvalues for data facet = ";
    const std::vector<std::string> list = entries(dvalues, '\x01');
    if (list.empty()) return {keyword};
    // Needs one entry and its closing mark; a single entry without the mark takes the block form
    // below. The list is not empty here, so back() has a character to read.
    if (list.size() == 1 && dvalues.back() == '\x01') return {keyword + list[0] + " ; values for data facets"};
    std::vector<std::string> lines{keyword + " ; values for data facets"};
    lines.insert(lines.end(), list.begin(), list.end());
    lines.push_back("*");
    return lines;
}

std::vector<std::string> glabelblock(const std::string& glabel) {
    const std::string keyword = "Glabel group labels = ";
    // One record: code 1, facet, code 2, group, code 3, label, code 4.
    auto recordline = [](const std::string& r, std::string& line) {
        // The first mark of each kind is taken, and the four must stand in rising order. Code 1,
        // "2", code 2, "5", code 3, "Boys", code 4 becomes "2, 5, Boys". On failure the caller's
        // line is left as it was.
        const std::size_t one = r.find('\x01'), two = r.find('\x02'), three = r.find('\x03'), four = r.find('\x04');
        if (one == std::string::npos || two == std::string::npos || three == std::string::npos ||
            four == std::string::npos || !(one < two && two < three && three < four))
            return false;
        // substr takes a start and a length: one + 1 steps past the mark, and the - 1 keeps the
        // next mark out.
        line = r.substr(one + 1, two - one - 1) + ", " + r.substr(two + 1, three - two - 1) + ", " +
               r.substr(three + 1, four - three - 1);
        return true;
    };
    const std::size_t firstend = glabel.find('\x04');
    // Without a code 4 no record is finished, so the keyword stands alone whatever else the text
    // holds.
    if (firstend == std::string::npos) return {keyword};
    // The first code 4 is also the last character, so there is just one record and it fits on the
    // keyword line.
    if (firstend + 1 == glabel.size()) {
        std::string line;
        return {recordline(glabel, line) ? keyword + line : keyword};
    }
    std::vector<std::string> lines{keyword};
    std::size_t start = 0;
    while (start < glabel.size()) {
        std::size_t end = glabel.find('\x04', start);
        // A tail without code 4 is taken up to the end of the text. recordline then rejects it, so
        // it adds no line, and start reaches the size and ends the loop.
        if (end == std::string::npos) end = glabel.size() - 1;
        std::string line;
        // A record whose marks are missing or out of order is dropped; the others are still
        // listed.
        if (recordline(glabel.substr(start, end - start + 1), line)) lines.push_back(line);
        start = end + 1;
    }
    lines.push_back("*");
    return lines;
}

}  // namespace kelvor
