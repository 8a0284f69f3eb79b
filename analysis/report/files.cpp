/*
 * Passes the request on to the text files held by the analysis.
 */
#include "analysis/report/files.h"

#include "analysis/run/analysis.h"

namespace kelvor {

void closeallfiles(Analysis& a) { a.textfiles.closeall(); }

}  // namespace kelvor
