#include "analysis/spec/modelstep.h"

#include "analysis/state/analysis.h"
#include "analysis/spec/messagelines.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/modelsizes.h"
#include "analysis/spec/scalefileread.h"

namespace kelvor {

namespace {
bool goon(const Analysis& a) { return !stopping(a) && a.run.errornumber == 0; }
}  // namespace

bool modelstep(Analysis& a) {
    // The statements are checked at their own lines; a refusal keeps that line
    // number for its message, a success gives the reader its place back.
    const std::int64_t linecount = a.spec.linecount;
    const bool facets = a.arrays.nfacets > 0;
    if (facets) {
        modelslines(a);
        if (!goon(a)) return false;
        modelsetup(a);
        if (!goon(a)) return false;
    }
    if (a.arrays.nratingscales >= 0) {
        scalelines(a);
        if (!goon(a)) return false;
        scalefileread(a);
        if (!goon(a)) return false;
    }
    if (facets) {
        RunMessageLines lines(a);
        modelsizes(a.arrays, lines);
    }
    if (!goon(a)) return false;
    a.spec.linecount = linecount;
    return true;
}

}  // namespace kelvor
