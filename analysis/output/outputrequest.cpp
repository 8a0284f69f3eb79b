/*
 * Carries out one output request by choosing a writer from what is asked and, for scores,
 * residuals and graphs, from the kind of file. Text goes directly to its writer, workbook lines
 * are handed to sheetlink, and the R and SPSS kinds first fill a work file that the other program
 * then reads. Webpages take their names from a work name and are put on the temporary-file list.
 * The branches share the run state in Analysis: a step that fails leaves an error or a stop there,
 * and the code tests for it before it uses the result. The list that comes back holds just the
 * files a branch chose to name, so a successful request can return an empty one.
 */
#include "analysis/output/outputrequest.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/runstore.h"
#include "analysis/output/anchorfile.h"
#include "analysis/output/biasrun.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/quillmarfile.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/rhandoff.h"
#include "analysis/output/runwriters.h"
#include "analysis/output/scorefile.h"
#include "analysis/output/sheetlinkstart.h"
#include "analysis/output/simulfile.h"
#include "analysis/output/specoutput.h"
#include "analysis/output/statportfile.h"
#include "analysis/output/subsetanchor.h"
#include "analysis/output/tablewriters.h"
#include "analysis/output/webpages.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/measurementreport.h"
#include "analysis/report/speclines.h"
#include "analysis/report/table5.h"
#include "analysis/report/unexpectedtable.h"
#include "analysis/rulers/summarychart.h"
#include "analysis/rulers/verticalruler.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// A pending error counts here as well as a stop. Code that tests stopping(a) alone lets a form's
// request carry on with an error still pending.
bool going(const Analysis& a) { return !stopping(a) && a.run.errornumber == 0; }

// The subset group-anchor file, never written over a file the run reads; its
// progress line ended once the file is complete.
void subsetanchors(Analysis& a) {
    // The report is made outside the try block because the handler below needs it.
    RunReport report(a);
    try {
        if (!outputfileusable(a, kAnchorFile)) return;
        RunFiles files(a);
        RunPassControl control(a);
        const SpecFileOut out{report, files, a.report.screenmode != 0};
        if (subsetanchorfile(a.settings, a.arrays, a.estim.subsets, a.store.passmarks, out, control)) closepassbar(a);
    } catch (const std::exception& x) {
        // A standard exception from the writer ends here as an internal error message, so carryout
        // still returns normally to its caller.
        report.internalerror(internalerrortext("subsetanchorfile", 0, 0, x.what()));
    }
}

// A work file of the temporary folder; "" when none could be made.
std::string workfile(Analysis& a, const std::string& prefix) {
    RunFiles files(a);
    std::string work;
    work = files.tempname(prefix, ".txt");
    // The name counts only while the run is going. An error or a stop raised while making it turns
    // the result into "", so callers need to test for nothing but an empty name.
    return going(a) ? work : std::string();
}

// The table lines R reads, in a work file; "" when it could not be written.
std::string rdatafile(Analysis& a, const std::string& prefix, const std::vector<std::string>& lines) {
    const std::string work = workfile(a, prefix);
    // The tests run left to right: without a name nothing is written, and the run state is looked
    // at once more after writing, so that R is not given a file from a run that has stopped.
    if (work.empty() || !replacefile(a, work, lines) || !going(a)) return {};
    return work;
}

// R opens the workspace afterwards for a form's request, not at the end of a run.
std::string opengui(const OutputRequest& r) { return r.endofrun ? "N" : "Y"; }

// Sheetlink builds the workbook: at the end of a run as an output the run
// waits for (code 97), after it as a file of its own (98). The name it
// writes, or "" when it was not handed over.
std::string workbook(Analysis& a, const OutputRequest& r, const std::string& prefix, const std::string& book,
                     const std::vector<std::string>& lines) {
    return sheetlinkhandover(a, r.endofrun ? "97" : "98", prefix, book, lines);
}

// The page of a webpage request, beside a new work name; "" when none.
std::string webpagename(Analysis& a, const std::string& prefix, const std::string& ending) {
    RunFiles files(a);
    std::string work;
    work = files.tempname(prefix, ".txt");
    if (work.empty()) return {};
    // The cut keeps the dot: from a work name ab.txt the ending "htm" gives ab.htm, and an empty
    // ending gives "ab.", to which the score pages add their own endings.
    return work.substr(0, work.rfind('.') + 1) + ending;
}

