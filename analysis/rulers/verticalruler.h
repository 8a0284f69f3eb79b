#pragma once
// Table 6.0: the vertical rulers of all facets, and the disjoint-subset
// listing with one ruler per subset.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

class FailureSink;
class ReportSink;
struct ModelArrays;
struct ModelTables;
struct ReportState;
struct RunControl;
struct Settings;
struct SubsetTable;

// What the rulers read, and where they write.
struct RulerParts {
    ReportSink& report;
    ReportState& reportstate;  // the table heading of the title block
    const Settings& settings;
    ModelArrays& arrays;  // the category probabilities are scratch
    const ModelTables& models;
    SubsetTable& subsets;
    const RunControl& run;  // a pending error ends a ruler
};

// Draws every ruler that the Vertical= and Yardstick= texts ask for into the
// report; subset 0 takes all elements, n > 0 only those of disjoint subset n.
void verticalruler(const RulerParts& p, const std::string& vertical, const std::string& yardstick, std::int16_t subset);

// Table 6.0 for these texts; nothing for an empty text or one beginning with "N".
void allfacetrulers(const RulerParts& p, const std::string& vertical, const std::string& yardstick);
// The run's Table 6.0 from its Vertical= and Yardstick= settings.
void allfacetrulers(const RulerParts& p);

// Table 6.0.0, the disjoint-subset listing, and with Subsets=R (subsets 1)
// Tables 6.0.1, 6.0.2, ..., one ruler per subset.
void disjointrulers(const RulerParts& p, const std::string& ruler, const std::string& yardstick);
// The run's call, with the run's Yardstick= setting.
void disjointrulers(const RulerParts& p, const std::string& ruler);
// The lines of Table 6.0.0's body: for each disjoint subset "Subset number:"
// and, per facet, its elements in runs of consecutive numbers, a line going
// on until it passes 70 characters; a blank line after each subset. None when
// no element is in a subset, or when a record of the wrong length is reported
// to `failures`.
std::vector<std::string> subsetlistinglines(SubsetTable& subsets, ModelArrays& m, FailureSink& failures);

}  // namespace kelvor
