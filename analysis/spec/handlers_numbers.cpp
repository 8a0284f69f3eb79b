// Keywords whose values are numbers, read through the value arithmetic. Whole
// numbers are range-checked before they are converted.
#include <cmath>
#include <limits>

#include "analysis/core/messagesink.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Kept as long long, the type of the bounds of `whole`, so that one check serves both the 16-bit
// and the 32-bit settings.
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
// exp(-88) is still a positive single; a larger exponent limit would not be.
constexpr float kHardwareLimit = 88;

// Value n as a number; `given` false when the value is empty. A value that
// cannot be evaluated refuses the line with error 1.
bool number(KeywordCall& k, MessageSink& lines, std::int32_t n, float& v, bool& given) {
    const std::string& t = k.value(n);
    // An empty value is no error: the call returns true and leaves `v` as it was, so the caller
    // must test `given` before it uses `v`.
    given = !t.empty();
    if (!given) return true;
    return specnumber(lines, t, v) || k.refuse(1);
}

// For keywords where an empty value counts as 0. `v` is zeroed first because the overload above
// does not touch it when the value is empty.
bool number(KeywordCall& k, MessageSink& lines, std::int32_t n, float& v) {
    bool given = false;
    v = 0;
    return number(k, lines, n, v, given);
}

// Stores `v` rounded to a whole number, but only when it lies within low..high; otherwise `out`
// keeps its old setting and the result is false. The bounds must fit T, since the cast itself
// checks nothing.
template <typename T>
bool whole(float v, long long low, long long high, T& out) {
    long long r = 0;
    if (!wholenumber(v, low, high, r)) return false;
    out = static_cast<T>(r);
    return true;
}

// Umean= and Uscale= are the units of the anchor values and rating-scale
// values that follow them.
bool unitsinorder(const SpecState& spec, const ModelArrays& arrays, KeywordCall& k) {
    // A scale count of 0 already refuses the line: `ratingscalekeyword` adds one for each
    // definition, so only a negative count passes as no scale read yet.
    if (spec.labelsline > 0 || arrays.nratingscales >= 0) return k.refuse(39);
    return true;
}

}  // namespace

// Each value belongs to its position, and an empty one leaves that target alone: "0.5,,-2" sets
// `convergescore` to 0.5 and `convergecategoryscore` to 2, and the two logit targets keep their
// settings. Signs are dropped.
bool convergencekeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float* targets[] = {&s.convergescore, &s.convergelogit, &s.convergecategoryscore, &s.convergecategorylogit};
    for (std::int32_t n = 1; n <= 4; ++n) {
        float v = 0;
        bool given = false;
        if (!number(k, lines, n, v, given)) return false;
        if (given) *targets[n - 1] = std::fabs(v);
    }
    return true;
}

bool hardwarekeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    // Zero, a negative number or an empty value keeps the present limit; 100 is stored as 88.
    if (v > 0) s.hardware = std::fmin(v, kHardwareLimit);
    lines.show("Hardware maximum exponent =" + numbertext(s.hardware));
    // `minexp` is derived from `hardware`, so the two must change together.
    s.minexp = std::exp(-s.hardware);
    return true;
}

bool iterationskeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    return whole(v, kInt32Min, kInt32Max, s.iterations);
}

bool juxtaposekeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    // The sign is dropped before the range check, so -3 is stored as 3 and only a size above 32767
    // is refused.
    return whole(std::fabs(v), 0, kInt16Max, s.juxtapose);
}

bool keepzerokeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    // The number is tested before rounding too, so that -1.4 is refused instead of being rounded
    // to -1. The negated form also refuses a NaN, for which both comparisons are false.
    if (!(v >= -1.0f && static_cast<double>(v) <= 2147483646.0) || !whole(v, -1, 2147483646, s.keepzero))
        return k.refuse(76);
    return true;
}

bool unexpectedkeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    s.unexpected = std::fabs(v);
    return true;
}

// Values out of range are passed over, not refused. The first must lie strictly between 0 and 1 in
// size, while the second may also be 0: "0.3,0" sets both, "1,1" sets neither.
bool xtremekeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    bool given = false;
    if (!number(k, lines, 1, v, given)) return false;
    if (given && std::fabs(v) > 0 && std::fabs(v) < 1) s.xtreme = std::fabs(v);
    if (!number(k, lines, 2, v, given)) return false;
    if (given && std::fabs(v) < 1) s.xtremebias = std::fabs(v);
    return true;
}

bool zscorekeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float* targets[] = {&s.zscoresize, &s.zscoresig};
    for (std::int32_t n = 1; n <= 2; ++n) {
        float v = 0;
        bool given = false;
        if (!number(k, lines, n, v, given)) return false;
        if (given) *targets[n - 1] = std::fabs(v);
    }
    return true;
}

bool t4maxkeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    return whole(std::fabs(v), 0, kInt32Max, s.t4max);
}

// Up to three values set mean, scale and decimals: "50,10,1" gives 50, 10 and 1. An empty value
// keeps its setting, and so does a scale of 0. The order check runs last, so a value that cannot
// be evaluated is reported with error 1 before error 39 is considered.
bool umeankeyword(Settings& s, const SpecState& spec, const ModelArrays& arrays, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    bool given = false;
    if (!number(k, lines, 1, v, given)) return false;
    if (given) s.umean = v;
    if (!number(k, lines, 2, v, given)) return false;
    if (given && v != 0) s.uscale = v;
    if (!number(k, lines, 3, v, given)) return false;
    if (given && !whole(v, kInt16Min, kInt16Max, s.udecimals)) return false;
    return unitsinorder(spec, arrays, k);
}

bool uscalekeyword(Settings& s, const SpecState& spec, const ModelArrays& arrays, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    // An empty value arrives here as 0 and keeps the scale, yet the line must still stand in the
    // right place.
    if (v != 0) s.uscale = v;
    return unitsinorder(spec, arrays, k);
}

bool udecimalskeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    return whole(v, kInt16Min, kInt16Max, s.udecimals);
}

bool newtonkeyword(RunControl& run, KeywordCall& k, MessageSink& lines) {
    float v = 0;
    if (!number(k, lines, 1, v)) return false;
    run.newton = std::fabs(v);
    // The letter is tested after the number is stored, so a value beginning with Y ends as 0.5
    // whatever it evaluated to.
    if (k.firstletter(1) == 'Y') run.newton = 0.5f;
    // The Estimation menu's Newton-Raphson item shows `newton` once there is a window.
    return true;
}

}  // namespace kelvor
