#pragma once
// Everything a table writer puts lines out with: the report line, the
// report's own text forms, the screen writers and the report file itself.
// Code outside core includes this; the files of core include the header of
// what they use, so that core has no include cycle.
#include "analysis/core/boxcodes.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reporttext.h"
#include "analysis/core/screenwriters.h"
