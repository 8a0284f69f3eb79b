#pragma once
// The residual file: one line per observation in store order with the
// response fields that `residualfields` selects (observed value, step,
// expected value, residual, variance, standardized residual, weight,
// log-probability, measure, displacement, status, most probable category,
// and per active position the element number, measure and label). The
// Residualfile= setting of the end of the run is in runwriters.h.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "analysis/output/storepass.h"

namespace kelvor {

struct ModelArrays;
struct SpecFileOut;
struct Settings;
struct Observation;

inline constexpr int kResidualFile = 5;

// What one observation's line shows (measures in logits).
struct ResidualValues {
    std::int16_t datum = 0, step = 0, status = 0, mpcat = 0;
    float expected = 0, residual = 0, variance = 0, stdresidual = 0, weight = 0, lprob = 0;
    float measure = 0, displacement = 0;
};

// The values of an observation whose probabilities `catprob` and residual
// terms (expected score, variance, residual, z squared) are computed; a
// status of 0 or below gives zeros for every model value. `offset` is the
// scale's offset of the reported category, `probfloor` the floor of
// variances and probabilities (exp(-Hardware=)).
ResidualValues responsevalues(const Observation& o, std::span<const float> catprob, std::int16_t offset,
                              float probfloor);
// Whether the response selection admits an observation of this status: 1
// those not used for estimation (below 0), 0 or 2 the used ones (above 0),
// 3 all.
bool residualselected(std::int32_t selection, std::int16_t status);
// The text with every blank replaced by "_" (a facet label as a heading).
std::string underscoreblanks(std::string text);
// The decimal places: character 12 of the selection when a digit, else 2.
std::int16_t residualdecimals(const std::string& residualfields);
// The heading line for separator `separator` (a blank: 10-character fields).
std::string residualheading(const Settings& s, const ModelArrays& m, const std::string& kind,
                            const std::string& separator);
// The values of the observation the pass just fetched (`current`); `catprob`
// is the caller's work vector, so that the run's own is not touched.
ResidualValues currentresidual(const Settings& s, ModelArrays& m, const Observation& current,
                               std::vector<float>& catprob);
// The line of the current observation with these values.
std::string residualline(const Settings& s, const ModelArrays& m, const ResidualValues& v, const std::string& kind,
                         const std::string& separator, std::int16_t decimals);
// How a pass over the selected residuals ended: the store walked to its
// end, a pending specification error reported instead of the walk, or the
// run stopped (or `row` refused).
enum class ResidualPassEnd { whole, specerrors, stopped };
// Starts the pass and calls `row` with the values of every observation that
// the selection admits, in store order; false from `row` ends it. An error
// pending at the start is reported and cleared instead (`pendingerror`).
ResidualPassEnd residualpass(const StorePass& pass, std::int32_t selection,
                             const std::function<bool(const ResidualValues&)>& row);
// The pass over the store handing the line of each selected observation to
// `take`; false from it ends the pass. The fast-forward button does not cut
// it short: a file is always whole. The pass's settings give the lines.
void residuallinepass(const StorePass& pass, const std::string& separator, std::int16_t decimals,
                      std::int32_t selection, const std::string& kind,
                      const std::function<bool(const std::string&)>& take);
// The heading line (as residualsout) and the lines of the pass, collected.
std::vector<std::string> residuallines(const StorePass& pass, std::int32_t selection, const std::string& kind,
                                       const std::string& separator);
// The heading line (Heading lines = Y, and always for the kind "Rstat") and
// the pass's lines to the output file (5, opened by the caller), or in
// screen mode to the report; then the file is closed unless in screen mode.
// `separator`, when not empty, is used instead of CSV=.
void residualsout(const StorePass& pass, const SpecFileOut& out, std::int32_t selection, const std::string& kind,
                  const std::string& separator);

}  // namespace kelvor
