#include "analysis/dialogs/requests.h"

#include <memory>

#include "analysis/bias/biasinteraction.h"
#include "analysis/core/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/specsettings.h"
#include "analysis/output/anchorfile.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/quillmarfile.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/rhandoff.h"
#include "analysis/output/scorefile.h"
#include "analysis/output/statportfile.h"
#include "analysis/output/tablewriters.h"
#include "analysis/output/webpages.h"
#include "analysis/data/companions.h"
#include "analysis/output/simulfile.h"
#include "analysis/output/subsetanchor.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/measurementreport.h"
#include "analysis/report/table5.h"
#include "analysis/report/unexpectedtable.h"
#include "analysis/rulers/summarychart.h"
#include "analysis/rulers/verticalruler.h"
#include "analysis/run/outputsteps.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

RequestSpec tablespec(DialogContext& c, const std::string& title, int help, const std::string& prefix) {
    RequestSpec r;
    r.table = true;
    r.save = {title, help, FileFilter::table, false};
    r.prefix = prefix;
    r.errorstops = false;  // the table dialogs test only a stop after their writers
    r.fileargument = true;
    r.hide = c.hide;
    return r;
}

RequestSpec filespec(DialogContext& c, const std::string& title, int help, const std::string& prefix, int n) {
    RequestSpec r;
    r.save = {title, help, FileFilter::text, false};
    r.prefix = prefix;
    r.filenumber = n;
    r.hide = c.hide;
    return r;
}

std::function<std::string(Destination)> fixedkind(const std::string& kind) {
    return [kind](Destination) { return kind; };
}

// A save dialog of the file requests' other destinations; "" when cancelled.
std::string choose(DialogContext& c, const std::string& title, FileFilter filter) {
    return c.services.saveFile({title, 5811, filter, false});
}

bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

}  // namespace

bool nomessage(DialogServices& services, const OptionMessage& m) {
    if (m.text.empty()) return true;
    services.showMessage(m.text, m.flags, m.caption, m.helpcontext);
    return false;
}

