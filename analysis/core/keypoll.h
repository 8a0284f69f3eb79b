#pragma once
// Key poll and run control: the only way the host's commands (step commands,
// pause, close requests) reach a running analysis. The window and the console
// post them to the host's queue; the key poll takes them.

namespace kelvor {

struct Analysis;
struct HostCommand;
struct RunControl;
enum class StepCommand;

// Dispatches host events and takes the host's commands; waits while paused;
// applies a pending step command while iterating. A cancel or a stop request
// becomes a close request and, inside the driver or a window handler that
// catches, raises the stop there. Safe to call from anywhere: a nested call
// only takes the commands.
void keypoll(Analysis& a);
// Waits up to `seconds` or until window input arrives, then polls the keys.
// Without a timer (`notimer`) it only polls. While `cancelled` is set it
// keeps polling until the run stops, so that the close request is served.
void waitseconds(Analysis& a, double seconds);
// Takes the host's commands (step, pause, finish, cancel, Newton value, Query,
// specification file, restart, settings changes) and its timer's ticks into
// the run.
void takecommands(Analysis& a);
// The synchronous form of posting, for the run's own work that a window's
// handler carries out (a request form writing a table): the command joins
// those already waiting and the run takes them all at once, in the order
// posted, so that it holds for the very next step. The timer's ticks stay
// for the key poll.
void sendcommand(Analysis& a, HostCommand command);
// After a step that can leave an error number: shows the pending error and, in
// batch mode or before the window is shown, stops the run through the problem
// stop (showpendingerror); then the key poll.
void errorcheck(Analysis& a);
// A step command (bigger or smaller changes) applied to the step factor or
// the Newton-Raphson step.
void applystepcommand(RunControl& r, StepCommand step);
// Asks the main window to close; on a console the run stops at once
// (raisestop).
void requestclose(Analysis& a);
// The shutdown, called only by the run driver and by the window's close
// after a run: closes files, ends started programs as the
// Closeonexit setting says, deletes the temporary files, runs a restart command.
void closedown(Analysis& a);
// Closes every numbered file and the work files.
void closefiles(Analysis& a);

}  // namespace kelvor