// The writers' kind text of a request's form.
std::string formkind(WriterForm form) {
    // No default case is given, so a compiler that checks enumerations can point out a new form.
    // The return after the switch serves a value outside the enumerators.
    switch (form) {
        case WriterForm::byname: return "N";
        case WriterForm::scorefile: return " ";
        case WriterForm::residualfile: return "";
        case WriterForm::temporary: return "Temp";
    }
    return "N";
}

// The writers' form for a text file: a workbook name asks for the Excel form.
std::string textform(const OutputRequest& r, const std::string& path) {
    // Only the byname form looks at the file name. For scores.xls it gives "Excel", while the
    // scorefile form gives " " for the same name.
    return r.form == WriterForm::byname && outputkind(path) == OutputKind::spreadsheet ? "Excel" : formkind(r.form);
}

// The text, spreadsheet, R and webpage kinds make one file for each entry of r.files; the SPSS
// kind makes a single file for the facets marked in r.facets. A break inside a loop leaves that
// loop only, so files finished before a failure are still returned.
std::vector<WrittenFile> scores(Analysis& a, const OutputRequest& r) {
    RunFiles files(a);
    std::vector<WrittenFile> written;
    switch (r.kind) {
        case RequestKind::text:
            for (const FacetFile& file : r.files) {
                const auto facet = static_cast<std::int16_t>(file.facet);
                RunFileOut out(a, kScoreFile);
                // An empty path skips the opening, the closing and the stop test, and adds nothing
                // to the list, since there is no file to name.
                if (file.path.empty()) {  // the screen
                    scoresout(a.settings, a.arrays, out, facet, formkind(r.form), a.settings.csvalues);
                    continue;
                }
                if (r.endofrun) pumpmessages(a);
                files.open(file.path, kScoreFile);
                if (!going(a)) break;
                scoresout(a.settings, a.arrays, out, facet, textform(r, file.path), a.settings.csvalues);
                if (!r.endofrun) files.close(kScoreFile);
                // A form's request goes on after a failed close; the next open shows it.
                if (r.endofrun ? !going(a) : stopping(a)) break;
                written.push_back({file.path, scorekind(file.facet)});
            }
            break;
        case RequestKind::spreadsheet:
            for (const FacetFile& file : r.files) {
                if (r.endofrun) pumpmessages(a);
                const auto facet = static_cast<std::int16_t>(file.facet);
                // The lines are built complete in memory, with tabs between the fields, before
                // sheetlink gets them. The prefix is fixed here, whereas the residual and graph
                // workbooks take theirs from the request.
                const std::string book =
                    workbook(a, r, "Scorefile", file.path, scorelines(a.settings, a.arrays, facet, "Excel", "\t"));
                if (book.empty()) break;
                // The entry is added before the run state is tested, so a workbook that was handed
                // over is listed even when an error or a stop follows it.
                written.push_back({book, excelscorekind(file.facet)});
                if (!going(a)) break;
            }
            break;
        case RequestKind::rdata:
            for (const FacetFile& file : r.files) {
                if (r.endofrun) pumpmessages(a);
                const std::string number = std::to_string(file.facet);
                const std::string work =
                    rdatafile(a, r.workprefix,
                              scorelines(a.settings, a.arrays, static_cast<std::int16_t>(file.facet), "Rstat", "\t"));
                if (work.empty()) break;
                // Each facet gets an R name of its own: facet 2 becomes SCFILE.2.
                const bool made = rexport(a, "SCFILE." + number, work, file.path, opengui(r));
                // A form's request names its file in the Edit menu even when R could not make it.
                if (!r.endofrun)
                    written.push_back({file.path, scorekind(file.facet)});
                else if (made)
                    written.push_back({file.path, "Rstatistics Score " + number + " output file"});
                // A form's request has no test here. If an error is pending, the next facet's work
                // file comes back as "", and that ends the loop.
                if (r.endofrun && !going(a)) break;
            }
            break;
        case RequestKind::spss: {
            const std::string work = workfile(a, r.workprefix);
            // The work file must be complete before the export reads it, so each step runs only if
            // the one before it succeeded. The SPSS kind adds nothing to the returned list.
            if (work.empty() || !scorespss(a, r.facets, work, r.path) || !going(a)) break;
            spssexport(a, work, r.path, "Score");
            break;
        }
        case RequestKind::webpage: {
            const std::string stem = webpagename(a, r.workprefix, "");
            if (stem.empty()) break;
            // The page slot is closed first, so that the pages below do not start while an earlier
            // one still holds it.
            files.close(kWebPageFile);
            std::string style, script;
            webresources(style, script);
            RunReport report(a);
            for (const FacetFile& file : r.files) {
                // The stem already ends in a dot. With the stem "ab." a single file becomes
                // ab.htm, and facet 2 among several becomes ab.2.htm, so the pages of one request
                // do not overwrite each other.
                const std::string page =
                    r.files.size() == 1 ? stem + "htm" : stem + std::to_string(file.facet) + ".htm";
                // The page is listed as temporary before it is written, so a page left half done
                // by a failure is on the list too.
                addtempfile(a.temp, page);
                scorewebpage(a.settings, a.arrays, static_cast<std::int16_t>(file.facet),
                             {page, style, script, report, files});
                if (!going(a)) break;
                written.push_back({page, ""});
            }
            break;
        }
    }
    return written;
}

