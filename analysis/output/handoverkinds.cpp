#include "analysis/output/handoverkinds.h"

#include "analysis/core/analysis.h"
#include "analysis/core/runstop.h"
#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/rhandoff.h"
#include "analysis/output/sheetlinkstart.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// A name without a folder is taken in the current folder.
std::string absolutename(const Analysis& a, const std::string& name) {
    if (name.find('/') != std::string::npos || a.currentfolder.empty()) return name;
    return a.currentfolder.back() == '/' ? a.currentfolder + name : a.currentfolder + "/" + name;
}

bool going(const Analysis& a) { return !stopping(a) && a.run.errornumber == 0; }

// A work file of the temporary folder; "" when none could be made.
std::string workfile(Analysis& a, const std::string& prefix) {
    std::string work;
    tempfilename(a, prefix, ".txt", work);
    return going(a) ? work : std::string();
}

// An R workspace from table lines: R reads its heading, so the heading
// line is always there.
bool rfromlines(Analysis& a, const std::string& prefix, const std::vector<std::string>& lines,
                const std::string& object, const std::string& target) {
    const std::string work = workfile(a, prefix);
    if (work.empty() || !replacefile(a, work, lines) || !going(a)) return false;
    return rexport(a, object, work, target, "N");
}

}  // namespace

void graphfilekinds(Analysis& a) {
    const std::string& path = a.spec.graphfile;
    const Settings& s = a.settings;
    showline(a, "Writing graph output file ... " + path);
    if (stopping(a)) return;
    switch (outputkind(path)) {
    case OutputKind::text:
        curvedata(a, path, 4, "");
        break;
    case OutputKind::spreadsheet:
        sheetlinkhandover(a, "97", "Graphfile", path, curvelines(a, 4, "\t", s.hlines == "Y", s.qm));
        break;
    case OutputKind::spss: {
        const std::string work = workfile(a, "Graphfile");
        if (work.empty()) return;
        graphdatafile(a, work, path);
        if (going(a)) spssexport(a, work, path, "Graph");
        break;
    }
    case OutputKind::rdata:
        rfromlines(a, "Gr", curvelines(a, 4, "\t", true, s.qm), "GRAPHFILE", path);
        break;
    }
}

namespace {

std::string scoreextension(OutputKind kind) {
    return kind == OutputKind::spreadsheet ? ".xls" : kind == OutputKind::rdata ? ".rda" : ".txt";
}

}  // namespace

std::vector<std::string> scorefilenames(const Analysis& a, const std::string& setting) {
    const OutputKind kind = outputkind(setting);
    if (kind == OutputKind::spss) return {setting};
    std::string name = setting;
    defaultextension(name, scoreextension(kind));
    std::vector<std::string> names;
    for (std::int32_t f = 1; f <= a.arrays.nfacets; ++f) {
        if (cell(a.arrays.facetlabel, f, std::string()).empty()) continue;
        const std::string file = perfacetname(name, f);
        names.push_back(kind == OutputKind::spreadsheet ? writtenworkbook(file) : file);
    }
    return names;
}

void scorefilekinds(Analysis& a, const TableWriter& scoresout) {
    std::string& setting = a.spec.scorefile;
    showline(a, "Writing Scorefile output file ... " + setting);
    if (stopping(a)) return;
    std::string path = absolutename(a, setting);
    const OutputKind kind = outputkind(path);
    if (kind == OutputKind::spss) {
        const std::string work = workfile(a, "Scorefile");
        if (work.empty() || !scoresout.spssvariables || !scoresout.spssrows) return;
        if (!statportworkfile(a, work, path, scoresout.spssvariables(a), scoresout.spssrows(a), true) || !going(a)) return;
        spssexport(a, work, path, "Score");
        return;
    }
    const std::string extension = scoreextension(kind);
    defaultextension(setting, extension);
    defaultextension(path, extension);
    if (!scoresout.lines) return;
    for (std::int32_t f = 1; f <= a.arrays.nfacets; ++f) {
        if (cell(a.arrays.facetlabel, f, std::string()).empty()) continue;
        const std::string name = perfacetname(path, f);
        const std::string number = " " + std::to_string(f);
        pumpmessages(a);
        switch (kind) {
        case OutputKind::spreadsheet:
            if (!sheetlinkhandover(a, "97", "Scorefile", name, scoresout.lines(a, f, "Excel", "\t"))) return;
            a.host.addEditMenu(writtenworkbook(name), "Excel Score" + number + " output file", "bottom");
            break;
        case OutputKind::rdata:
            if (rfromlines(a, "Sc", scoresout.lines(a, f, "Rstat", "\t"), "SCFILE." + std::to_string(f), name))
                a.host.addEditMenu(name, "Rstatistics Score" + number + " output file", "bottom");
            break;
        default:
            if (scoresout.textfile) scoresout.textfile(a, f, name);
            else if (!replacefile(a, name, scoresout.lines(a, f, " ", a.settings.csvalues))) return;
            if (!going(a)) return;
            a.host.addEditMenu(name, "Score File (" + std::to_string(f) + ")", "bottom");
            break;
        }
        if (!going(a)) return;
    }
}

void residualfilekinds(Analysis& a, const TableWriter& residualsout) {
    const std::string& path = a.spec.residualfile;
    showline(a, "Writing residual output file ... " + path);
    if (stopping(a)) return;
    switch (outputkind(path)) {
    case OutputKind::spreadsheet:
        if (residualsout.lines) sheetlinkhandover(a, "97", "Residualfile", path, residualsout.lines(a, 0, "Excel", "\t"));
        break;
    case OutputKind::spss: {
        const std::string work = workfile(a, "Residualfile");
        if (work.empty() || !residualsout.spssvariables || !residualsout.spssrows) return;
        if (statportworkfile(a, work, path, residualsout.spssvariables(a), residualsout.spssrows(a), false) && going(a))
            spssexport(a, work, path, "Residual");
        break;
    }
    case OutputKind::rdata:
        if (residualsout.lines) rfromlines(a, "Re", residualsout.lines(a, 3, "Rstat", "\t"), "RESFILE", path);
        break;
    case OutputKind::text:
        if (residualsout.textfile) residualsout.textfile(a, 0, path);
        else if (residualsout.lines) replacefile(a, path, residualsout.lines(a, 0, "", ""));
        break;
    }
}

}  // namespace kelvor
