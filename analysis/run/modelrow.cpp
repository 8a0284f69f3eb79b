/*
 * Moves one instance's terms between its stretch of the flat instance table and a row indexed by
 * position, with both directions sharing termindex.
 */
#include "analysis/run/modelrow.h"

namespace kelvor {

namespace {
// Flat index of (instance, position), or -1 when it cannot be one.
long long termindex(const ModelArrays& a, std::int32_t instance, int p) {
    if (instance < 0) return -1;
    // Positions count from 1: with 3 active positions, instance 2 holds entries 7 to 9, and entry
    // 0 belongs to no instance.
    return static_cast<long long>(instance) * a.activepositions + p;
}
}  // namespace

void modelrow(ModelArrays& a, std::int32_t instance) {
    for (int p = a.activepositions; p >= 1; --p) {
        // modelterms is not grown here; positions past its end are skipped.
        if (static_cast<std::size_t>(p) >= a.modelterms.size()) continue;
        const long long i = termindex(a, instance, p);
        a.modelterms[static_cast<std::size_t>(p)] = i >= 0 && static_cast<std::size_t>(i) < a.instanceterms.size()
                                                        ? a.instanceterms[static_cast<std::size_t>(i)]
                                                        : 0;
    }
}

void modelrowstore(ModelArrays& a, std::span<const std::int32_t> vector, std::int32_t instance) {
    const long long top = termindex(a, instance, a.activepositions);
    if (top < 0) return;
    // top is the instance's highest entry, so one resize covers the whole loop. vector must not
    // view instanceterms, whose storage may move here.
    if (static_cast<std::size_t>(top) >= a.instanceterms.size())
        a.instanceterms.resize(static_cast<std::size_t>(top) + 1, 0);
    for (int p = a.activepositions; p >= 1; --p) {
        const auto i = static_cast<std::size_t>(termindex(a, instance, p));
        a.instanceterms[i] = static_cast<std::size_t>(p) < vector.size() ? vector[static_cast<std::size_t>(p)] : 0;
    }
}

}  // namespace kelvor
