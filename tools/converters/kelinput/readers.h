#pragma once
// The readers, one per package keyword; each converts the data file named in
// the state, writes through `writeoutputline`, and sets `converted` when complete.
#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

void convertspssfile(KelinputState& s);   // "SPSS": tabspss.cpp
void convertsasfile(KelinputState& s);    // "SAS": tabsas.cpp
void convertstatafile(KelinputState& s);  // "STATA": tabstata.cpp
void convertrfile(KelinputState& s);      // "R": tabr.cpp
void convertexcelfile(KelinputState& s);  // "Excel": tabexcel.cpp

}  // namespace kelvor::kelinput
