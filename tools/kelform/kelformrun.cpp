/*
 * Carries out one whole kelform run, from the command line to the finished output files. Run::go
 * takes the phases in a fixed order and stops at the first that fails; they share one RunState,
 * which the keywords fill and the later passes read and change. Output goes to temporary files
 * that take their final names only in closefiles, after the data pass. Whenever a prompt may have
 * changed a path, the outputs are compared again with the files being read. Three flags, for batch
 * mode, a failed prompt and a cancelled dialog, shape the outcome handed back.
 */
#include "tools/kelform/kelformrun.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/notwritten.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/keywords.h"
#include "tools/kelform/launch.h"
#include "tools/kelform/records.h"
#include "tools/kelform/runner.h"
#include "tools/kelform/runstate.h"
#include "tools/kelform/specout.h"
#include "tools/kelform/spinput.h"

namespace kelvor::kelform {

namespace fs = std::filesystem;

namespace {

std::string inquotes(const std::string& name) { return "\"" + trimblanks(name) + "\""; }

// The same file under two names (links and ".." included), existing or not.
bool samefile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ea, eb, ec;
    // Also resolves paths whose last part does not exist yet, which suits an output still to be
    // made.
    const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    if (!ea && !eb && ca == cb) return true;
    // Catches what the path comparison cannot, such as two hard links to one file. A file that
    // does not exist gives an error here and so counts as different.
    return fs::equivalent(a, b, ec) && !ec;
}

// "; Run on " + MM-DD-YYYY HH:MM:SS.
std::string runon() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &local);
    return std::string("; Run on ") + text;
}

// The state of a single run, used for one call of go. It keeps references to the host and the
// setup, so both must outlive it. The bool steps return false once the reason has been reported or
// a dialog was cancelled, and their callers only pass the false on.
class Run {
public:
    Run(RunHost& host, const RunSetup& setup) : host_(host), setup_(setup), folder_(setup.workingfolder) {}
    RunOutcome go();

private:
    // An error the run itself finds: one report, then the end of the run.
    bool error(const std::string& message, const std::string& text = std::string()) {
        errorreport(host_, state_.variablelist, {message, 0, text, 0, std::string(), std::string()});
        return false;
    }
    void batchon() {
        // Batch mode can be asked for by the setup, the command line and any keyword line, but the
        // host is told once. Nothing turns it off again.
        if (batch_) return;
        batch_ = true;
        host_.setbatch();
    }
    bool prompt(std::string& name, const std::string& kind, FileMode mode, platform::PendingFile* pending) {
        if (fileprompt(host_, setup_.launchers, name, folder_, kind, mode, batch_, pending)) return true;
        // Set for a cancel as well as for giving up; go then returns before it sets a status.
        gaveup_ = true;
        // A dialog the user cancelled ends the program; without a window the run stops.
        if (host_.visible() && !batch_) cancelled_ = true;
        return false;
    }
    // No output may be one of the files the run reads.
    bool compatible(const std::string& output) {
        // Paths not known yet are empty, and samefile never matches an empty path, so this can be
        // called at any stage.
        for (const std::string* input : {&keywordpath_, &spinputpath_, &inputpath_})
            if (samefile(output, *input)) return error("Incompatible file usage: " + output);
        return true;
    }
    bool compatibleoutputs() { return compatible(specpath_) && compatible(outputpath_); }

    bool commandline();
    bool commandtoken(const std::string& token);
    bool choosekeywordfile();
    bool keywordlines();
    bool checks();
    bool openspecfile();
    bool spinput();
    bool inputfile();
    bool passes();
    bool closefiles();
    void sayoutputsnotwritten();
    void counts();

    RunHost& host_;
    const RunSetup& setup_;
    RunState state_;
    std::string folder_;
    std::string keywordfile_;                                                    // as named
    std::string keywordpath_, specpath_, outputpath_, spinputpath_, inputpath_;  // full paths once known
    int barenames_ = 0;
    bool batch_ = false;
    bool gaveup_ = false;
    bool cancelled_ = false;
    // Declared before the streams, so that on destruction the streams close first and the pending
    // files go after them.
    platform::PendingFile specpending_, outputpending_;
    std::ofstream spec_, output_;
};

