/*
 * Turns the choices of a dialog form into an output request and has it carried out, answering with
 * the state the form is left in. Text output goes through `send` or `runrequest`, with constants
 * looked up in `framerows`; the R, spreadsheet, SPSS and webpage kinds go through `handover`, with
 * theirs in `handoverrows`. Text score files follow a path of their own in `scorerequest`. The
 * functions share the run's settings and its pending error number, so options are applied before
 * the request is built, and the forms that check or hand over clear an earlier error first.
 */
#include "analysis/dialogs/requests.h"

#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/requestmenu.h"
#include "analysis/output/outputrequest.h"
#include "analysis/run/outputsteps.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

// The context holds references into the run, so the run, the services and the dialog state must
// outlive it. In the initialisers `run` is the parameter, the whole analysis, and not the member
// of the same name, which refers to its run control.
DialogContext::DialogContext(Analysis& run, DialogServices& services, DialogState& state, std::function<void()> hide)
    : a(run),
      services(services),
      state(state),
      hide(std::move(hide)),
      settings(run.settings),
      commands(run.host.commands()),
      arrays(run.arrays),
      models(run.models),
      subsets(run.estim.subsets),
      run(run.run) {}

namespace {

// True when the run is stopping or an error is pending; callers that must tell the two apart test
// `stopping` again.
bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

// An error already reported by an earlier request does not block this one.
// It is cleared before the form's options, as the frame does, so that a
// refused form leaves none pending.
void clearearlier(Analysis& a) {
    // While the run is stopping the error number is left as it stands.
    if (!stopping(a)) clearrequesterror(a);
}

// The forms that write through the request frame, by their request: what
// they write and the frame's constants.
struct FrameRow {
    RequestCommand request;
    RequestWhat what;
    // Zero in the rows that are not tables; `frame` copies it into the request either way.
    std::int32_t table;  // the table number of a table request
    const char* title;   // the save dialog's
    int help;
    const char* prefix;  // the temporary name's
    int filenumber;
    bool errorstops, clearerror, writeropens, fileargument, fileargumenttemp, biasstyle;
};

// request, what, table, title, help, prefix, file number, then errorstops,
// clearerror, writeropens, fileargument, fileargumenttemp, biasstyle.
const FrameRow framerows[] = {
    {RequestCommand::unexpectedtable, RequestWhat::table, 4, "Save Table 4 as...", 204, "T4", 1, false, false, false,
     true, true, false},
    {RequestCommand::datasummarytable, RequestWhat::table, 5, "Save Table 5 as...", 981, "T5", 1, false, true, false,
     true, true, false},
    {RequestCommand::rulerstable, RequestWhat::table, 6, "Save Table 6 as...", 961, "T6", 1, false, false, false, true,
     true, false},
    {RequestCommand::measurestable, RequestWhat::table, 7, "Save Table 7 as...", 97, "T7", 1, false, false, false, true,
     true, false},
    {RequestCommand::scalestructurestable, RequestWhat::table, 8, "Save Table 8 as...", 981, "T8", 1, false, true,
     false, true, true, false},
    {RequestCommand::biastables, RequestWhat::table, 12, "Save Bias/Interaction Tables as...", 316, "Bias", 1, true,
     false, false, true, true, true},
    {RequestCommand::anchorfile, RequestWhat::anchor, 0, "Save Anchor File as...", 581, "Anc", 4, true, false, false,
     false, true, false},
    {RequestCommand::graphfile, RequestWhat::graph, 0, "Save Graph output file as...", 162, "Gr", 13, true, false, true,
     false, true, false},
    {RequestCommand::residualfile, RequestWhat::residual, 0, "Save Residuals Output File as...", 111, "Re", 5, true,
     false, false, false, true, false},
    {RequestCommand::simulatedfile, RequestWhat::simulated, 0, "Save Simulated Data File as...", 260, "Simulated data",
     16, false, false, false, false, true, false},
    {RequestCommand::subsetfile, RequestWhat::subsets, 0, "Save Subset File as...", 223, "Subset", 4, false, false,
     false, false, true, false},
    {RequestCommand::quillmarfiles, RequestWhat::quillmar, 0, "Save Quillmar control & data file as...", 284,
     "Quillmar", 5, false, false, true, true, false, false},
    {RequestCommand::specificationsettings, RequestWhat::settings, 0, "Save SpecOuthor File as...", 581, "SpecOut", 4,
     false, false, false, false, true, false},
};

// Finds the constants by command, so the order of the rows does not matter except for the first,
// which is the fallback.
const FrameRow& framerow(RequestCommand request) {
    for (const FrameRow& row : framerows)
        if (row.request == request) return row;
    // A command without a row gets the constants of Table 4, so a new form that uses the frame
    // needs a row of its own.
    return framerows[0];
}

// The frame of the form of `command`: its row's constants and the request,
// with the choices the form made.
RequestSpec frame(DialogContext& c, RequestCommand command, OutputRequest request,
                  std::function<std::string(Destination)> kind) {
    const FrameRow& row = framerow(command);
    // The row decides what is written and the table number, whatever the caller put there. Callers
    // therefore pass an empty request or one that holds just the form's choices.
    request.what = row.what;
    request.table = row.table;
    const bool table = row.what == RequestWhat::table;
    RequestSpec r;
    r.table = table;
    // Tables are saved with the table filter and every other request of the frame with the text
    // filter.
    r.save = {row.title, row.help, table ? FileFilter::table : FileFilter::text, false};
    r.prefix = row.prefix;
    r.filenumber = row.filenumber;
    r.errorstops = row.errorstops;
    r.clearerror = row.clearerror;
    r.writeropens = row.writeropens;
    r.fileargument = row.fileargument;
    r.fileargumenttemp = row.fileargumenttemp;
    r.biasstyle = row.biasstyle;
    r.hide = c.hide;
    r.request = std::move(request);
    r.kind = std::move(kind);
    return r;
}

// Wraps a constant name for requests whose name does not depend on the destination. The lambda
// keeps its own copy of the string, because the caller's is often a temporary.
std::function<std::string(Destination)> fixedkind(const std::string& kind) {
    return [kind](Destination) { return kind; };
}

// The common way out for forms that need no hook in the frame. A form that sets `writer` or
// `chosen`, or names its output by destination, calls `runrequest` itself.
FormState send(DialogContext& c, RequestCommand command, OutputRequest request, const std::string& kind,
               Destination where) {
    return runrequest(c.a, c.services, frame(c, command, std::move(request), fixedkind(kind)), where);
}

// Both fields are set here because `handoverrow` looks a request up by the pair of them.
OutputRequest request(RequestWhat what, RequestKind kind) {
    OutputRequest r;
    r.what = what;
    r.kind = kind;
    return r;
}

// The choices of a table form: its codes.
OutputRequest withcodes(const std::string& codes) {
    // The kind of output keeps its default; `frame` fills in what is written.
    OutputRequest r;
    r.codes = codes;
    return r;
}

// The R, spreadsheet, SPSS and webpage kinds of the score, residual and graph
// forms: the save dialog (none for a webpage), the request carried out, then
// its files in the Edit menu and its webpages on the desktop.
struct HandoverRow {
    // `what` and `kind` together are the key of a row.
    RequestWhat what;
    RequestKind kind;
    const char* title;  // the save dialog's
    FileFilter filter;
    const char* working;  // the screen line before writing; "" none
    FormState done;       // where a finished request leaves the form
    bool clearerror;      // the error the writers left is cleared
};

// Each of graph, residual and score has one row for each of the four kinds. The title and filter
// of a webpage row are not used, since `handover` asks for no file there.
const HandoverRow handoverrows[] = {
    {RequestWhat::graph, RequestKind::rdata, "Save R Statistics Graph File as...", FileFilter::rstatistics, "",
     FormState::unloaded, true},
    {RequestWhat::graph, RequestKind::spreadsheet, "Save Excel Graph File as...", FileFilter::excel,
     "Writing graph output file ...", FormState::hidden, true},  // the form stays loaded and hidden
    {RequestWhat::graph, RequestKind::spss, "Save SPSS Graph File as...", FileFilter::spss, "", FormState::unloaded,
     false},
    {RequestWhat::graph, RequestKind::webpage, "", FileFilter::text, "", FormState::unloaded, false},
    {RequestWhat::residual, RequestKind::rdata, "Save R Statistics Residual File as...", FileFilter::rstatistics, "",
     FormState::unloaded, true},
    {RequestWhat::residual, RequestKind::spreadsheet, "Save Excel Residual File as...", FileFilter::excel,
     "Writing Residual output file ...", FormState::hidden, true},
    {RequestWhat::residual, RequestKind::spss, "Save SPSS Residual File as...", FileFilter::spss, "",
     FormState::unloaded, false},
    {RequestWhat::residual, RequestKind::webpage, "", FileFilter::text, "", FormState::unloaded, false},
    {RequestWhat::score, RequestKind::rdata, "Save R Statistics File as...", FileFilter::rstatistics, "",
     FormState::unloaded, true},
    {RequestWhat::score, RequestKind::spreadsheet, "Save Excel Scorefile as...", FileFilter::excel,
     "Writing Scorefile output file ...", FormState::unloaded, false},
    {RequestWhat::score, RequestKind::spss, "Save SPSS Score File as...", FileFilter::spss, "", FormState::unloaded,
     false},
    {RequestWhat::score, RequestKind::webpage, "", FileFilter::text, "", FormState::unloaded, false},
};

// Needs both `what` and `kind` to match; a pair without a row falls back to the first row, the R
// graph file.
const HandoverRow& handoverrow(RequestWhat what, RequestKind kind) {
    for (const HandoverRow& row : handoverrows)
        if (row.what == what && row.kind == kind) return row;
    return handoverrows[0];
}

// The file of a handed-over request as the chosen name gives it.
std::string handovername(RequestKind kind, const std::string& chosen) {
    // A webpage has no chosen name, so the default branch passes its empty string through.
    switch (kind) {
        case RequestKind::rdata: return withextension(chosen, ".rdata");
        case RequestKind::spreadsheet: return withextension(chosen, ".xls");
        case RequestKind::spss: return spssname(chosen);
        default: return chosen;
    }
}

// Whether a handed-over request broke off in writing its data, which leaves
// the form hidden and the error pending. Only a writer leaves an error before
// the data is handed on (R refusing a target that the run reads comes after
// it); the SPSS kind lists no file, the others one a facet of a score request
// or else one.
bool brokeoff(const Analysis& a, const OutputRequest& r, const std::vector<WrittenFile>& written) {
    // Without a pending error the request counts as finished, however few files were listed.
    if (a.run.errornumber == 0) return false;
    if (r.kind == RequestKind::spss) return true;
    // With an error pending, a score request for three facets that lists one file broke off (1 <
    // 3), while one that lists all three did not. A graph or residual request broke off if it
    // lists none (0 < 1).
    return written.size() < (r.what == RequestWhat::score ? r.files.size() : 1);
}

// `files` the chosen facets' files from the chosen name, for a score request.
FormState handover(DialogContext& c, OutputRequest request,
                   const std::function<std::vector<FacetFile>(const std::string&)>& files = {}) {
    // The order is: hide the form or ask for the file, name the files from the answer, write, then
    // hand over the results. The checks for a stop come after the steps during which the run may
    // have been stopped.
    Analysis& a = c.a;
    RunReport report(a);
    const HandoverRow& row = handoverrow(request.what, request.kind);
    // A context may come without a hide function, and calling an empty `std::function` would
    // throw.
    const auto hide = [&c] {
        if (c.hide) c.hide();
    };
    // R's dialog comes after the form is hidden: cancelling it leaves the form hidden.
    const bool hidefirst = request.kind == RequestKind::rdata || request.kind == RequestKind::webpage;
    if (hidefirst) hide();
    std::string chosen;
    if (request.kind != RequestKind::webpage) {
        // The dialog is built from the request's row, so title and filter follow from what is
        // written and its kind.
        chosen = c.services.saveFile({row.title, 5811, row.filter, false});
        // An empty name means that nothing was chosen. The form stays visible for another try,
        // unless it was hidden before the dialog came up.
        if (stopping(a) || chosen.empty()) return hidefirst ? FormState::hidden : FormState::visible;
    }
    // For the spreadsheet and SPSS kinds the form is hidden only now, so that a cancelled dialog
    // finds it still open.
    if (!hidefirst) hide();
    reporttoscreen(a, false);
    request.path = handovername(request.kind, chosen);
    // The facet files are derived from the name as chosen, not from `request.path`, which already
    // has its extension adjusted.
    if (files) request.files = files(chosen);
    if (*row.working != '\0') report.show(row.working);
    const std::vector<WrittenFile> written = carryout(a, request);
    // An empty kind marks a file to be opened on the desktop; a file with a kind is listed in the
    // Edit menu under it. Files written before an error are handed on too, because this loop runs
    // before the error is looked at.
    for (const WrittenFile& w : written) {
        if (w.kind.empty())
            c.services.openWithDesktop(w.path);
        else
            c.services.addEditEntry(w.path, w.kind);
    }
    if (stopping(a)) return FormState::hidden;
    // Tested before the error is cleared, since `brokeoff` reads the error number and the form
    // must leave it pending in that case.
    if (brokeoff(a, request, written)) return FormState::hidden;
    // An error still pending here came after the data was written. The rows with `clearerror` drop
    // it and the others leave it for later.
    if (row.clearerror) clearrequesterror(a);
    return row.done;
}

// The work files' prefix of the graph requests: the table heading when there is one.
std::string graphprefix(const Analysis& a) { return a.report.tablehead.empty() ? "Graph" : a.report.tablehead; }

}  // namespace

