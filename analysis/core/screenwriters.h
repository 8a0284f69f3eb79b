#pragma once
// Everything that writes to the screen: the screen lines, warnings (which
// also reach the report) and the coloured progress texts. Code outside core
// includes this; the files of core include the header of what they use.
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/screenlines.h"
