#pragma once
// Table 6.0: the vertical rulers of all facets, and the disjoint-subset
// listing with one ruler per subset.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Draws every ruler that the Vertical= and Yardstick= texts ask for into the
// report; subset 0 takes all elements, n > 0 only those of disjoint subset n.
void verticalruler(Analysis& a, const std::string& vertical, const std::string& yardstick, std::int16_t subset);

// Table 6.0 for these texts; nothing for an empty text or one beginning with "N".
void allfacetrulers(Analysis& a, const std::string& vertical, const std::string& yardstick);
// The run's Table 6.0 from its Vertical= and Yardstick= settings.
void allfacetrulers(Analysis& a);

// Table 6.0.0, the disjoint-subset listing, and with Subsets=R (subsets 1)
// Tables 6.0.1, 6.0.2, ..., one ruler per subset.
void disjointrulers(Analysis& a, const std::string& ruler, const std::string& yardstick);
// The run's call, with the run's Yardstick= setting.
void disjointrulers(Analysis& a, const std::string& ruler);
// The body of Table 6.0.0.
void subsetlisting(Analysis& a);

}  // namespace kelvor
