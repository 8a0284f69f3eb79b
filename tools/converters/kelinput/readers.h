#pragma once
// The readers, one per package keyword; each converts the data file named in
// the state, writes through `writeoutputline`, and sets `converted` when complete.
#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

void tabspssfile(KelinputState& s);    // "SPSS": tabspss.cpp
void tabsasfile(KelinputState& s);     // "SAS": tabsas.cpp
void tabstatafile(KelinputState& s);   // "STATA": tabstata.cpp
void tabrfile(KelinputState& s);       // "R": tabr.cpp
void tabexcelfile(KelinputState& s);   // "Excel": tabexcel.cpp

}  // namespace kelvor::kelinput
