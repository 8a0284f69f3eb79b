/*
 * Prepares the work files from which the companion program statport builds SPSS files, and runs
 * that program. scorespss and residualspss gather the rows and the variable list, and
 * statportworkfile reserves the output name and writes both as tab-separated lines. spssexport
 * comes afterwards: it looks up the reservation, starts statport on the work file, waits, and
 * settles the output by the result. Columns are tied to variables by position alone, so the order
 * of the variable list and of the row cells must agree.
 */
#include "analysis/output/statportfile.h"

#include <filesystem>

#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/companions.h"
#include "analysis/data/runstore.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/runwriters.h"
#include "analysis/output/tablewriters.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

// Positions count from 1; a position past the end of the flags counts as not set, and so does a
// small y.
bool flag(const std::string& flags, std::size_t position) {
    return position >= 1 && position <= flags.size() && flags[position - 1] == 'Y';
}

}  // namespace

std::vector<std::string> statportlines(const std::string& savpath, const std::vector<StatportVariable>& variables,
                                       const std::string& filelabel, const std::vector<std::vector<std::string>>& rows,
                                       bool trailingtab) {
    std::string names, labels, types;
    for (const StatportVariable& v : variables) {
        names += v.name + "\t";
        labels += v.label + "\t";
        types += std::to_string(v.type) + "\t";
    }
    // The five lines before the data have fixed places: output path, names, labels, types and file
    // label; the 5 added to the reserve below stands for them.
    std::vector<std::string> lines = {savpath, names, labels, types, filelabel};
    lines.reserve(rows.size() + 5);
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "\t" : "") + row[i];
        // For the cells 1 and 2 the line is 1, tab, 2, with one more tab when trailingtab is set;
        // scorespss asks for it and residualspss does not.
        if (trailingtab) line += "\t";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string statportlabel(const Settings& s, const std::string& rundate) { return s.title + " - " + rundate; }

bool statportworkfile(Analysis& a, const std::string& workfile, const std::string& savpath,
                      const std::vector<StatportVariable>& variables, const std::vector<std::vector<std::string>>& rows,
                      bool trailingtab) {
    // statport writes under a reserved name, which replaces the earlier file
    // with the run's other outputs.
    const std::string writing = reserveoutput(a, savpath, ".sav");
    if (writing.empty()) return false;
    if (replacefile(a, workfile,
                    statportlines(writing, variables, statportlabel(a.settings, a.rundate), rows, trailingtab)))
        return true;
    // Without a work file nothing will be written under the reserved name, so the reservation is
    // given back.
    a.report.outputfiles.dropreserved(writing);
    return false;
}

std::vector<StatportVariable> scorespssvariables(const ScoreSpssChoice& c) {
    std::string fields = c.scorefields;
    // Field 12, the expected point-measure correlation, is dropped when biserial holds for the
    // chosen correlation; the change is made in a copy, so c keeps the flags as chosen.
    if (biserial(c.ptbiserial)) {
        if (fields.size() >= 12) fields[11] = 'N';
    }
    const std::string measurelabel =
        c.uscale == 1 ? "Logit Measure" : "User-Scaled Measure (1 logit =" + numbertext(c.uscale) + " units";
    const std::string ptname = c.ptbiserial == PointCorrelation::exclude   ? "PtBis"
                               : c.ptbiserial == PointCorrelation::include ? "PtBisI"
                                                                           : "PtMea";
    const std::string ptlabel =
        c.ptbiserial == PointCorrelation::exclude   ? "Point-Biserial Correlation (excluding current element)"
        : c.ptbiserial == PointCorrelation::include ? "Point-Biserial Correlation (including current element)"
                                                    : "Point-Measure Correlation";
    // Entry k - 1 describes field k, the numbering of the score file's flags, so entries cannot be
    // moved or left out. Numeric columns have the type 0 or -4; label columns have their width
    // instead, raised to at least 1 because 0 is already the type of number columns such as
    // Status.
    const StatportVariable all[28] = {
        {c.totalscore ? "T.Score" : "Score",
         c.totalscore ? "Total Score (including extremes)" : "Score (without extremes)", -4},
        {c.totalscore ? "T.Count" : "Count",
         c.totalscore ? "Total Count (including extremes)" : "Count (without extremes)", -4},
        {"Obs.Avge", "Observed Average", -4},
        {c.fairscore == "M" ? "FairMAvge" : "FairZAvge",
         c.fairscore == "M" ? "Fair Average (based on Mean element measure)"
                            : "Fair Average (based on Zero element measure)",
         -4},
        {"Measure", measurelabel, -4},
        {"S.E.", "Standard Error of the Measure", -4},
        {"InfitMS", "Information-weighted Mean-Square", -4},
        {"InfitZ", "Information-weighted standardized t-statistic", -4},
        {"OutfitMS", "Outlier-sensitive Mean-Square", -4},
        {"OutfitZ", "Outlier-sensitive standardized t-statistic", -4},
        {ptname, ptlabel, -4},
        {"PtExp", "Expected value of Point-Measure Correlation", -4},
        {"Discrim", "Discrimination slope estimate", -4},
        {"Displace", "Measure displacement", -4},
        {"Status", "Estimate Status", 0},
        {"Group", "Grouping Number", 0},
        {"Weight", "element weight", -4},
        {"Sign", "facet direction", 0},
        {"InChiSqu", "Infit Chi-squared", -4},
        {"Infitdf", "Infit degrees of freeedom", -4},
        {"InfPr2s", "Infit Chi-square 2-sided probability", -4},
        {"OutChiSqu", "Outfit chi-squared", -4},
        {"Outfitdf", "Outfit degrees of freedom", -4},
        {"OutfPr2s", "Outfit Chi-squared 2-sided probability", -4},
        {"E-Number", "Element Number", 0},
        {"E-Label", "Element Label", c.longestlabel < 1 ? 1 : c.longestlabel},
        {"F-Number", "Facet Number", 0},
        {"F-Label", "Facet Label", c.facetlabelwidth < 1 ? 1 : c.facetlabelwidth},
    };
    std::vector<StatportVariable> out;
    const bool lead = flag(c.scorefields, 25) && !flag(c.scorefields, 29);
    if (lead) out.push_back(all[24]);
    for (std::size_t k = 1; k <= 28; ++k) {
        if (!flag(fields, k)) continue;
        // Without flag 29 the element number has already been placed in front, so it is passed
        // over here; with flag 29 it stands between fields 24 and 26.
        if (k == 25 && !flag(c.scorefields, 29)) continue;
        out.push_back(all[k - 1]);
    }
    return out;
}

