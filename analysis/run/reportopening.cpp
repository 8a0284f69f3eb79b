#include "analysis/report/files.h"
#include "analysis/report/reportlines.h"
#include "analysis/run/analysis.h"
#include "analysis/run/banner.h"
#include "analysis/run/phases.h"
#include "analysis/spec/specerrors.h"

namespace kelvor {

Flow reportopening(Analysis& a) {
    const bool datainspec = a.spec.datainspec != 0;
    a.report.outputline.clear();
    openoutputfiles(a, datainspec);
    if (a.run.runstate == 2) return Flow::exit;
    if (a.run.errornumber != 0) {
        std::string place = a.report.outputline;
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
        a.run.errornumber = 0;
        return a.run.runstate == 2 ? Flow::exit : Flow::halt;
    }
    reportline(a, bannertext());
    reportline(a, a.rundate);
    // Table 1 prints the held warnings; until it is written they follow the banner.
    writeheldmessages(a);
    return a.run.runstate == 2 ? Flow::exit : Flow::go;
}

}  // namespace kelvor
