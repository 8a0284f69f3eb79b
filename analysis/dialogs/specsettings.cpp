/*
 * Writes the sections in a fixed order and asks stopping() between them, so a stop request takes
 * effect after the section in progress and the sections still to come are skipped.
 */
#include "analysis/dialogs/specsettings.h"

#include "analysis/core/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/labelslisting.h"
#include "analysis/report/speclisting.h"

namespace kelvor {

void specsettingsout(Analysis& a) {
    showline(a, "Writing Specifications Settings file: ");
    if (stopping(a)) return;
    specificationlisting(a);
    if (stopping(a)) return;
    modelsout(a);
    if (stopping(a)) return;
    scalesout(a, "");
    if (stopping(a)) return;
    labelslisting(a, "");
    if (a.report.screenmode != 1) closefile(a, 4);
}

}  // namespace kelvor