bool nomessage(DialogServices& services, const OptionMessage& m) {
    if (m.text.empty()) return true;
    // The caller keeps its form open after a message, so the choices can be corrected.
    services.showMessage(m.text, m.flags, m.caption, m.helpcontext);
    return false;
}

// The options go into the settings first, because the name of the table is built from `usort` as
// they leave it.
FormState t4request(DialogContext& c, const UnexpectedTableChoices& choices, Destination where) {
    t4options(c.a.settings, choices);
    return send(c, RequestCommand::unexpectedtable, {}, "Table 4 (" + c.a.settings.usort + ")", where);
}

FormState t5request(DialogContext& c, Destination where) {
    return send(c, RequestCommand::datasummarytable, {}, "Table 5", where);
}

// As with Table 4, the options are applied before `vertical` is read for the table's name.
FormState t6request(DialogContext& c, const RulersChoices& choices, Destination where) {
    t6options(c.a.settings, choices);
    return send(c, RequestCommand::rulerstable, {}, "Table 6 (" + c.a.settings.vertical + ")", where);
}

// The codes that `t7options` makes of the choices serve twice, as the request's codes and in the
// name of the table.
FormState t7request(DialogContext& c, const MeasurementReportsChoices& choices, Destination where) {
    clearearlier(c.a);
    const OptionResult o = t7options(c.a.settings, choices);
    // A message is shown before the codes are looked at. Either a message or empty codes refuses
    // the request and leaves the form open, with nothing sent.
    if (!nomessage(c.services, o.message) || o.text.empty()) return FormState::visible;
    return send(c, RequestCommand::measurestable, withcodes(o.text), "Table 7 (" + o.text + ")", where);
}