FormState t4request(DialogContext& c, const T4Choices& choices, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = tablespec(c, "Save Table 4 as...", 204, "T4");
    r.options = [&] {
        t4options(a.settings, choices);
        return true;
    };
    r.writer = [&a](const std::string&) {
        a.settings.biasmode = 0;
        unexpectedresponses(a);
    };
    r.kind = [&a](Destination) { return "Table 4 (" + a.settings.usort + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState t5request(DialogContext& c, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = tablespec(c, "Save Table 5 as...", 981, "T5");
    r.clearerror = true;
    r.writer = [&a](const std::string&) {
        a.settings.biasmode = 0;
        // The figures of the run, whatever later passes left in the sums.
        if (a.fit.summarysaved) a.tables.sums.resp = a.fit.savedsummary;
        tablefive(a);
    };
    r.kind = fixedkind("Table 5");
    return runrequest(a, c.services, r, where);
}

FormState t6request(DialogContext& c, const T6Choices& choices, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = tablespec(c, "Save Table 6 as...", 961, "T6");
    r.options = [&] {
        t6options(a.settings, choices);
        return true;
    };
    r.writer = [&a](const std::string& path) {
        Settings& s = a.settings;
        s.biasmode = 0;
        allfacetrulers(a, s.vertical, s.yardstick);
        if (stopping(a)) return;
        // The screen shows no disjoint-subset tables.
        if (!path.empty() && a.estim.subsets.nsubsets > 1 && s.subsets != 0) {
            disjointrulers(a, s.vertical, s.yardstick);
            if (stopping(a)) return;
        }
        if (s.barchart > 0) facetsummaries(a);
    };
    r.kind = [&a](Destination) { return "Table 6 (" + a.settings.vertical + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState t7request(DialogContext& c, const T7Choices& choices, Destination where) {
    Analysis& a = c.a;
    auto codes = std::make_shared<std::string>();
    RequestSpec r = tablespec(c, "Save Table 7 as...", 97, "T7");
    r.options = [&, codes] {
        OptionResult o = t7options(a.settings, choices);
        *codes = o.text;
        return nomessage(c.services, o.message) && !codes->empty();
    };
    r.writer = [&a, codes](const std::string&) {
        a.settings.biasmode = 0;
        measurementreport(a, *codes);
    };
    r.kind = [codes](Destination) { return "Table 7 (" + *codes + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState t8request(DialogContext& c, const T8Choices& choices, Destination where) {
    Analysis& a = c.a;
    auto text = std::make_shared<std::string>();
    RequestSpec r = tablespec(c, "Save Table 8 as...", 981, "T8");
    r.clearerror = true;
    r.options = [&, text] {
        OptionResult o = t8options(choices);
        *text = o.text;
        return nomessage(c.services, o.message) && !text->empty();
    };
    r.writer = [&a, text](const std::string&) {
        a.settings.biasmode = 0;
        categorystatistics(a, *text);
    };
    r.kind = [text](Destination) { return "Table 8 (" + *text + ")"; };
    return runrequest(a, c.services, r, where);
}

void biascountstart(const Analysis& a, DialogState& d) {
    if (d.biascount >= 0) return;
    const bool ran = a.settings.biasdirection != 0 && !a.settings.arrange.empty();
    d.biascount = ran ? static_cast<std::int32_t>(biasselections(a.arrays).size()) - 1 : -1;
}

FormState biasrequest(DialogContext& c, const BiasChoices& choices, Destination where) {
    Analysis& a = c.a;
    DialogState& d = c.state;
    auto request = std::make_shared<BiasRequest>();
    RequestSpec r = tablespec(c, "Save Bias/Interaction Tables as...", 316, "Bias");
    r.biasstyle = true;
    r.errorstops = true;
    r.options = [&, request] {
        *request = biasoptions(a, d, choices);
        return nomessage(c.services, request->message) && !request->codes.empty();
    };
    r.writer = [&a, &d, request](const std::string&) {
        a.settings.biasmode = -1;
        a.run.estphase = 4;
        biascountstart(a, d);
        d.biascount += 1;
        d.nbiasterm = 2;
        BiasSelection selection = request->selection;
        selection.tablesub = d.biascount;
        d.biasterm1 = selection.facets[0];
        d.biasterm2 = selection.facets[1];
        ModelArrays& m = a.arrays;
        if (m.biasfacets.size() < 3) m.biasfacets.resize(3, 0);
        m.biasfacets[1] = selection.facets[0];
        m.biasfacets[2] = selection.facets[1];
        // The analysis hands its own plots to the chart builder.
        selection.excelplot13 = d.biasplot13;
        selection.excelplot14 = d.biasplot14;
        biasinteraction(a, selection, request->codes);
    };
    r.kind = [request](Destination) { return "Bias/Interaction (" + request->codes + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState anchorrequest(DialogContext& c, const AnchorChoices& choices, Destination where) {
    Analysis& a = c.a;
    auto texts = std::make_shared<AnchorTexts>();
    RequestSpec r = filespec(c, "Save Anchor File as...", 581, "Anc", 4);
    r.options = [&choices, texts] {
        *texts = anchoroptions(choices);
        return true;
    };
    r.writer = [&a, texts](const std::string&) { anchorsout(a, texts->flag, texts->data, texts->current); };
    r.kind = [texts](Destination) { return "Anchorfile (" + texts->flag + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState simulrequest(DialogContext& c, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = filespec(c, "Save Simulated Data File as...", 260, "Simulated data", 16);
    r.errorstops = false;
    r.chosen = [&a](const std::string& name) { a.spec.simulatedfile = name; };
    r.writer = [&a](const std::string&) { simulfile(a, -1); };
    r.kind = fixedkind("Simulated data file");
    return runrequest(a, c.services, r, where);
}

FormState specoutrequest(DialogContext& c, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = filespec(c, "Save SpecOuthor File as...", 581, "SpecOut", 4);
    r.errorstops = false;
    r.writer = [&a](const std::string&) { specsettingsout(a); };
    r.kind = [](Destination d) {
        return d == Destination::permanent ? "Specifications Settings" : "Specification Settings";
    };
    return runrequest(a, c.services, r, where);
}

FormState subsetrequest(DialogContext& c, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = filespec(c, "Save Subset File as...", 223, "Subset", 4);
    r.errorstops = false;
    r.writer = [&a](const std::string&) { subsetanchorfile(a); };
    r.kind = fixedkind("Subset group-anchor file");
    return runrequest(a, c.services, r, where);
}

FormState quillmarrequest(DialogContext& c, const QuillmarChoices& choices, Destination where) {
    Analysis& a = c.a;
    auto letters = std::make_shared<std::string>();
    RequestSpec r = filespec(c, "Save Quillmar control & data file as...", 284, "Quillmar", 5);
    r.writeropens = true;
    r.errorstops = false;
    r.fileargument = true;
    r.fileargumenttemp = false;
    r.options = [&, letters] {
        OptionResult o = quillmaroptions(choices);
        *letters = o.text;
        return nomessage(c.services, o.message) && !letters->empty();
    };
    r.writer = [&a, &choices, letters](const std::string& path) {
        std::vector<std::int16_t> rows, columns;
        for (std::size_t i = 0; i < choices.facets.size(); ++i) {
            const auto facet = static_cast<std::int16_t>(choices.facets[i]);
            if (i < choices.rows.size() && choices.rows[i]) rows.push_back(facet);
            if (i < choices.columns.size() && choices.columns[i]) columns.push_back(facet);
        }
        quillmarfile(a, *letters, rows, columns, path);
    };
    r.kind = [letters](Destination) { return "Quillmar control & data (" + *letters + ")"; };
    return runrequest(a, c.services, r, where);
}

FormState graphrequest(DialogContext& c, const LayoutChoices& choices, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = filespec(c, "Save Graph output file as...", 162, "Gr", 13);
    r.writeropens = true;
    r.options = [&] {
        layoutoptions(a.settings, choices);
        return true;
    };
    r.writer = [&a](const std::string& path) { curvedata(a, path, 4, ""); };
    r.kind = fixedkind("Graph output file");
    return runrequest(a, c.services, r, where);
}

namespace {

// The curve data as tab-separated text in a temporary file; "" when it failed.
std::string graphtext(DialogContext& c, const std::string& prefix) {
    Analysis& a = c.a;
    std::string text;
    tempfilename(a, prefix, ".txt", text);
    if (stopping(a) || text.empty()) return {};
    a.report.screenmode = 0;
    curvedata(a, text, 4, "\t");
    return ended(a) ? std::string() : text;
}

}  // namespace

FormState graphrrequest(DialogContext& c, const LayoutChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices);
    if (c.hide) c.hide();
    const std::string text = graphtext(c, "Gr");
    if (text.empty()) return FormState::hidden;
    std::string name = choose(c, "Save R Statistics Graph File as...", FileFilter::rstatistics);
    if (stopping(a) || name.empty()) return FormState::hidden;
    name = withextension(name, ".rdata");
    rexport(a, "GRFILE", text, name, "Y");
    c.services.addEditEntry(name, "Graph output file");
    if (!stopping(a)) a.run.errornumber = 0;
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

FormState graphexcelrequest(DialogContext& c) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    std::string name = choose(c, "Save Excel Graph File as...", FileFilter::excel);
    if (stopping(a) || name.empty()) return FormState::visible;
    if (c.hide) c.hide();
    name = withextension(name, ".xls");
    showline(a, "Writing graph output file ...");
    std::string text;
    tempfilename(a, "Graph", ".txt", text);
    if (stopping(a) || text.empty()) return FormState::hidden;
    a.report.screenmode = 0;
    const std::vector<std::string> lines = curvelines(a, 4, "\t", a.settings.hlines == "Y", a.settings.qm);
    std::vector<std::string> withname{name};
    withname.insert(withname.end(), lines.begin(), lines.end());
    if (!replacefile(a, text, withname)) return FormState::hidden;
    runsheetlink(a, "98", "0", text);
    if (stopping(a)) return FormState::hidden;
    c.services.addEditEntry(name, "Excel Graph output file");
    a.run.errornumber = 0;
    return FormState::hidden;  // the form stays loaded and hidden
}

FormState graphspssrequest(DialogContext& c, const LayoutChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices);
    std::string name = choose(c, "Save SPSS Graph File as...", FileFilter::spss);
    if (stopping(a) || name.empty()) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    name = spssname(name);
    std::string work;
    tempfilename(a, a.report.tablehead.empty() ? "Graph" : a.report.tablehead, ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    graphdatafile(a, work, name);
    if (ended(a)) return FormState::hidden;
    spssexport(a, work, name, "Graph");
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

FormState graphwebrequest(DialogContext& c, const LayoutChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices);
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    std::string work;
    tempfilename(a, a.report.tablehead.empty() ? "Graph" : a.report.tablehead, ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    const std::string page = work.substr(0, work.rfind('.') + 1) + "htm";
    addtempfile(a, page);
    const std::string kept = a.settings.csvalues;
    std::string style, script;
    webresources(style, script);
    graphwebpage(a, page, style, script);
    if (ended(a)) return FormState::hidden;
    a.settings.csvalues = kept;
    c.services.openWithDesktop(page);
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

// Score files.

namespace {

bool scorestart(DialogContext& c, ScoreChoices& choices, std::string& selection) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    selection = scoreoptions(a.settings, choices);
    a.settings.biasmode = 0;
    return !stopping(a) && !selection.empty();
}

void editorstep(DialogContext& c, const std::string& path) {
    std::string program;
    std::vector<std::string> args;
    editorcommand(c.a.settings.editor, path, program, args);
    c.services.startProgram(program, args, true, std::string());
}

}  // namespace

FormState scorerequest(DialogContext& c, ScoreChoices& choices, Destination where) {
    Analysis& a = c.a;
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    std::string base;
    if (where == Destination::permanent) {
        const std::string name = c.services.saveFile({"Save Score Files as...", 5811, FileFilter::text, false});
        if (stopping(a) || name.empty()) return FormState::visible;
        base = scorebasename(name);
    }
    if (c.hide) c.hide();
    if (where == Destination::screen) {
        a.report.screenmode = 1;
        for (std::int32_t f : chosenfacets(selection)) {
            scoresout(a, static_cast<std::int16_t>(f), "N", a.settings.csvalues);
            if (stopping(a)) return FormState::hidden;
        }
        return FormState::unloaded;
    }
    if (where == Destination::temporary) {
        tempfilename(a, "Score files", "", base);
        if (stopping(a) || base.empty()) return FormState::hidden;
    }
    a.report.screenmode = 0;
    for (std::int32_t f : chosenfacets(selection)) {
        std::string file = facetfilename(base, f);
        if (where == Destination::temporary) {
            file = base + "." + ltrimblanks(std::to_string(f)) + ".txt";
            addtempfile(a, file);
        }
        openoutput(a, file, 7);
        if (ended(a)) {
            if (a.run.errornumber == 37 && !stopping(a)) showline(a, "Incompatible file usage: " + file);
            if (where == Destination::temporary && !stopping(a)) a.run.errornumber = 0;
            return FormState::hidden;
        }
        const std::string lower = asciilower(file);
        const bool excel = endswith(lower, ".xls") || endswith(lower, ".xlsx");
        scoresout(a, static_cast<std::int16_t>(f), where == Destination::temporary ? "Temp" : excel ? "Excel" : "N", a.settings.csvalues);
        if (stopping(a)) return FormState::hidden;
        closefile(a, 7);
        if (stopping(a)) return FormState::hidden;
        editorstep(c, file);
        if (stopping(a)) return FormState::hidden;
        c.services.addEditEntry(file, scorekind(f));
        if (stopping(a)) return FormState::hidden;
    }
    if (where == Destination::temporary) a.run.errornumber = 0;
    return FormState::unloaded;
}

FormState scorerrequest(DialogContext& c, ScoreChoices& choices) {
    Analysis& a = c.a;
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    if (c.hide) c.hide();
    std::string base;
    tempfilename(a, "Score files", "", base);
    if (stopping(a) || base.empty()) return FormState::hidden;
    a.report.screenmode = 0;
    const std::string name = choose(c, "Save R Statistics File as...", FileFilter::rstatistics);
    if (stopping(a) || name.empty()) return FormState::hidden;
    const std::string stem = rstem(name);
    for (std::int32_t f : chosenfacets(selection)) {
        const std::string digits = std::to_string(f);
        const std::string text = base + "." + digits + ".txt";
        addtempfile(a, text);
        openoutput(a, text, 7);
        if (ended(a)) return FormState::hidden;
        const std::string kept = a.settings.csvalues;
        a.settings.csvalues = "\t";
        scoresout(a, static_cast<std::int16_t>(f), "Rstat", a.settings.csvalues);
        a.settings.csvalues = kept;
        if (stopping(a)) return FormState::hidden;
        closefile(a, 7);
        if (stopping(a)) return FormState::hidden;
        // R always gets the heading line: it names the columns.
        rexport(a, "SCFILE." + digits, text, stem + digits + ".rdata", "Y");
        c.services.addEditEntry(stem + digits + ".rdata", scorekind(f));
    }
    if (!stopping(a)) a.run.errornumber = 0;
    return FormState::unloaded;
}

FormState scoreexcelrequest(DialogContext& c, ScoreChoices& choices) {
    Analysis& a = c.a;
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    const std::string name = choose(c, "Save Excel Scorefile as...", FileFilter::excel);
    if (stopping(a) || name.empty()) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    const std::string base = excelbasename(name);
    showline(a, "Writing Scorefile output file ...");
    for (std::int32_t f : chosenfacets(selection)) {
        const auto& labels = a.arrays.facetlabel;
        if (static_cast<std::size_t>(f) >= labels.size() || labels[f].empty()) continue;
        std::string text;
        tempfilename(a, "Scorefile", ".txt", text);
        if (stopping(a) || text.empty()) return FormState::hidden;
        openoutput(a, text, 7);
        if (ended(a)) return FormState::hidden;
        const std::string book = facetfilename(base, f);
        printline(a, 7, book);
        scoresout(a, static_cast<std::int16_t>(f), "Excel", "\t");
        if (stopping(a)) return FormState::hidden;
        closefile(a, 7);
        runsheetlink(a, "98", "0", text);
        if (stopping(a)) return FormState::hidden;
        c.services.addEditEntry(book, excelscorekind(f));
    }
    return FormState::unloaded;
}

FormState scorespssrequest(DialogContext& c, ScoreChoices& choices) {
    Analysis& a = c.a;
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    const std::string chosen = choose(c, "Save SPSS Score File as...", FileFilter::spss);
    if (stopping(a) || chosen.empty()) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    const std::string name = spssname(chosen);
    std::string work;
    tempfilename(a, "Score", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    scorespss(a, selection, work, name);
    if (ended(a)) return FormState::hidden;
    spssexport(a, work, name, "Score");
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

FormState scorewebrequest(DialogContext& c, ScoreChoices& choices) {
    // The webpage needs no file dialog, whatever an earlier one left.
    Analysis& a = c.a;
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    std::string work;
    tempfilename(a, "Score", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    closefile(a, 7);
    const std::string stem = work.substr(0, work.rfind('.') + 1);
    const std::vector<std::int32_t> facets = chosenfacets(selection);
    std::string style, script;
    webresources(style, script);
    for (std::int32_t f : facets) {
        const std::string page = facets.size() == 1 ? stem + "htm" : stem + std::to_string(f) + ".htm";
        addtempfile(a, page);
        scorewebpage(a, static_cast<std::int16_t>(f), page, style, script);
        if (ended(a)) return FormState::hidden;
        c.services.openWithDesktop(page);
    }
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

// Residual file.

ResidualChoices residualload(const Analysis& a) {
    ResidualChoices r;
    r.layout = layoutload(a.settings);
    return r;
}

FormState residualrequest(DialogContext& c, const ResidualChoices& choices, Destination where) {
    Analysis& a = c.a;
    const std::int16_t selection = responseselection(choices.used, choices.unused);
    RequestSpec r = filespec(c, "Save Residuals Output File as...", 111, "Re", 5);
    r.options = [&] {
        layoutoptions(a.settings, choices.layout);
        return true;
    };
    r.writer = [&a, selection](const std::string& path) {
        const std::string lower = asciilower(path);
        const bool excel = endswith(lower, ".xls") || endswith(lower, ".xlsx");
        const std::string kind = path.empty() ? "N" : excel ? "Excel" : "N";
        residualsout(a, selection, kind, "");
    };
    r.kind = fixedkind("Residual output file");
    const FormState state = runrequest(a, c.services, r, where);
    if (where == Destination::temporary && !stopping(a)) a.run.errornumber = 0;
    return state;
}

FormState residualrrequest(DialogContext& c, const ResidualChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices.layout);
    if (c.hide) c.hide();
    std::string work;
    tempfilename(a, "Re", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    openoutput(a, work, 5);
    if (ended(a)) return FormState::hidden;
    a.report.screenmode = 0;
    const std::string kept = a.settings.csvalues;
    a.settings.csvalues = "\t";
    residualsout(a, responseselection(choices.used, choices.unused), "Rstat", a.settings.csvalues);
    a.settings.csvalues = kept;
    if (stopping(a)) return FormState::hidden;
    std::string name = choose(c, "Save R Statistics Residual File as...", FileFilter::rstatistics);
    if (stopping(a) || name.empty()) return FormState::hidden;
    name = withextension(name, ".rdata");
    rexport(a, "RESFILE", work, name, "Y");
    c.services.addEditEntry(name, "Residual output file");
    if (!stopping(a)) a.run.errornumber = 0;
    return FormState::unloaded;
}

FormState residualexcelrequest(DialogContext& c) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    std::string name = choose(c, "Save Excel Residual File as...", FileFilter::excel);
    if (stopping(a) || name.empty()) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    name = withextension(name, ".xls");
    showline(a, "Writing Residual output file ...");
    std::string work;
    tempfilename(a, "Residual", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    openoutput(a, work, 5);
    if (ended(a)) return FormState::hidden;
    printline(a, 5, name);
    residualsout(a, 0, "Excel", "\t");
    runsheetlink(a, "98", "0", work);
    if (stopping(a)) return FormState::hidden;
    c.services.addEditEntry(name, "Excel Residual output file");
    a.run.errornumber = 0;
    return FormState::hidden;  // the form stays loaded and hidden
}

FormState residualspssrequest(DialogContext& c, const ResidualChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices.layout);
    const std::string chosen = choose(c, "Save SPSS Residual File as...", FileFilter::spss);
    if (stopping(a) || chosen.empty()) return FormState::visible;
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    const std::string name = spssname(chosen);
    std::string work;
    tempfilename(a, "Residual", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    const std::string kept = a.settings.csvalues;
    residualspss(a, work, responseselection(choices.used, choices.unused), name);
    if (ended(a)) return FormState::hidden;
    a.settings.csvalues = kept;
    spssexport(a, work, name, "Residual/Response");
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

FormState residualwebrequest(DialogContext& c, const ResidualChoices& choices) {
    Analysis& a = c.a;
    if (!stopping(a)) a.run.errornumber = 0;
    layoutoptions(a.settings, choices.layout);
    if (c.hide) c.hide();
    a.report.screenmode = 0;
    std::string work;
    tempfilename(a, "Residual", ".txt", work);
    if (stopping(a) || work.empty()) return FormState::hidden;
    closefile(a, 7);
    const std::string page = work.substr(0, work.rfind('.') + 1) + "htm";
    addtempfile(a, page);
    const std::string kept = a.settings.csvalues;
    std::string style, script;
    webresources(style, script);
    residualwebpage(a, responseselection(choices.used, choices.unused), page, style, script);
    if (ended(a)) return FormState::hidden;
    a.settings.csvalues = kept;
    c.services.openWithDesktop(page);
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

}  // namespace kelvor
