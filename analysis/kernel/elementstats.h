#pragma once
#include <cstdint>

namespace kelvor {

// One element's statistics; several fields serve the estimation first and
// are reused by the fit pass (their estimation names in comments).
struct ElementStats {
    double observedscore = 0;
    float count = 0;
    float minweight = 0;
    float score = 0;
    double maxscore = 0;
    float outfit = 0;
    float outfitdf = 0;
    float infit = 0;
    float infitdf = 0;
    float se = 0;
    float weight = 0;
    float ptcorr = 0;
    float ptcorrexp = 0;
    float outfitz = 0;        // anchorvalue during estimation
    double outfitvar = 0;     // expectedsum during estimation
    double infitz = 0;
    float displacement = 0;
    float fairsum = 0;        // laststep during estimation
    float discrimination = 0;
    float tscore = 0;
    float tcount = 0;
    std::int32_t targetlink = 0;  // element index counted in this one's place; -1 none, 0 null
};

}  // namespace kelvor
