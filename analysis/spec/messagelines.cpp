#include "analysis/spec/messagelines.h"

#include "analysis/core/screenwriters.h"

namespace kelvor {

void MessageLines::show(const std::string& line) { showline(a_, line); }
void MessageLines::warn(const std::string& line) { warnline(a_, line); }

}  // namespace kelvor
