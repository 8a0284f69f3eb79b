#pragma once
#include <cstdint>

namespace kelvor {

// One element's statistics. The estimation's own fields (anchorvalue,
// information, laststep, expectedsum) are its alone; the three sums the
// estimation pass adds to per observation sit together. The fit pass fills
// the fit statistics (outfit ... fairsum, se) afresh.
struct ElementStats {
    double observedscore = 0;
    float count = 0;
    float minweight = 0;
    float score = 0;
    float anchorvalue = 0;     // the preset measure; 0 none (a preset 0 is held as the floor)
    double possiblescore = 0;  // the largest score its observations allow
    float outfit = 0;
    float outfitdf = 0;
    float infit = 0;
    float infitdf = 0;
    float information = 0;   // the estimation's information sum; PROX: the rest measures' squares
    float laststep = 0;      // PROX: the pass's weight sum (a step clears it); JMLE: the last step
    double expectedsum = 0;  // the expected score sum; PROX: the weighted rest measures
    float weight = 0;
    float ptcorr = 0;
    float ptcorrexp = 0;
    float outfitz = 0;
    float se = 0;
    double outfitvar = 0;
    double infitz = 0;
    float displacement = 0;
    float fairsum = 0;
    float discrimination = 0;
    float tscore = 0;
    float tcount = 0;
    std::int32_t targetlink = 0;  // element index counted in this one's place; -1 none, 0 null
};

}  // namespace kelvor