std::vector<StatportVariable> residualspssvariables(const std::string& residualfields,
                                                    const std::vector<PositionFacet>& positions) {
    // The table's order is the column order, not the order of the flag numbers: Displacement, flag
    // 14, comes before Status, flag 13.
    static const struct {
        std::size_t position;
        const char* name;
        const char* label;
        std::int32_t type;
    } fixed[] = {
        {1, "Obs", "Observed Category", 0},
        {2, "Score", "Ordinal Category", 0},
        {3, "Exp", "Expected Value", -4},
        {4, "Res", "Residual=Obs-Exp", -4},
        {5, "Var", "Model Variance of Obs around Exp", -4},
        {6, "StRes", "Standardized Residual = Res/sqrt(Var)", -4},
        {7, "Wt", "Observation Weight", -4},
        {8, "LProb", "Log-Probability of Obs", -4},
        {9, "Measure", "Measure difference generating Exp", -4},
        {14, "Displacement", "Uscale * Logit residual/variance", -4},
        {13, "Status", "1=Valid 2=Extreme Neg.=Unused", 0},
        {16, "MPCat", "Most probable category", 0},
    };
    std::vector<StatportVariable> out;
    for (const auto& f : fixed)
        if (flag(residualfields, f.position)) out.push_back({f.name, f.label, f.type});
    // The columns per facet follow in whole groups: with facets 1 and 2 and flags 10 and 11 set
    // they are F1, F2, F1-Label, F2-Label.
    if (flag(residualfields, 10))
        for (const PositionFacet& p : positions)
            out.push_back({"F" + std::to_string(p.facet), "Element number:  " + std::to_string(p.facet), 0});
    if (flag(residualfields, 15))
        for (const PositionFacet& p : positions)
            out.push_back(
                {"F" + std::to_string(p.facet) + "-Measure", "Element measure:  " + std::to_string(p.facet), -4});
    if (flag(residualfields, 11))
        for (const PositionFacet& p : positions)
            out.push_back({"F" + std::to_string(p.facet) + "-Label", p.label, p.labelwidth > 0 ? p.labelwidth : 1});
    return out;
}

bool scorespss(Analysis& a, const std::string& selection, const std::string& workfile, const std::string& spssname) {
    std::vector<std::vector<std::string>> rows = scorespssrows(a.settings, a.arrays, selection);
    // A stop of the run makes the result false even when the work file was written, so true means
    // both written and not stopped.
    return statportworkfile(a, workfile, spssname, scorespssvariables(a.settings, a.arrays, a.labels, selection), rows,
                            true) &&
           !stopping(a);
}

bool residualspss(Analysis& a, const std::string& workfile, std::int32_t selection, const std::string& spssname) {
    // The rows come from a pass over the run's store, made before a name is reserved for the
    // output.
    std::vector<std::vector<std::string>> rows = residualspssrows(RunStorePass(a), selection);
    return statportworkfile(a, workfile, spssname, residualspssvariables(a.arrays, a.settings.residualfields), rows,
                            false) &&
           !stopping(a);
}

bool spssexport(Analysis& a, const std::string& workfile, const std::string& savpath, const std::string& kind,
                double limitseconds) {
    RunReport report(a);
    // Needs the name statportworkfile reserved for the same savpath; without a reservation there
    // is nothing to settle and the result is false.
    const std::string writing = reservedoutput(a.report.outputfiles, a.currentfolder, savpath);
    if (writing.empty()) return false;
    const std::string failure = "F64 SPSS " + kind + " file creation failed";
    RunPassControl control(a);
    const std::string program = findcompanion(a.programfolder, control, "statport");
    if (program.empty()) return settlechildoutput(a, writing, false, failure);
    std::string error;
    // statport is given just the work file, since the output name stands in its first line.
    const pid_t child = platform::startCompanion(program, {workfile}, &error);
    if (child > 0) a.startedprocesses.add(child);
    const ChildEnd end = waitchild(control, child, limitseconds);
    if (stopping(a)) return false;
    // Judged by its exit status and what it wrote, never by a file being there.
    std::error_code ec;
    // On error file_size returns the largest value of its type, which is above 0, so ec must be
    // tested as well, and after the call.
    const bool made = end.ended && end.exitstatus == 0 && fs::file_size(writing, ec) > 0 && !ec;
    if (!settlechildoutput(a, writing, made, failure)) return false;
    // By now the output has been settled, so the menu and the message name savpath rather than the
    // reserved name.
    a.host.addEditMenu(savpath, "SPSS " + kind + " file", "bottom");
    report.show("SPSS " + kind + " file created: " + savpath);
    return true;
}

}  // namespace kelvor