// The residuals of a request go into one file, whatever the kind. The text and SPSS kinds return
// an empty list even when they succeed.
std::vector<WrittenFile> residuals(Analysis& a, const OutputRequest& r) {
    RunFiles files(a);
    std::vector<WrittenFile> written;
    switch (r.kind) {
        case RequestKind::text: {
            // Only the end of a run opens the file here. A form's request writes to whatever
            // kResidualFile already stands for, and r.path then serves only to choose the layout.
            if (r.endofrun) {
                // The file opened when the run began holds nothing yet; it is started afresh.
                files.discard(kResidualFile);
                files.open(r.path, kResidualFile);
                if (!going(a)) break;
            }
            RunFileOut out(a, kResidualFile);
            // The RunStorePass is a temporary that lives until the whole call has ended, so it
            // covers the complete pass over the stored observations.
            residualsout(RunStorePass(a), out, r.responses, textform(r, r.path), "");
            break;
        }
        case RequestKind::spreadsheet: {
            const std::string book =
                workbook(a, r, r.workprefix, r.path, residuallines(RunStorePass(a), r.responses, "Excel", "\t"));
            if (!book.empty()) written.push_back({book, "Excel Residual output file"});
            break;
        }
        case RequestKind::rdata: {
            const std::string work =
                rdatafile(a, r.workprefix, residuallines(RunStorePass(a), r.responses, "Rstat", "\t"));
            if (work.empty()) break;
            rexport(a, "RESFILE", work, r.path, opengui(r));
            // The test is for a stop alone: after a mere error the file is still listed, as a
            // form's score files are.
            if (!r.endofrun && !stopping(a)) written.push_back({r.path, "Residual output file"});
            break;
        }
        case RequestKind::spss: {
            const std::string work = workfile(a, r.workprefix);
            if (work.empty() || !residualspss(a, work, r.responses, r.path) || !going(a)) break;
            spssexport(a, work, r.path, r.endofrun ? "Residual" : "Residual/Response");
            break;
        }
        case RequestKind::webpage: {
            const std::string page = webpagename(a, r.workprefix, "htm");
            if (page.empty()) break;
            files.close(kWebPageFile);
            addtempfile(a.temp, page);
            std::string style, script;
            webresources(style, script);
            RunReport report(a);
            residualwebpage(RunStorePass(a), r.responses, {page, style, script, report, files});
            if (!going(a)) break;
            written.push_back({page, ""});
            break;
        }
    }
    return written;
}

