#pragma once
// The common frame of the request dialogs: Permanent Output File, Temporary
// Output File and Output to Screen, from the form's options through the
// file, its writer, the editor and the Edit menu. Each form gives its
// constants and its output request (or a writer of its own); the frame runs
// the steps in order and hands the request, with the file, to `carryout`.
#include <functional>
#include <string>
#include <vector>

#include "analysis/dialogs/dialogservices.h"
#include "analysis/output/outputrequest.h"
#include "analysis/state/choices.h"

namespace kelvor {

struct Analysis;

enum class Destination { permanent, temporary, screen };
// Where a request leaves its form.
enum class FormState { visible, hidden, unloaded };

struct RequestSpec {
    bool table = false;            // writes through the report as file 1
    SaveRequest save;              // title, help context and filter of the save dialog
    std::string prefix;            // temporary-name prefix
    int filenumber = 1;            // file requests: the writer's file number
    bool writeropens = false;      // the writer opens its file by path itself
    bool closeafter = false;       // the frame closes `filenumber` after the writer
    bool errorstops = true;        // an error left by the writer ends the request
    bool clearerror = false;       // the writer's pending error is cleared after it
    bool biasstyle = false;        // errors tested before closing; the file then stays open
    bool fileargument = false;     // the editor step passes the path (".htm" goes to the desktop)
    bool fileargumenttemp = true;  // ... also for temporary files
    // Options first; false when a message was shown (the form stays as it is).
    std::function<bool()> options;
    // Hides the form.
    std::function<void()> hide;
    // Called with the chosen permanent name before it is opened.
    std::function<void(const std::string&)> chosen;
    // What is written: the request, carried out with the file's path ("" in
    // screen mode), unless a writer of its own is given.
    OutputRequest request;
    std::function<void(const std::string& path)> writer;
    // The Edit-menu kind of a written file.
    std::function<std::string(Destination)> kind;
};

FormState runrequest(Analysis& a, DialogServices& services, const RequestSpec& spec, Destination where);

// The run's own fields that a request changes go through the host's queue
// in its synchronous form (sendcommand): each holds for the request's next
// step. The error an earlier request, or the request's writer, left is cleared:
void clearrequesterror(Analysis& a);
// Report lines go to the screen (true) or to the request's file:
void reporttoscreen(Analysis& a, bool screen);

// The editor command and the file: program, its fixed arguments, then the
// path. The editor setting is a program path, in double quotes when it holds
// a blank, followed by fixed arguments; an empty setting uses the desktop.
void editorcommand(const std::string& editor, const std::string& path, std::string& program,
                   std::vector<std::string>& args);

// The temporary extension of a table request: ".htm" exactly when ASCII=W.
std::string tableextension(TextForm ascii);

}  // namespace kelvor
