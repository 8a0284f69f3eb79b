// Compiled once for each vector target by Highway's foreach_target, and once
// more (HWY_ONCE) for the entry points that pick the processor's target.
// Built with -ffp-contract=off: a multiplication and an addition fused into
// one would round differently from the scalar route.
#include "analysis/kernel/ratingvector.h"

#include <cstdint>

#include "analysis/kernel/ratingprobs.h"

// Highway's order: foreach_target first, then the headers it compiles again.
// clang-format off
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "analysis/kernel/ratingvector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>
// clang-format on

HWY_BEFORE_NAMESPACE();
namespace kelvor {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The vector route only where the exponential's multiply-adds are fused
// (AVX2 and wider all round alike); the older x86 targets and the others
// leave the work to the scalar route.
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
constexpr bool kRoute = true;
#else
constexpr bool kRoute = false;
#endif

bool HasRoute() { return kRoute; }

bool ExpLanes(const double* x, double* y, std::size_t n) {
    if constexpr (kRoute) {
        const hn::ScalableTag<double> d;
        const std::size_t lanes = hn::Lanes(d);
        for (std::size_t i = 0; i < n; i += lanes) hn::StoreU(hn::Exp(d, hn::LoadU(d, x + i)), d, y + i);
        return true;
    } else {
        (void)x, (void)y, (void)n;
        return false;
    }
}

bool PowersLanes(const double* c, int last, double shiftfactor, const PowerBatch& b) {
    if constexpr (kRoute) {
        const hn::ScalableTag<double> d;
        const hn::Rebind<float, decltype(d)> df;
        const std::size_t lanes = hn::Lanes(d);
        const auto one = hn::Set(d, 1.0);
        const auto factor = hn::Set(d, shiftfactor);
        const auto zero = hn::Zero(df);
        for (std::size_t i = 0; i < b.n; i += lanes) {
            const auto eb = hn::Exp(d, hn::LoadU(d, b.measures + i));
            const auto es = hn::Mul(eb, factor);
            auto sum = one, moment = hn::Zero(d), power = one;
            auto shiftedsum = one, shiftedmoment = hn::Zero(d), shiftedpower = one;
            for (int k = 1; k <= last; ++k) {
                const auto ck = hn::Set(d, c[k]);
                const auto kd = hn::Set(d, static_cast<double>(k));
                power = hn::Mul(power, eb);
                shiftedpower = hn::Mul(shiftedpower, es);
                const auto num = hn::Mul(ck, power);
                const auto shiftednum = hn::Mul(ck, shiftedpower);
                sum = hn::Add(sum, num);
                shiftedsum = hn::Add(shiftedsum, shiftednum);
                moment = hn::Add(moment, hn::Mul(kd, num));
                shiftedmoment = hn::Add(shiftedmoment, hn::Mul(kd, shiftednum));
            }
            const auto reciprocal = hn::Div(one, sum);
            hn::StoreU(hn::DemoteTo(df, hn::Div(shiftedmoment, shiftedsum)), df, b.shifted + i);
            const auto expected = hn::DemoteTo(df, hn::Mul(moment, reciprocal));
            hn::StoreU(expected, df, b.expected + i);
            hn::StoreU(hn::DemoteTo(df, reciprocal), df, b.probs + i);
            power = one;
            auto variance = zero;
            for (int k = 1; k <= last; ++k) {
                power = hn::Mul(power, eb);
                const auto p = hn::DemoteTo(df, hn::Mul(hn::Mul(hn::Set(d, c[k]), power), reciprocal));
                hn::StoreU(p, df, b.probs + static_cast<std::size_t>(k) * b.stride + i);
                variance = hn::Add(variance, hn::Mul(hn::Set(df, static_cast<float>(k * k)), p));
            }
            variance = hn::Sub(variance, hn::Mul(expected, expected));
            hn::StoreU(hn::IfThenZeroElse(hn::Lt(variance, zero), variance), df, b.variance + i);
        }
        return true;
    } else {
        (void)c, (void)last, (void)shiftfactor, (void)b;
        return false;
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace kelvor
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kelvor {

HWY_EXPORT(HasRoute);
HWY_EXPORT(ExpLanes);
HWY_EXPORT(PowersLanes);

bool vectorroute() {
    static const bool route = HWY_DYNAMIC_DISPATCH(HasRoute)();
    return route;
}

bool vectorexp(const double* x, double* y, std::size_t n) {
    return vectorroute() && HWY_DYNAMIC_DISPATCH(ExpLanes)(x, y, n);
}

bool vectorpowers(const RatingRow& r, double shiftfactor, const PowerBatch& batch) {
    if (!vectorroute() || !r.usable || r.factor.size() < static_cast<std::size_t>(r.last) + 1) return false;
    return HWY_DYNAMIC_DISPATCH(PowersLanes)(r.factor.data(), r.last, shiftfactor, batch);
}

}  // namespace kelvor
#endif
