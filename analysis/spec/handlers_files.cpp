// Keywords that name output files. The names given on the command line come
// first: the keywords that name one file each set it only while it is empty.
#include "analysis/core/analysis.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"

namespace kelvor {

namespace {
bool setwhenempty(Analysis& a, std::string& name) {
    if (name.empty()) name = specvalue(a, 1);
    return true;
}
}  // namespace

bool outputfilekeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    std::string* names[] = {&s.outputfile, &s.anchorfile, &s.residualfile, &s.graphfile};
    for (std::int32_t n = 1; n <= 4; ++n)
        if (!specvalue(a, n).empty()) *names[n - 1] = specvalue(a, n);
    return true;
}

bool scorefilekeyword(Analysis& a, KeywordCall&) {
    a.spec.scorefile = specvalue(a, 1);
    return true;
}

bool graphfilekeyword(Analysis& a, KeywordCall&) { return setwhenempty(a, a.spec.graphfile); }
bool anchorfilekeyword(Analysis& a, KeywordCall&) { return setwhenempty(a, a.spec.anchorfile); }
bool residualfilekeyword(Analysis& a, KeywordCall&) { return setwhenempty(a, a.spec.residualfile); }
bool simulatedkeyword(Analysis& a, KeywordCall&) { return setwhenempty(a, a.spec.simulatedfile); }

}  // namespace kelvor