// Follows the steps of Table 7, but its options are worked out from the choices alone, without the
// settings.
FormState t8request(DialogContext& c, const ScaleStatisticsChoices& choices, Destination where) {
    clearearlier(c.a);
    const OptionResult o = t8options(choices);
    if (!nomessage(c.services, o.message) || o.text.empty()) return FormState::visible;
    return send(c, RequestCommand::scalestructurestable, withcodes(o.text), "Table 8 (" + o.text + ")", where);
}

void biascountstart(const Settings& s, const ModelArrays& m, DialogState& d) {
    // A count of zero or more has been set already and is kept, so the run's analyses are not
    // added a second time.
    if (d.biascount >= 0) return;
    // The run made bias analyses of its own only if it had both a direction and an arrangement.
    const bool ran = s.biasdirection != 0 && !s.arrange.empty();
    // The count is the number of the last analysis, starting from 0. With three selections it
    // becomes 2 and the first dialog analysis takes 3; with none it stays -1 and the first one
    // takes 0.
    d.biascount = ran ? static_cast<std::int32_t>(biasselections(m).size()) - 1 : -1;
}

// Uses a writer of its own in place of the plain `send`, because the table number and the plot
// choices have to be set when the tables are written.
FormState biasrequest(DialogContext& c, const BiasChoices& choices, Destination where) {
    Analysis& a = c.a;
    DialogState& d = c.state;
    clearearlier(a);
    const BiasRequest options = biasoptions(a.settings, a.arrays, d, choices);
    if (!nomessage(c.services, options.message) || options.codes.empty()) return FormState::visible;
    OutputRequest r = withcodes(options.codes);
    r.bias = options.selection;
    // The writer below captures `spec.request` and not `r`, because `frame` has put the kind of
    // output and table number 12 into that copy.
    RequestSpec spec = frame(c, RequestCommand::biastables, r, fixedkind("Bias/Interaction (" + options.codes + ")"));
    // The dialogs count their bias analyses, so that each carries the next
    // table numbers, and remember the facet pair.
    spec.writer = [&a, &d, r = spec.request](const std::string& path) mutable {
        // Counting happens inside the writer, so a request whose writer does not run uses up no
        // table number. The start value must be set before the increment that follows.
        biascountstart(a.settings, a.arrays, d);
        d.biascount += 1;
        // Two terms, the facet pair stored just below from the selection.
        d.nbiasterm = 2;
        r.bias.tablesub = d.biascount;
        d.biasterm1 = r.bias.facets[0];
        d.biasterm2 = r.bias.facets[1];
        // The analysis hands its own plots to the chart builder.
        r.bias.excelplot13 = d.biasplot13;
        r.bias.excelplot14 = d.biasplot14;
        // The path is known only when the frame calls the writer, so it is put into the writer's
        // own copy of the request.
        r.path = path;
        carryout(a, r);
    };
    return runrequest(a, c.services, spec, where);
}

