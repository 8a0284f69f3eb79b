// Keywords whose values are numbers, read through the value arithmetic. Whole
// numbers are range-checked before they are converted.
#include <cmath>
#include <limits>

#include "analysis/core/analysis.h"
#include "analysis/core/reportlines.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
// exp(-88) is still a positive single; a larger exponent limit would not be.
constexpr float kHardwareLimit = 88;

// Value n as a number; `given` false when the value is empty.
bool number(Analysis& a, std::int32_t n, float& v, bool& given) {
    const std::string& t = specvalue(a, n);
    given = !t.empty();
    if (!given) return true;
    return specnumber(a, t, v);
}

bool number(Analysis& a, std::int32_t n, float& v) {
    bool given = false;
    v = 0;
    return number(a, n, v, given);
}

template <typename T>
bool whole(float v, long long low, long long high, T& out) {
    long long r = 0;
    if (!wholenumber(v, low, high, r)) return false;
    out = static_cast<T>(r);
    return true;
}

// Umean= and Uscale= are the units of the anchor values and rating-scale
// values that follow them.
bool unitsinorder(Analysis& a) {
    if (a.spec.labelsline > 0 || a.arrays.nratingscales >= 0) {
        a.run.errornumber = 39;
        return false;
    }
    return true;
}

}  // namespace

bool convergencekeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    float* targets[] = {&s.convergescore, &s.convergelogit, &s.convergescore3, &s.convergelogit4};
    for (std::int32_t n = 1; n <= 4; ++n) {
        float v = 0;
        bool given = false;
        if (!number(a, n, v, given)) return false;
        if (given) *targets[n - 1] = std::fabs(v);
    }
    return true;
}

bool hardwarekeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    float v = 0;
    if (!number(a, 1, v)) return false;
    if (v > 0) s.hardware = std::fmin(v, kHardwareLimit);
    showline(a, "Hardware maximum exponent =" + numbertext(s.hardware));
    s.minexp = std::exp(-s.hardware);
    return true;
}

bool iterationskeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    return whole(v, kInt32Min, kInt32Max, a.settings.iterations);
}

bool juxtaposekeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    return whole(std::fabs(v), 0, kInt16Max, a.settings.juxtapose);
}

bool keepzerokeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    if (!(v >= -1.0f && static_cast<double>(v) <= 2147483646.0) ||
        !whole(v, -1, 2147483646, a.settings.keepzero)) {
        a.run.errornumber = 76;
        return false;
    }
    return true;
}

bool unexpectedkeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    a.settings.unexpected = std::fabs(v);
    return true;
}

bool xtremekeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    float v = 0;
    bool given = false;
    if (!number(a, 1, v, given)) return false;
    if (given && std::fabs(v) > 0 && std::fabs(v) < 1) s.xtreme = std::fabs(v);
    if (!number(a, 2, v, given)) return false;
    if (given && std::fabs(v) < 1) s.xtremebias = std::fabs(v);
    return true;
}

bool zscorekeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    float* targets[] = {&s.zscoresize, &s.zscoresig};
    for (std::int32_t n = 1; n <= 2; ++n) {
        float v = 0;
        bool given = false;
        if (!number(a, n, v, given)) return false;
        if (given) *targets[n - 1] = std::fabs(v);
    }
    return true;
}

bool t4maxkeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    return whole(std::fabs(v), 0, kInt32Max, a.settings.t4max);
}

bool umeankeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    float v = 0;
    bool given = false;
    if (!number(a, 1, v, given)) return false;
    if (given) s.umean = v;
    if (!number(a, 2, v, given)) return false;
    if (given && v != 0) s.uscale = v;
    if (!number(a, 3, v, given)) return false;
    if (given && !whole(v, kInt16Min, kInt16Max, s.udecimals)) return false;
    return unitsinorder(a);
}

bool uscalekeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    if (v != 0) a.settings.uscale = v;
    return unitsinorder(a);
}

bool udecimalskeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    return whole(v, kInt16Min, kInt16Max, a.settings.udecimals);
}

bool newtonkeyword(Analysis& a, KeywordCall&) {
    float v = 0;
    if (!number(a, 1, v)) return false;
    a.run.newton = std::fabs(v);
    if (firstletter(a, 1) == 'Y') a.run.newton = 0.5f;
    // The Estimation menu's Newton-Raphson item shows `newton` once there is a window.
    return true;
}

}  // namespace kelvor
