// Facets=, Entered-in-data=, Non-center= (Centered=), Positive= (Negative=)
// and Inter-rater=. Each line is kept, with its inverse flag, for the facet
// set-up that follows the reading of the specification.
#include "analysis/run/analysis.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"

namespace kelvor {

bool facetskeyword(Analysis& a, KeywordCall& k) {
    recordline(a, k);
    return true;
}

bool enteredkeyword(Analysis& a, KeywordCall& k) {
    recordline(a, k);
    return true;
}

bool noncenterkeyword(Analysis& a, KeywordCall& k) {
    recordline(a, k);
    return true;
}

bool positivekeyword(Analysis& a, KeywordCall& k) {
    recordline(a, k);
    return true;
}

bool interraterkeyword(Analysis& a, KeywordCall& k) {
    recordline(a, k);
    return true;
}

}  // namespace kelvor