// The flag text serves as the request's codes and also appears in the name of the file; the data
// and current texts travel beside it.
FormState anchorrequest(DialogContext& c, const AnchorChoices& choices, Destination where) {
    const AnchorTexts texts = anchoroptions(choices);
    OutputRequest r = withcodes(texts.flag);
    r.anchordata = texts.data;
    r.anchorcurrent = texts.current;
    return send(c, RequestCommand::anchorfile, r, "Anchorfile (" + texts.flag + ")", where);
}

FormState simulrequest(DialogContext& c, Destination where) {
    Analysis& a = c.a;
    RequestSpec r = frame(c, RequestCommand::simulatedfile, {}, fixedkind("Simulated data file"));
    // Records the chosen name in the run's specification, which a plain `send` would not do.
    r.chosen = [&a](const std::string& name) { a.spec.simulatedfile = name; };
    return runrequest(a, c.services, r, where);
}

FormState specoutrequest(DialogContext& c, Destination where) {
    return runrequest(c.a, c.services,
                      frame(c, RequestCommand::specificationsettings, {},
                            [](Destination d) {
                                // The wording depends on the destination: the plural
                                // "Specifications" is used for a permanent file and the singular
                                // for the others.
                                return d == Destination::permanent ? "Specifications Settings"
                                                                   : "Specification Settings";
                            }),
                      where);
}

