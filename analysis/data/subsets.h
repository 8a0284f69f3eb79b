#pragma once
// Subset connectivity: while the estimation passes over the data, the
// elements that the observations link are gathered into numbered subsets
// (a parent-link table merged like a union-find structure), and elements that
// are known to hang together with the rest are settled, that is taken out of
// the bookkeeping. Each element keeps its subsets as a string of one 16-bit
// code per subset (`elemsubsetcode`, tracked while `elemsubsetflag` is -1).
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/arrays.h"
#include "analysis/state/subsetstate.h"

namespace kelvor {

class ProgressControl;

// The code of subset n: low byte n mod 64 + 128, high byte n div 64.
char16_t subsetencode(std::int32_t n);
// The subset number of a code.
std::int32_t subsetdecode(char16_t code);

// n = 0 empties the table; otherwise it gets upper bound n, keeping its entries.
void subsetsize(SubsetTable& t, std::int32_t n);
// Opens a subset: the lowest free number (the table grows by 101 numbers up
// to 16383 when none is free); 0 when the table is full.
std::int32_t newsubset(SubsetTable& t);
// nsubsets = the number of roots.
void countsubsetroots(SubsetTable& t);
// The root of subset n (n itself for a number outside the table).
std::int32_t subsetroot(const SubsetTable& t, std::int32_t n);

// The element's codes resolved to their roots; the resolved string is stored back.
const std::u16string& subsetcode(SubsetTable& t, ModelArrays& m, std::int32_t e);
// When b is not empty: a = b when a is empty, else b's codes that a lacks appended.
void codeunion(std::u16string& a, const std::u16string& b);
// The codes of the shorter string, from its last to its first, that the other holds.
std::u16string codeintersect(const std::u16string& a, const std::u16string& b);

// Joins the elements of the current observation (`currentelements` of the
// active positions) into one subset.
void subsetjoin(SubsetTable& t, ModelArrays& m);

// Counts the tracked members of every subset, frees the subsets without any
// and leaves the number in use in nsubsets.
void subsetcount(SubsetTable& t, ModelArrays& m);
// Numbers the subsets in use 1, 2, ... in the order of their first element.
void subsetnumber(SubsetTable& t, ModelArrays& m);

// The two consolidation steps.
void settleshared(SubsetTable& t, ModelArrays& m);
// Returns false when the run stops during its progress steps.
bool settlebridges(SubsetTable& t, ModelArrays& m, ProgressControl& progress);

// The consolidation run between passes; leaves nsubsets. Its progress line:
// ">." at the start, a key poll at each step, "<" at the end; a step ends it
// when the run stops.
void subsetcheck(SubsetTable& t, ModelArrays& m, ProgressControl& progress);

}  // namespace kelvor