bool Run::commandtoken(const std::string& token) {
    const std::string masked = maskquotes(token, 'x', true);
    // Quoted separators do not count, so a quoted file name with a comma or an equals sign is
    // still a bare name. The first bare name is the keyword file, the second the output, and a
    // third is an error.
    if (masked.find_first_of("=,") == std::string::npos) {
        ++barenames_;
        if (barenames_ == 1)
            keywordfile_ = trimblanks(token);
        else if (barenames_ == 2)
            state_.keys.output = token;
        else
            return error("Missing equals (=) sign in command line", token);
        return true;
    }
    FieldList fields;
    int count = 0;
    std::string line = token;
    const std::string problem = splitkeyline(count, line, fields, false);
    if (!problem.empty()) return error(problem, token);
    // Reached by a token such as 1,2 whose first separator is a comma: it has fields but no
    // keyword.
    if (fields[0].empty()) return error("No keyword before = sign in command line", token);
    // The handler returns its error text, so an empty result means success.
    return handlekeyline(host_, state_.keys, state_.controlvalues, state_.variablelist, asciiupper(fields[0]), fields,
                         count, token)
        .empty();
}

bool Run::commandline() {
    for (std::string token : setup_.args) {
        // An unclosed quote closes at the end of the token; ";" outside quotes
        // starts a comment that runs to the end of the command line.
        if (maskquotes(token, 'x', false) != maskquotes(token, 'x', true)) token += '"';
        const std::size_t semicolon = maskquotes(token, 'x', true).find(';');
        const bool comment = semicolon != std::string::npos;
        if (comment) {
            // What stands before the semicolon still counts: Batch=Yes;test is handled as
            // Batch=Yes, and the remaining tokens are then ignored.
            token.erase(semicolon);
            if (!trimblanks(token).empty() && !commandtoken(token)) return false;
            break;
        }
        if (!commandtoken(token)) return false;
    }
    return true;
}

bool Run::choosekeywordfile() {
    // Holds the question for the dialog and, when nobody can be asked, the line logged as the
    // reason for stopping.
    std::string title = "What is the Keyword file?";
    auto exists = [&](const std::string& name) {
        std::error_code ec;
        // The path is completed only for the test. The name itself stays as typed, for the log and
        // the header line; go completes it through the prompt.
        const std::string path = completename(name, folder_);
        return fs::exists(path, ec) && !fs::is_directory(path, ec);
    };
    if (!keywordfile_.empty()) {
        logline(host_, "Keyword file name: " + keywordfile_);
        if (!exists(keywordfile_)) {
            title = "Keyword file: " + keywordfile_ + " not found, please re-enter:";
            keywordfile_.clear();
        }
    }
    while (keywordfile_.empty()) {
        if (batch_ || !host_.visible()) {
            host_.errorbegin();
            logline(host_, title);
            host_.errorend();
            return false;
        }
        keywordfile_ = trimblanks(host_.askfile(title, folder_, false));
        if (keywordfile_.empty()) return false;
        if (!exists(keywordfile_)) {
            title = "Keyword file: " + keywordfile_ + " not found, please re-enter:";
            keywordfile_.clear();
        }
    }
    return true;
}

bool Run::keywordlines() {
    std::ifstream in(keywordpath_, std::ios::in | std::ios::binary);
    FieldList fields;
    int count = 0;
    std::string raw, content;
    ControlValues& controlvalues = state_.controlvalues;
    while (true) {
        // The line counter is itself a control value, so blank and comment lines count too and
        // error reports give the true line number.
        nextkeyline(in, raw, content, controlvalues[kKeywordLine]);
        if (content.empty()) break;
        // Split from a copy because splitkeyline cuts the keyword off its argument. The count is
        // carried from line to line, as it tells the split which old fields to clear.
        std::string line = content;
        const std::string problem = splitkeyline(count, line, fields, false);
        if (!problem.empty()) {
            errorreport(host_, state_.variablelist, {problem, 0, raw, controlvalues[kKeywordLine], raw, std::string()});
            return false;
        }
        // A line of nothing but commas has neither keyword nor filled field, and it ends the
        // keywords like the end of the file.
        if (fields[0].empty() && count == 0) break;
        if (!handlekeyline(host_, state_.keys, controlvalues, state_.variablelist, asciiupper(fields[0]), fields, count,
                           raw)
                 .empty())
            return false;
        // Takes effect at once, so a later prompt in this run no longer waits for a user.
        if (state_.keys.batch) batchon();
    }
    return true;
}