FormState subsetrequest(DialogContext& c, Destination where) {
    return send(c, RequestCommand::subsetfile, {}, "Subset group-anchor file", where);
}

// The codes are checked before the facets are sorted into rows and columns, so a refused form
// builds no request.
FormState quillmarrequest(DialogContext& c, const QuillmarChoices& choices, Destination where) {
    clearearlier(c.a);
    const OptionResult o = quillmaroptions(choices);
    if (!nomessage(c.services, o.message) || o.text.empty()) return FormState::visible;
    OutputRequest r = withcodes(o.text);
    // `rows` and `columns` run parallel to `facets`, and a missing entry counts as not ticked.
    // With facets 1, 2, 3, rows {true, false} and columns {false, true, true}, the row facets are
    // 1 and the column facets 2 and 3. A facet ticked in both goes into both lists.
    for (std::size_t i = 0; i < choices.facets.size(); ++i) {
        const auto facet = static_cast<std::int16_t>(choices.facets[i]);
        if (i < choices.rows.size() && choices.rows[i]) r.rowfacets.push_back(facet);
        if (i < choices.columns.size() && choices.columns[i]) r.columnfacets.push_back(facet);
    }
    return send(c, RequestCommand::quillmarfiles, r, "Quillmar control & data (" + o.text + ")", where);
}

