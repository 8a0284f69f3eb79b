/*
 * Carries one output request from the form's options to a finished report. runrequest settles the
 * destination and name; for a file, writefile then opens it, has it written, closes it and starts
 * the editor on it, while screen output goes straight to write(). The RequestSpec flags decide who
 * opens and closes the file and whether an error ends the request. Steps share the run's error
 * number and stop state in Analysis, which are tested again between them. The returned FormState
 * tells the form whether to stay, hide or close.
 */
#include "analysis/dialogs/requestframe.h"

#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

// Error 37 is set without a message by the file layer: the request says it.
void incompatible(Analysis& a, const std::string& path) {
    RunReport report(a);
    if (a.run.errornumber == 37 && !stopping(a)) report.show("Incompatible file usage: " + path);
}

// A writer given by the form wins over the output request. The request is copied because the spec
// is const and the path must be filled in; an empty path means the screen.
void write(Analysis& a, const RequestSpec& spec, const std::string& path) {
    if (spec.writer) {
        spec.writer(path);
        return;
    }
    OutputRequest request = spec.request;
    request.path = path;
    carryout(a, request);
}

void openrequest(Analysis& a, const RequestSpec& spec, const std::string& path) {
    RunFiles files(a);
    if (spec.table)
        opentablefile(a, path);
    else if (!spec.writeropens)
        files.open(path, spec.filenumber);
}

// Gives `unloaded` only when the editor step and the Edit-menu entry are both done; an early end
// gives `hidden`, which leaves the form loaded.
FormState writefile(Analysis& a, DialogServices& services, const RequestSpec& spec, Destination where,
                    const std::string& path) {
    RunFiles files(a);
    openrequest(a, spec, path);
    if (ended(a)) {
        incompatible(a, path);
        return FormState::hidden;
    }
    // Switched only once the file is open, so a failed opening leaves the report's direction as it
    // was.
    reporttoscreen(a, false);
    write(a, spec, path);
    incompatible(a, path);
    if (spec.biasstyle && ended(a)) return FormState::hidden;
    if (spec.table)
        files.close(1);
    else if (spec.closeafter && !stopping(a))
        files.close(spec.filenumber);
    // Clearing has to come before the errorstops test. With clearerror set, an error 5 left by the
    // writer is back to 0 by then, and the editor still opens.
    if (spec.clearerror && !stopping(a)) clearrequesterror(a);
    if (stopping(a) || (spec.errorstops && a.run.errornumber != 0)) return FormState::hidden;

    std::string program;
    std::vector<std::string> args;
    editorcommand(a.settings.editor, path, program, args);
    // A permanent file needs only `fileargument`; a temporary one needs `fileargumenttemp` as
    // well.
    const bool passfile = spec.fileargument && (where == Destination::permanent || spec.fileargumenttemp);
    services.startProgram(program, args, true, passfile ? path : std::string());
    if (stopping(a)) return FormState::hidden;
    services.addEditEntry(path, spec.kind ? spec.kind(where) : std::string());
    return stopping(a) ? FormState::hidden : FormState::unloaded;
}

}  // namespace

void clearrequesterror(Analysis& a) { sendcommand(a, {HostCommandKind::clearerror}); }

void reporttoscreen(Analysis& a, bool screen) {
    sendcommand(a, {HostCommandKind::screenmode, {}, screen ? 1.0f : 0.0f});
}

std::string editcaption(const std::string& kind, const std::string& path) { return "Edit " + kind + " = " + path; }

std::string tableextension(TextForm ascii) { return ascii == TextForm::web ? ".htm" : ".txt"; }

// For "/opt/my ed/ed" -n, quotes included, the closing quote is at 14, so the program is the 13
// characters from 1 and " -n" is left for the arguments. Without a closing quote the whole
// remainder is the program.
void editorcommand(const std::string& editor, const std::string& path, std::string& program,
                   std::vector<std::string>& args) {
    args.clear();
    std::string rest = trimblanks(editor);
    if (rest.empty()) {
        program = "xdg-open";
    } else if (rest[0] == '"') {
        const std::size_t close = rest.find('"', 1);
        program = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        rest = close == std::string::npos ? std::string() : rest.substr(close + 1);
    } else {
        const std::size_t blank = rest.find(' ');
        program = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : rest.substr(blank);
    }
    std::size_t at = 0;
    // Runs of blanks give no empty arguments: "  -n   -w" yields -n and -w. Quotes have no meaning
    // in this part, so an argument cannot hold a blank.
    while (at < rest.size()) {
        const std::size_t start = rest.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const std::size_t end = rest.find(' ', start);
        args.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? rest.size() : end;
    }
    // Added as one element after the splitting, so blanks in the path do no harm.
    args.push_back(path);
}

FormState runrequest(Analysis& a, DialogServices& services, const RequestSpec& spec, Destination where) {
    // An error already reported by an earlier request does not block this one.
    if (!stopping(a)) clearrequesterror(a);
    // Calling an empty std::function throws, so a spec without a hide step is allowed for here.
    const auto hide = [&spec] {
        if (spec.hide) spec.hide();
    };
    if (spec.options && !spec.options()) return FormState::visible;
    if (stopping(a)) return FormState::visible;
    switch (where) {
        case Destination::permanent: {
            SaveRequest save = spec.save;
            save.webfirst = spec.table && a.settings.ascii == TextForm::web;
            if (save.filter == FileFilter::text && spec.table) save.filter = FileFilter::table;
            const std::string name = services.saveFile(save);
            // An empty name counts as no choice. The form has not been hidden yet, so it stays up
            // with its options.
            if (stopping(a) || name.empty()) return FormState::visible;
            hide();
            if (spec.chosen) spec.chosen(name);
            return writefile(a, services, spec, where, name);
        }
        case Destination::temporary: {
            hide();
            std::string name;
            name = RunFiles(a).tempname(spec.prefix, spec.table ? tableextension(a.settings.ascii) : ".txt");
            if (name.empty()) return FormState::hidden;
            return writefile(a, services, spec, where, name);
        }
        // No file, editor or Edit-menu entry here, but errors are cleared and tested in the same
        // order as in writefile.
        case Destination::screen:
            hide();
            reporttoscreen(a, true);
            write(a, spec, std::string());
            if (spec.clearerror && !stopping(a)) clearrequesterror(a);
            if (stopping(a) || (spec.errorstops && a.run.errornumber != 0)) return FormState::hidden;
            return FormState::unloaded;
    }
    return FormState::hidden;
}

}  // namespace kelvor
