#include "analysis/kernel/measurestep.h"

#include <algorithm>
#include <cmath>

#include "analysis/kernel/exponentlimit.h"

namespace kelvor {

namespace {

int signof(float x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// A step that is not a finite number (from sums that overflowed) is no step:
// the element keeps its measure rather than passing the fault on.
float finitestep(float step) { return std::isfinite(step) ? step : 0.0f; }

StepResult proxstep(const StepSettings& settings, const ElementStats& stats, float n, std::int16_t positive,
                    float& elemmeasure) {
    StepResult r;
    const float minexp = heldminexp(settings.minexp);
    const float s = static_cast<float>(stats.observedscore);
    const float e = static_cast<float>(stats.expectedsum);  // the weighted rest measures
    const float v = stats.information;                      // their weighted squares
    const float w = stats.laststep;                         // the PROX weight sum
    const float anchorvalue = stats.anchorvalue;
    if (anchorvalue != 0.0f || w <= minexp) {
        elemmeasure = anchorvalue;
        return r;
    }
    const float spread = (v - e * e / w) / (w * 2.89f);
    const float expansion = spread > -1.0f ? std::sqrt(1.0f + spread) : 0.0f;
    const float ratio = std::max(s, 0.5f) / std::max(n - s, 0.5f);
    float t = expansion * static_cast<float>(std::log(static_cast<double>(ratio))) - e / w;
    if (positive != -1) t = -t;
    r.step = finitestep(t - elemmeasure);
    return r;
}

StepResult jmlestep(const StepSettings& settings, const ElementStats& stats, float n, double shiftedsum,
                    std::int16_t positive) {
    StepResult r;
    const float minexp = heldminexp(settings.minexp);
    const float s = static_cast<float>(stats.observedscore);
    const float e = static_cast<float>(stats.expectedsum);
    const float v = stats.information;
    // A zero or perfect score is moved inside the score range.
    const float adjust = settings.xtreme * stats.minweight;
    const float adjusted = std::min(std::max(s, adjust), n - adjust);
    r.residual = adjusted - e;
    r.share = r.residual / n;
    float step = 0.0f;
    if (settings.newtonstep != 0.0f) {
        step = settings.newtonstep * r.residual / std::max(v, 1.0f);
    } else {
        const float shifted = static_cast<float>(shiftedsum);
        const float d1 = logodds(e, n - e, n - shifted, shifted, minexp);
        if (std::fabs(d1) > minexp) {
            const float d2 = logodds(adjusted, n - adjusted, n - e, e, minexp);
            const float k = std::min(1.0f, std::fabs(settings.shiftdelta / d1));
            step = d2 * 0.5f * settings.stepfactor * k;
        }
    }
    if (positive != -1) step = -step;
    step = finitestep(step);
    // Shrink rather than cut, so a large step ends between 0.9 and 1 logit.
    while (std::fabs(step) > 1.0f) step *= 0.9f;
    r.step = step;
    return r;
}

}  // namespace

StepResult measurestep(const StepSettings& settings, const ElementStats& stats, double shiftedsum,
                       std::int16_t positive, float& elemmeasure) {
    const float n = std::fabs(static_cast<float>(stats.possiblescore));
    if (n == 0.0f) return {};
    if (settings.prox) return proxstep(settings, stats, n, positive, elemmeasure);
    return jmlestep(settings, stats, n, shiftedsum, positive);
}

void stepadapt(StepAdaptMemory& kept, std::int32_t iterationcount, float maxlogitchange, float maxscoreresidual,
               float& stepfactor) {
    if (iterationcount > 10) {
        const float d = maxlogitchange;
        const float r = maxscoreresidual;
        // A largest change that swaps sign while the largest residual still
        // shrinks is not an oscillation: in a slow mode the largest change
        // passes between elements moving opposite ways, and cutting on it
        // drove the factor to its floor and froze unconverged elements.
        const bool shrinking = std::fabs(r) < std::fabs(kept.scoreresidual);
        if ((signof(d) != signof(kept.logitchange) && !shrinking) || signof(r) != signof(kept.scoreresidual) ||
            std::fabs(r) > 2.0f * std::fabs(kept.scoreresidual)) {
            stepfactor *= 0.75f;
        } else if (std::fabs(r) > 0.9f * std::fabs(kept.scoreresidual)) {
            stepfactor *= 1.01f;
        }
        if (stepfactor < 0.001f) stepfactor = 0.001f;
        if (stepfactor > 2.0f) stepfactor = 2.0f;
    }
    kept.logitchange = maxlogitchange;
    kept.scoreresidual = maxscoreresidual;
}

void elemaccumulate(ElementStats& record, std::int16_t datum, float w, float maxw, float obsw, bool reversed) {
    record.count += w;
    if (record.minweight == 0.0f || record.minweight > w) record.minweight = w;
    record.score += static_cast<float>(datum) * w;
    record.possiblescore = std::fabs(record.possiblescore) + maxw;
    record.observedscore += reversed ? static_cast<double>(maxw - obsw) : static_cast<double>(obsw);
}

void firstpasscopy(std::vector<ElementStats>& elemstats) {
    for (ElementStats& s : elemstats) {
        s.tcount = s.count;
        s.tscore = s.score;
    }
}

}  // namespace kelvor
