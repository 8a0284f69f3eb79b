// Each seam is replaced by a call of its writer once that writer is in the
// tree.
#include "analysis/dialogs/pendingwriters.h"

namespace kelvor {

void scoresout(Analysis&, std::int32_t, const std::string&, const std::string&) {}
void scorespss(Analysis&, const std::string&, const std::string&, const std::string&) {}
void scorewebpage(Analysis&, std::int32_t, const std::string&) {}
void residualsout(Analysis&, std::int16_t, const std::string&, const std::string&) {}
void residualspss(Analysis&, const std::string&, std::int16_t, const std::string&) {}
void residualwebpage(Analysis&, std::int16_t, const std::string&) {}
void graphwebpage(Analysis&, const std::string&) {}
void spssexport(Analysis&, const std::string&, const std::string&, const std::string&) {}
void runsheetlink(Analysis&, const std::string&) {}
void rexport(Analysis&, const std::string&, const std::string&, const std::string&, const std::string&) {}
void quillmarfile(Analysis&, const std::string&) {}
void uscalerescale(Analysis&, float, float) {}
void biasplots(Analysis&, std::int16_t, std::int16_t) {}

}  // namespace kelvor
