#pragma once
// Point-biserial correlations (Pt-biserial= Y or I), computed from the raw
// data before any measure exists: a counting pass right after the data are
// stored (`countpointbiserial`) and a correlation pass before the estimation
// (`correlatepointbiserial`). Each element's correlation lands in its statistics record
// (`elemstats[k].ptcorr`); nothing else of the record is changed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/kernel/scalekind.h"
#include "analysis/state/pbsstate.h"

namespace kelvor {

class FailureSink;
class ObservationStore;
class PassControl;
struct ModelArrays;
struct PassTables;
struct Settings;

// The highest score of a model type: top for a rating scale (0), 1 for
// binomial trials (1), 255 for Poisson counts (2); any other type leaves
// `result` as it was.
void scoremax(ScaleKind type, std::int16_t top, std::int16_t& result);

// What the passes work on: the store, the arrays, the settings, the sums
// and correlations, the tables the observations are evaluated with, and the
// run's side of the pass for lines, marks and failures.
struct PointBiserialPass {
    ObservationStore& store;
    ModelArrays& arrays;
    const Settings& settings;
    PointBiserial& pointbiserial;
    const PassTables& tables;
    PassControl& control;
};

// The counting pass over every stored record with a positive weight, with
// its screen line and progress bar.
void pointbiserialcountpass(const PointBiserialPass& p);
// The counts into `sums`, the bar's marks (from none) and its steps going to
// `control`. False when it ends early: a failure or a stop.
bool countpointbiserial(ObservationStore& store, const ModelArrays& m, const Settings& settings,
                        PointBiserialSums& sums, const PassTables& t, PassControl& control);

// The correlation pass, with its screen line (also the run's current line,
// `outputline`) and progress bar; ends with `finishpointbiserial` unless the run stops.
void pointbiserialcorrelationpass(const PointBiserialPass& p, std::string& outputline);
// Flags in `m.pointbiserialfacets` the facets with at least two counted elements;
// false when there is none.
bool flagpointbiserialfacets(ModelArrays& m, const PointBiserialSums& sums);
// The pass after startpass: every usable observation into `pointbiserial`. False when
// it ends early.
bool correlatepointbiserial(ObservationStore& store, ModelArrays& m, const Settings& settings,
                            PointBiserial& pointbiserial, const PassTables& t, PassControl& control);

// One usable observation of the correlation pass (the current one of the
// pass, with `m.currentelements` as the fetch left them) into `pointbiserial`.
void accumulatepointbiserial(PointBiserial& pointbiserial, const ModelArrays& m, const Settings& settings,
                             const PassTables& t, FailureSink& failures, float weight, std::int16_t max,
                             std::int16_t datum, std::int32_t signrow);

// Sums into correlations for every element index of `m.elemstats`; clears
// the working sums.
void finishpointbiserial(PointBiserial& pointbiserial, ModelArrays& m, const Settings& settings);

// The correlation of one element's sums: 0 when the variance product is not
// above `minpositive`; held to -1..1.
float pointbiserialcorrelation(float w, float sx, float sxx, float sy, double syy, double sxy, float minpositive);

}  // namespace kelvor
