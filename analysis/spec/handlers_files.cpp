// Keywords that name output files. The names given on the command line come
// first: the keywords that name one file each set it only while it is empty.
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/state/specstate.h"

namespace kelvor {

namespace {
bool setwhenempty(const KeywordCall& k, std::string& name) {
    if (name.empty()) name = k.value(1);
    return true;
}
}  // namespace

bool outputfilekeyword(SpecState& s, const KeywordCall& k) {
    std::string* names[] = {&s.outputfile, &s.anchorfile, &s.residualfile, &s.graphfile};
    for (std::int32_t n = 1; n <= 4; ++n)
        if (!k.value(n).empty()) *names[n - 1] = k.value(n);
    return true;
}

bool scorefilekeyword(SpecState& s, const KeywordCall& k) {
    s.scorefile = k.value(1);
    return true;
}

bool graphfilekeyword(SpecState& s, const KeywordCall& k) { return setwhenempty(k, s.graphfile); }
bool anchorfilekeyword(SpecState& s, const KeywordCall& k) { return setwhenempty(k, s.anchorfile); }
bool residualfilekeyword(SpecState& s, const KeywordCall& k) { return setwhenempty(k, s.residualfile); }
bool simulatedkeyword(SpecState& s, const KeywordCall& k) { return setwhenempty(k, s.simulatedfile); }

}  // namespace kelvor
