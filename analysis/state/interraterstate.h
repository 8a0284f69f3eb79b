#pragma once
// Inter-rater agreement totals of a run.
#include <vector>

namespace kelvor {

struct InterRaterStats {
    double iropportunities = 0;  // sum of the pair weights of all opportunities
    double irexact = 0;          // the same over the pairs with the same category
    double irexpected = 0;       // sum of pair weight x probability of agreement
    // Per rater (element index minus the rater facet's first index): observed
    // and expected exact agreements as percentages of its opportunities.
    std::vector<float> irobspct, irexppct;
};

}  // namespace kelvor
