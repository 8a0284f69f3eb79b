#include "analysis/spec/messagelines.h"

#include "analysis/core/errorreporter.h"
#include "analysis/core/screenwriters.h"

namespace kelvor {

void RunMessageLines::show(const std::string& line) { showline(a_, line); }
void RunMessageLines::warn(const std::string& line) { warnline(a_, line); }
void RunMessageLines::internalerror(const std::string& where) { kelvor::internalerror(a_, where); }

}  // namespace kelvor