// The layout reaches the writer through the run's settings and not through the request, which is
// empty here.
FormState graphrequest(DialogContext& c, const LayoutChoices& choices, Destination where) {
    layoutoptions(c.a.settings, choices);
    return send(c, RequestCommand::graphfile, {}, "Graph output file", where);
}

namespace {

// The graph and residual requests of the other kinds: an earlier error does
// not block them, and the layout (when the form has one) is the run's.
FormState layouthandover(DialogContext& c, OutputRequest r, const LayoutChoices* layout) {
    // The error has to go before `handover` starts, because `brokeoff` would take an old one for a
    // failure of this request.
    clearearlier(c.a);
    // A null layout leaves the settings as they are, which the spreadsheet requests rely on.
    if (layout != nullptr) layoutoptions(c.a.settings, *layout);
    return handover(c, std::move(r));
}

OutputRequest graphhandover(const Analysis& a, RequestKind kind) {
    OutputRequest r = request(RequestWhat::graph, kind);
    // The R kind has a fixed prefix; SPSS and webpage work files are named after the table
    // heading, or "Graph" if it is empty.
    r.workprefix = kind == RequestKind::rdata ? "Gr" : graphprefix(a);
    return r;
}

}  // namespace

FormState graphrrequest(DialogContext& c, const LayoutChoices& choices) {
    return layouthandover(c, graphhandover(c.a, RequestKind::rdata), &choices);
}

// The form passes no layout here, so the workbook follows the layout already in the settings. The
// prefix is fixed, whatever the table heading.
FormState graphexcelrequest(DialogContext& c) {
    OutputRequest r = request(RequestWhat::graph, RequestKind::spreadsheet);
    r.workprefix = "Graph";
    return layouthandover(c, r, nullptr);
}

FormState graphspssrequest(DialogContext& c, const LayoutChoices& choices) {
    return layouthandover(c, graphhandover(c.a, RequestKind::spss), &choices);
}

FormState graphwebrequest(DialogContext& c, const LayoutChoices& choices) {
    return layouthandover(c, graphhandover(c.a, RequestKind::webpage), &choices);
}

// Score files.

namespace {

// The common start of the five score requests. It fills `selection` with the chosen facets and
// returns false when there are none or the run is stopping, on which the callers leave the form
// visible.
bool scorestart(DialogContext& c, ScoreChoices& choices, std::string& selection) {
    Analysis& a = c.a;
    clearearlier(a);
    selection = scoreoptions(a.settings, choices);
    // Posted through the host's command queue instead of being written to the settings directly,
    // and done even when no facet was chosen.
    sendcommand(a, HostCommand::settingschange([](Settings& s) { s.biasmode = 0; }));
    return !stopping(a) && !selection.empty();
}

OutputRequest scorehandover(RequestKind kind, const std::string& selection) {
    OutputRequest r = request(RequestWhat::score, kind);
    // The selection travels as text; the list of files, where a kind needs one, is added by the
    // caller or by the callback given to `handover`.
    r.facets = selection;
    r.workprefix = kind == RequestKind::rdata ? "Score files" : "Score";
    return r;
}

// One file a chosen facet, named by `name`.
std::vector<FacetFile> facetfiles(const std::string& selection, const std::function<std::string(std::int32_t)>& name) {
    std::vector<FacetFile> files;
    // The files come in the order in which `chosenfacets` gives the facets, and the writers'
    // results are matched to them by position.
    for (std::int32_t f : chosenfacets(selection)) files.push_back({f, name(f)});
    return files;
}

}  // namespace