bool Run::checks() {
    KeywordFile& keys = state_.keys;
    if (keys.program.empty()) return error("No format keywords");
    // Each block that a keyword opened must have been closed by the last line; a depth above 0 is
    // the number still open.
    if (keys.depth > 0) return error("Not enough $AGAIN and $ENDIF keywords by" + numbertext(keys.depth));
    if (!keys.ratingcommand) logline(host_, "No $RATING= found.  Labels= will be output, but no data");
    if (!trimblanks(keys.output).empty()) {
        // From here on one rule holds: spoutput always names a file, and an empty output means
        // that both parts go into that file. Two names for one file therefore become one, and a
        // lone $Output=a.txt moves to spoutput. Without this, two streams would write to the same
        // target.
        if (keys.output == keys.spoutput || samefile(completename(trimblanks(keys.output), folder_),
                                                     completename(trimblanks(keys.spoutput), folder_))) {
            keys.output.clear();
        } else if (trimblanks(keys.spoutput).empty()) {
            keys.spoutput = keys.output;
            keys.output.clear();
        }
    } else if (trimblanks(keys.spoutput).empty()) {
        return error("No valid $OUTPUT keyword");
    }
    keys.output = trimblanks(keys.output);
    keys.spoutput = trimblanks(keys.spoutput);
    // What the outputs will be, so that a clash is refused before anything is written.
    if (!keys.spinput.empty()) spinputpath_ = completename(trimblanks(keys.spinput), folder_);
    if (!keys.input.empty()) inputpath_ = completename(trimblanks(keys.input), folder_);
    specpath_ = completename(keys.spoutput, folder_);
    // Stays empty when one file takes both parts, so the clash test passes over it.
    outputpath_ = completename(keys.output, folder_);
    return compatibleoutputs();
}