std::vector<WrittenFile> graph(Analysis& a, const OutputRequest& r) {
    std::vector<WrittenFile> written;
    const Settings& s = a.settings;
    switch (r.kind) {
        // curvedata takes the path itself, so no file is opened here, and the returned list stays
        // empty.
        case RequestKind::text: curvedata(a, r.path, 4, ""); break;
        case RequestKind::spreadsheet: {
            const std::string book =
                workbook(a, r, r.workprefix, r.path,
                         curvelines(a.arrays, a.models, a.settings, 4, "\t", s.hlines == YesNo::yes, s.qm));
            if (!book.empty()) written.push_back({book, "Excel Graph output file"});
            break;
        }
        case RequestKind::rdata: {
            // At the end of a run R always gets the heading line; a form's
            // request follows Heading lines=.
            const std::string work = rdatafile(
                a, r.workprefix,
                curvelines(a.arrays, a.models, a.settings, 4, "\t", r.endofrun || s.hlines == YesNo::yes, s.qm));
            if (work.empty()) break;
            // The name given to R depends on whether the run is ending. The score and residual
            // names are the same in both cases.
            rexport(a, r.endofrun ? "GRAPHFILE" : "GRFILE", work, r.path, opengui(r));
            if (!r.endofrun) written.push_back({r.path, "Graph output file"});
            break;
        }
        case RequestKind::spss: {
            const std::string work = workfile(a, r.workprefix);
            if (work.empty()) break;
            graphdatafile(a, work, r.path);
            // No result of graphdatafile is looked at, so the run state has to tell whether the
            // work file may go on to SPSS.
            if (going(a)) spssexport(a, work, r.path, "Graph");
            break;
        }
        case RequestKind::webpage: {
            const std::string page = webpagename(a, r.workprefix, "htm");
            if (page.empty()) break;
            addtempfile(a.temp, page);
            std::string style, script;
            webresources(style, script);
            RunReport report(a);
            RunFiles files(a);
            graphwebpage(a.arrays, a.models, a.settings, {page, style, script, report, files});
            if (!going(a)) break;
            written.push_back({page, ""});
            break;
        }
    }
    return written;
}

void table(Analysis& a, const OutputRequest& r) {
    Settings& s = a.settings;
    // Table 12 sets this to -1 and nothing in this function puts it back, so each table request
    // has to start by clearing it. Otherwise a table asked for after a bias table would still run
    // in bias mode.
    s.biasmode = 0;
    RunReport report(a);
    RunPassControl control(a);
    const RulerParts rulers{report, a.report, s, a.arrays, a.models, a.estim.subsets, a.run};
    switch (r.table) {
        case 4: unexpectedresponses(a); break;
        case 5:
            // The figures of the run, whatever later passes left in the sums.
            if (a.fit.summarysaved) a.tables.sums.resp = a.fit.savedsummary;
            tablefive(report, s, a.arrays, a.tables, a.fit);
            break;
        case 6:
            allfacetrulers(rulers, s.vertical, s.yardstick);
            // The screen shows no disjoint-subset tables.
            if (!r.path.empty() && a.estim.subsets.nsubsets > 1 && s.subsets != 0) {
                disjointrulers(rulers, s.vertical, s.yardstick);
            }
            if (s.barchart > 0) facetsummaries(report, s, a.arrays, a.report);
            break;
        case 7:
            measurementreport({report, control, a.report, s, a.arrays, a.tables, a.interratertotals, a.run}, r.codes);
            break;
        case 8: categorystatistics(a, r.codes); break;
        case 12: {
            s.biasmode = -1;
            a.run.estphase = EstimationPhase::bias;
            ModelArrays& m = a.arrays;
            // The two facets stand at places 1 and 2, so the vector needs at least three entries.
            // A longer one keeps its length, and place 0 is not touched.
            if (m.biasfacets.size() < 3) m.biasfacets.resize(3, 0);
            m.biasfacets[1] = r.bias.facets[0];
            m.biasfacets[2] = r.bias.facets[1];
            runbiasinteraction(a, r.bias, r.codes);
            break;
        }
        // Any other table number writes nothing, though the bias mode has been cleared by then.
        default: break;
    }
}

}  // namespace

// Only scores, residuals and graphs report their files. The other requests end in the empty list
// whether they succeeded or not, so a caller has to look at the run state to learn of a failure.
std::vector<WrittenFile> carryout(Analysis& a, const OutputRequest& r) {
    switch (r.what) {
        case RequestWhat::score: return scores(a, r);
        case RequestWhat::residual: return residuals(a, r);
        case RequestWhat::graph: return graph(a, r);
        case RequestWhat::table: table(a, r); break;
        case RequestWhat::anchor: anchorsout(a, r.codes, r.anchordata, r.anchorcurrent); break;
        case RequestWhat::simulated: simulfile(a, -1); break;
        case RequestWhat::subsets: subsetanchors(a); break;
        case RequestWhat::quillmar: quillmarfile(a, r.codes, r.rowfacets, r.columnfacets, r.path); break;
        case RequestWhat::settings: specsettingsout(a); break;
    }
    return {};
}

}  // namespace kelvor
