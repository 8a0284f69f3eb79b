#pragma once
// Inter-rater agreement totals of a run.
#include <vector>

namespace kelvor {

struct InterRaterStats {
    double opportunityweight = 0;  // sum of the pair weights of all opportunities
    double exactagreement = 0;     // the same over the pairs with the same category
    double expectedagreement = 0;  // sum of pair weight x probability of agreement
    // Per rater (element index minus the rater facet's first index): observed
    // and expected exact agreements as percentages of its opportunities.
    std::vector<float> observedpercent, expectedpercent;
};

}  // namespace kelvor
