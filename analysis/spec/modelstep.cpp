#include "analysis/spec/modelstep.h"

#include "analysis/spec/modelsetup.h"
#include "analysis/spec/modelsizes.h"
#include "analysis/spec/scalefileread.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"

namespace kelvor {

namespace {
bool goon(const RunControl& run) { return !stopping(run) && run.errornumber == 0; }
}  // namespace

bool modelstep(SpecSteps& p) {
    // The statements are checked at their own lines; a refusal keeps that line
    // number for its message, a success gives the reader its place back.
    const std::int64_t linecount = p.spec.linecount;
    const bool facets = p.arrays.nfacets > 0;
    if (facets) {
        modelslines(p);
        if (!goon(p.run)) return false;
        modelsetup(p);
        if (!goon(p.run)) return false;
    }
    if (p.arrays.nratingscales >= 0) {
        scalelines(p.spec.scalerecords, p.models, p.files);
        if (!goon(p.run)) return false;
        scalefileread(p.models, p.arrays, p.textfiles, p.files, p.failures);
        if (!goon(p.run)) return false;
    }
    if (facets) modelsizes(p.arrays, p.lines);
    if (!goon(p.run)) return false;
    p.spec.linecount = linecount;
    return true;
}

}  // namespace kelvor