bool Run::openspecfile() {
    KeywordFile& keys = state_.keys;
    const std::string kind = keys.output.empty() ? "$Output+$Spoutput" : "$Spoutput";
    logline(host_, "Opening the " + kind + " file: " + inquotes(keys.spoutput) + "..");
    if (!prompt(keys.spoutput, kind, FileMode::out, &specpending_)) return false;
    // The user may have entered another name at the prompt, so the clash test of checks has to be
    // repeated with the path really used.
    specpath_ = keys.spoutput;
    if (!compatible(specpath_)) return false;
    errno = 0;
    // Writes go to the temporary file; the target keeps its content until closefiles commits.
    spec_.open(specpending_.temppath(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!spec_) return error(notwritten(specpath_, errno));
    return true;
}

bool Run::spinput() {
    KeywordFile& keys = state_.keys;
    state_.controlvalues[kSpinputLine] = 0;
    if (trimblanks(keys.spinput).empty()) {
        // Without a specification file to read, the label pass runs whatever the keywords set.
        keys.skiplabelpass = false;
        return true;
    }
    logline(host_, "Phase 3: Reading $Spinput file " + inquotes(keys.spinput) + "..");
    if (!prompt(keys.spinput, "$Spinput", FileMode::in, nullptr)) return false;
    spinputpath_ = keys.spinput;
    // The prompt may have changed the input this time, so both outputs are tested against it
    // again.
    if (!compatibleoutputs()) return false;
    std::ifstream in(keys.spinput, std::ios::in | std::ios::binary);
    return readspinput(host_, in, state_).empty();
}

bool Run::inputfile() {
    KeywordFile& keys = state_.keys;
    ControlValues& controlvalues = state_.controlvalues;
    if (controlvalues[kFacets] < 1) return error("No valid $Facets=? keyword");
    // Added only for a separate data file; with one combined file there is no other name to give.
    if (!keys.output.empty()) keys.headers.push_back("Data file = " + keys.output);
    logline(host_, "Opening the $Input file: " + inquotes(keys.input) + "..");
    if (!prompt(keys.input, "Data file", FileMode::in, nullptr)) return false;
    inputpath_ = keys.input;
    if (!compatibleoutputs()) return false;
    examineinput(host_, keys.input);
    DataFile data(host_);
    state_.totalrecords = countingpass(data, keys.input, keys.recordlength, controlvalues);
    state_.variablelist.clear();
    // Facets count from 1, and entry 0 is left alone.
    for (int f = 1; f <= controlvalues[kFacets]; ++f) state_.current[f] = -1;
    return true;
}

bool Run::passes() {
    KeywordFile& keys = state_.keys;
    DataFile data(host_);
    if (!keys.skiplabelpass) {
        logline(host_, "Phase 4: Reading labels from Input file " + inquotes(keys.input) + "..");
        if (!labelpass(host_, state_, data, keys.input).empty()) return false;
    }
    // Reset after the label pass, so that its warnings do not count towards the data pass.
    state_.controlvalues[kLabelWarnings] = 0;

    logline(host_, " ");
    logline(host_, "Phase 5: Writing to $Spoutput file " + inquotes(keys.spoutput) + "..");
    // Written before $Output is even prompted for. In a combined file this order puts the
    // specifications ahead of the data.
    writespecfile(spec_, state_);

    logline(host_, "Phase 6: Writing formatted data to $Output file " +
                       inquotes(keys.output.empty() ? keys.spoutput : keys.output) + "..");
    // Ratings go to the specification stream unless a separate $Output file is opened below.
    std::ostream* out = &spec_;
    if (!keys.output.empty()) {
        if (!prompt(keys.output, "$Output", FileMode::out, &outputpending_)) return false;
        outputpath_ = keys.output;
        if (!compatible(outputpath_)) return false;
        errno = 0;
        output_.open(outputpending_.temppath(), std::ios::out | std::ios::binary | std::ios::trunc);
        if (!output_) return error(notwritten(outputpath_, errno));
        out = &output_;
    } else {
        // In a combined file this line must follow the specifications and precede the first
        // rating. The separate file gets no such line here.
        writeoutline(spec_, "Data =", state_.models);
    }
    if (keys.ratingcommand) {
        // Variables left by the label pass must not reach the expressions of the data pass, so
        // each pass starts with an empty list.
        state_.variablelist.clear();
        if (!datapass(host_, state_, data, keys.input, *out).empty()) return false;
    }
    return true;
}

// The outputs take their names only now, complete; a failed run leaves the
// files that were there.
bool Run::closefiles() {
    for (auto [stream, pending] : {std::pair{&spec_, &specpending_}, std::pair{&output_, &outputpending_}}) {
        if (!stream->is_open()) continue;
        errno = 0;
        stream->close();
        // Stream errors stick, so this finds a write that failed at any time during the run as
        // well as a failing last flush. Both streams are closed and tested before the first
        // commit: a full disk noticed here leaves both targets as they were.
        if (stream->fail()) return error(notwritten(pending->finalpath(), errno));
    }
    std::string problem;
    for (platform::PendingFile* pending : {&specpending_, &outputpending_}) {
        // An empty temporary path means that this output was never created, as with $Output in a
        // combined run.
        if (pending->temppath().empty()) continue;
        if (!pending->commit(true, &problem)) return error(notwritten(pending->finalpath(), problem));
    }
    return true;
}

// After a failure the phases' lines have named the outputs: they were not
// written, and a file of that name keeps what it held. The $Output file is
// named too when the run ended before it was opened.
void Run::sayoutputsnotwritten() {
    const KeywordFile& keys = state_.keys;
    for (auto [kind, pending] : {std::pair{"$Spoutput", &specpending_}, std::pair{"$Output", &outputpending_}}) {
        std::string path = pending->finalpath();
        if (pending->temppath().empty()) {
            // An output without a temporary file is passed over, with one exception: a separate
            // $Output whose run got as far as creating the $Spoutput file. A run that fails in
            // checks therefore names neither.
            if (pending != &outputpending_ || specpending_.temppath().empty() || trimblanks(keys.output).empty())
                continue;
            path = completename(trimblanks(keys.output), folder_);
        }
        std::error_code ec;
        // The target is untouched by writing, so a file found under that name is the earlier one.
        const bool kept = fs::exists(path, ec);
        logownline(host_, std::string(kind) + " file not written" + (kept ? ", the earlier file kept: " : ": ") + path);
    }
}

void Run::counts() {
    const KeywordFile& keys = state_.keys;
    logline(host_, "Input file lines:" + numbertext(state_.controlvalues[kRecords]));
    logline(host_, "Input file line groups:" + numbertext(state_.controlvalues[kLineGroups]));
    logline(host_, "Label specifications written to $Spoutput file: " + keys.spoutput);
    logline(host_, "Formatted ratings written to $Output file: " + (keys.output.empty() ? keys.spoutput : keys.output));
    logline(host_, "Number of ratings =" + numbertext(state_.ratings) +
                       " Lines of data = " + numbertext(state_.pending.lineswritten));
}

RunOutcome Run::go() {
    RunOutcome outcome;
    startitems(host_, setup_.launchers);
    logline(host_, versionline());
    logline(host_, "Editor = " + commandtext(setup_.launchers.editor));
    if (setup_.headless) batchon();

    logline(host_, "Phase 1: Examining the DOS command line..");
    bool ok = commandline();
    // Also done after a failed command line, so that the outcome still reports the batch mode
    // asked for before the error.
    if (state_.keys.batch) batchon();
    if (ok) {
        if (!choosekeywordfile()) {
            outcome.batch = true;  // no keyword file: the program ends
            return outcome;
        }
        logline(host_, "Phase 2: Processing keywords from " + inquotes(keywordfile_) + "..");
        // Two strings on purpose: the prompt completes the path, while the header and the log keep
        // the name as given.
        keywordpath_ = keywordfile_;
        // Comes before the other prompts, and a keyword file named with a folder makes that folder
        // the working folder. Names inside the keyword file are then taken beside it.
        if (!prompt(keywordpath_, "Keyfile", FileMode::in, nullptr)) {
            outcome.batch = batch_ || cancelled_;
            return outcome;
        }
        KeywordFile& keys = state_.keys;
        keys.headers.push_back("; " + versionline());
        keys.headers.push_back(runon());
        keys.headers.push_back("; from Keyword file: " + keywordfile_);
        // The order matters: checks settles the output names that openspecfile needs, spinput
        // decides whether passes must run the label pass, and inputfile counts the records before
        // passes reads them. The first false skips the rest, so closefiles commits only when all
        // the others succeeded.
        ok = keywordlines() && checks() && openspecfile() && spinput() && inputfile() && passes() && closefiles();
        if (ok)
            counts();
        else
            sayoutputsnotwritten();
    }
    outcome.batch = batch_ || cancelled_;
    outcome.stopped = state_.stopped;
    if (gaveup_) return outcome;  // a prompt that gave up ends without the end-of-run step
    outcome.status = ok ? 0 : 1;
    // Left unset after a failure, since the file of that name is then not this run's work.
    if (ok) outcome.spoutput = state_.keys.spoutput;
    // The editor opens only for someone who can see it: not in batch mode, nor when the run was
    // stopped.
    if (ok && !batch_ && !outcome.stopped) {
        // The specification file opens in the editor; that process is not kept.
        LaunchCommand editor = setup_.launchers.editor;
        editor.args.push_back(outcome.spoutput);
        startcommand(editor);
    }
    return outcome;
}

}  // namespace

RunOutcome kelformrun(RunHost& host, const RunSetup& setup) { return Run(host, setup).go(); }

}  // namespace kelvor::kelform
