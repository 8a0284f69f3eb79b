/*
 * Passes the specification steps' messages, progress ticks and key polls to the run's own
 * routines, all through a reference to one `Analysis`, which must outlive these objects.
 */
#include "analysis/spec/messagelines.h"

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"

namespace kelvor {

void RunMessageLines::show(const std::string& line) { showline(a_, line); }
void RunMessageLines::warn(const std::string& line) { warnline(a_, line); }
// The namespace is needed because the plain name would find this method instead.
void RunMessageLines::internalerror(const std::string& where) { kelvor::internalerror(a_, where); }

void RunProgress::start() { progressstart(a_); }
void RunProgress::tick(std::int64_t count) { progresstick(a_, count); }
void RunProgress::end() { progressend(a_); }
void RunProgress::poll() { keypoll(a_); }
bool RunProgress::ended() const { return a_.run.errornumber != 0 || a_.run.fastforward; }
bool RunProgress::stopping() const { return kelvor::stopping(a_); }

}  // namespace kelvor