// Handles the three destinations without the request frame, because one request writes several
// files and each has to be opened in the editor. Choosing the name comes before hiding the form,
// so a cancelled dialog leaves it visible.
FormState scorerequest(DialogContext& c, ScoreChoices& choices, Destination where) {
    Analysis& a = c.a;
    RunReport report(a);
    RunFiles runfiles(a);
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    std::string base;
    if (where == Destination::permanent) {
        const std::string name = c.services.saveFile({"Save Score Files as...", 5811, FileFilter::text, false});
        if (stopping(a) || name.empty()) return FormState::visible;
        base = scorebasename(name);
    }
    if (c.hide) c.hide();
    OutputRequest r = request(RequestWhat::score, RequestKind::text);
    // For the screen the entries carry facet numbers with empty names, and the request ends here:
    // there are no files to open or list.
    if (where == Destination::screen) {
        reporttoscreen(a, true);
        r.files = facetfiles(selection, [](std::int32_t) { return std::string(); });
        carryout(a, r);
        return stopping(a) ? FormState::hidden : FormState::unloaded;
    }
    if (where == Destination::temporary) {
        base = runfiles.tempname("Score files", "");
        // Without a temporary name nothing can be written. The form is hidden by now and stays so.
        if (base.empty()) return FormState::hidden;
        r.form = WriterForm::temporary;
        // A base of "work" gives facet 2 the file "work.2.txt".
        r.files = facetfiles(selection, [&base](std::int32_t f) { return base + "." + std::to_string(f) + ".txt"; });
        // The names are listed as temporary files before anything is written, so that files of a
        // request that breaks off are on the list as well.
        for (const FacetFile& file : r.files) addtempfile(a.temp, file.path);
    } else {
        r.files = facetfiles(selection, [&base](std::int32_t f) { return facetfilename(base, f); });
    }
    reporttoscreen(a, false);
    const std::vector<WrittenFile> written = carryout(a, r);
    // Files finished before an error are still opened and listed. The stop is tested around each
    // program start, so a stopping run opens no further files.
    for (const WrittenFile& w : written) {
        if (stopping(a)) return FormState::hidden;
        std::string program;
        std::vector<std::string> args;
        editorcommand(a.settings.editor, w.path, program, args);
        c.services.startProgram(program, args, true, std::string());
        if (stopping(a)) return FormState::hidden;
        c.services.addEditEntry(w.path, w.kind);
    }
    // The number of files written is also the index of the first one that was not. With three
    // files requested and one written, the message names `files[1]`; the size test keeps that
    // index within the list.
    if (ended(a)) {
        // The file layer sets error 37 without a message: the request says it.
        if (a.run.errornumber == 37 && !stopping(a) && written.size() < r.files.size())
            report.show("Incompatible file usage: " + r.files[written.size()].path);
        // A failed temporary request leaves no error behind, while one for permanent files leaves
        // it pending.
        if (where == Destination::temporary && !stopping(a)) clearrequesterror(a);
        return FormState::hidden;
    }
    if (where == Destination::temporary) clearrequesterror(a);
    return FormState::unloaded;
}

// The callback refers to the local `selection`, which works because `handover` calls it before
// returning and does not keep it.
FormState scorerrequest(DialogContext& c, ScoreChoices& choices) {
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    return handover(c, scorehandover(RequestKind::rdata, selection), [&selection](const std::string& chosen) {
        const std::string stem = rworkspacestem(chosen);
        // The facet number follows the stem directly: a stem of "abc" gives "abc2.rdata" for facet
        // 2.
        return facetfiles(selection, [&stem](std::int32_t f) { return stem + std::to_string(f) + ".rdata"; });
    });
}

