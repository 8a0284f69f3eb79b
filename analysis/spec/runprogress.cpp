/*
 * Passes progress, key polling and error checks on to the free functions of the run, and answers
 * questions about its state. It reads the flags from run_ at each call and keeps no copies, so the
 * answers follow the run as it changes.
 */
#include "analysis/spec/runprogress.h"

#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void RunProgress::start() { progressstart(run_); }
void RunProgress::tick(std::int64_t count) { progresstick(run_, count); }
void RunProgress::end() { progressend(run_); }
void RunProgress::mark(const std::string& marks) { showmark(run_, marks); }
void RunProgress::endline(const std::string& marks) { colourline(run_, marks); }
void RunProgress::text(const std::string& text) { RunReport(run_).text(text); }
bool RunProgress::markdue() const { return run_.run.progressdue; }
void RunProgress::poll() { keypoll(run_); }
// The namespace is needed because the plain name would find this member, which takes no argument;
// the same holds for stopping below.
void RunProgress::errorcheck() { kelvor::errorcheck(run_); }
bool RunProgress::failed() const { return run_.run.errornumber != 0; }
bool RunProgress::fastforward() const { return run_.run.fastforward; }
bool RunProgress::stopping() const { return kelvor::stopping(run_); }

}  // namespace kelvor