// Unlike the R files, workbooks are written only for chosen facets that have a label. Leaving the
// others out of the list also keeps them out of the count that `brokeoff` compares with.
FormState scoreexcelrequest(DialogContext& c, ScoreChoices& choices) {
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    const auto& labels = c.a.arrays.facetlabel;
    return handover(c, scorehandover(RequestKind::spreadsheet, selection), [&](const std::string& chosen) {
        const std::string base = excelbasename(chosen);
        std::vector<FacetFile> files;
        for (std::int32_t f : chosenfacets(selection))
            if (!cell(labels, f, std::string()).empty()) files.push_back({f, facetfilename(base, f)});
        return files;
    });
}

FormState scorespssrequest(DialogContext& c, ScoreChoices& choices) {
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    // No callback is given, so the list of files stays empty; the request carries the selection
    // and the one path from the dialog.
    return handover(c, scorehandover(RequestKind::spss, selection));
}

FormState scorewebrequest(DialogContext& c, ScoreChoices& choices) {
    // The webpage needs no file dialog, whatever an earlier one left.
    std::string selection;
    if (!scorestart(c, choices, selection)) return FormState::visible;
    return handover(c, scorehandover(RequestKind::webpage, selection), [&selection](const std::string&) {
        // The names are empty as no file was chosen, but there is still one entry a facet, which
        // `brokeoff` needs to tell how many pages were due.
        return facetfiles(selection, [](std::int32_t) { return std::string(); });
    });
}

// Residual file.

ResidualChoices residualload(const Settings& s) {
    // Only the layout comes from the settings; the response choices start at their defaults, used
    // on and unused off.
    ResidualChoices r;
    r.layout = layoutload(s);
    return r;
}

FormState residualrequest(DialogContext& c, const ResidualChoices& choices, Destination where) {
    Analysis& a = c.a;
    // The layout goes into the settings before the request is sent, because the request itself
    // carries only the response selection.
    layoutoptions(a.settings, choices.layout);
    OutputRequest r;
    r.responses = responseselection(choices.used, choices.unused);
    const FormState state = send(c, RequestCommand::residualfile, r, "Residual output file", where);
    // After a temporary file the error is dropped, so that it does not stay with the run; for the
    // other destinations it is left pending. The form state was taken before and is not changed by
    // this.
    if (where == Destination::temporary && !stopping(a)) clearrequesterror(a);
    return state;
}

namespace {

// The responses are part of the request, while the layout of the same choices is applied to the
// settings later, by `layouthandover`.
OutputRequest residualhandover(RequestKind kind, const ResidualChoices& choices, const std::string& workprefix) {
    OutputRequest r = request(RequestWhat::residual, kind);
    r.responses = responseselection(choices.used, choices.unused);
    r.workprefix = workprefix;
    return r;
}

}  // namespace

FormState residualrrequest(DialogContext& c, const ResidualChoices& choices) {
    return layouthandover(c, residualhandover(RequestKind::rdata, choices, "Re"), &choices.layout);
}

FormState residualexcelrequest(DialogContext& c) {
    // The workbook has the residual file's own response selection.
    OutputRequest r = residualhandover(RequestKind::spreadsheet, {}, "Residual");
    // Replaces the selection that the default choices gave in the line before.
    r.responses = 0;
    return layouthandover(c, r, nullptr);
}

FormState residualspssrequest(DialogContext& c, const ResidualChoices& choices) {
    return layouthandover(c, residualhandover(RequestKind::spss, choices, "Residual"), &choices.layout);
}

FormState residualwebrequest(DialogContext& c, const ResidualChoices& choices) {
    return layouthandover(c, residualhandover(RequestKind::webpage, choices, "Residual"), &choices.layout);
}

}  // namespace kelvor
