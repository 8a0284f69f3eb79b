#pragma once
// The elements of the current observation that a pass sums over: every
// active position, from the last down to the first, whose element slot lies
// within the element tables. Each comes with its position's "-" sign and
// whether the element takes a share of the observation. The passes add
// floating-point sums in this order, so it must not change.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "analysis/data/obspass.h"
#include "analysis/kernel/observation.h"
#include "analysis/state/arrays.h"
#include "common/tablecells.h"

namespace kelvor {

struct ObservationElement {
    std::int32_t position = 0;  // active position
    std::int32_t slot = 0;      // element slot, within `elemstats`
    bool shares = false;        // takes its share of the observation's sums
    bool reversed = false;      // the position carries a "-" term
};

// A measurable element of an observation that also holds an extreme one
// takes nothing from it; the extreme element takes everything. Every element
// of a fully measurable observation (status 1) takes its share.
inline bool sharesobservation(std::int16_t elementstatus, std::int16_t obsstatus) {
    return elementstatus <= -2 || obsstatus == 1;
}

// A view on the observation's element indexes and the element tables: the
// loop bodies write only the per-element sums and work vectors, never these.
class ObservationElements {
public:
    // The elements of the pass's current observation (`currentelements`).
    ObservationElements(const ModelArrays& m, const PassTables& t, const Observation& o, bool sharingonly)
        : elements_(m.currentelements),
          status_(m.elemstatus),
          slots_(m.elemstats.size()),
          positions_(m.activepositions),
          t_(&t),
          o_(&o),
          sharingonly_(sharingonly) {}
    // The elements of an observation evaluated elsewhere, `elements[1..npositions]`.
    ObservationElements(std::span<const std::int32_t> elements, const PassTables& t, const Observation& o,
                        bool sharingonly)
        : elements_(elements),
          status_(t.elemstatus),
          slots_(t.elemstats.size()),
          positions_(t.npositions),
          t_(&t),
          o_(&o),
          sharingonly_(sharingonly) {}

    // A range-for keeps the range alive for the whole loop.
    class iterator {
    public:
        iterator(const ObservationElements& r, std::int32_t position) : r_(&r), position_(position) { settle(); }
        const ObservationElement& operator*() const { return here_; }
        iterator& operator++() {
            --position_;
            settle();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return position_ < 1; }

    private:
        void settle() {
            const ObservationElements& r = *r_;
            for (; position_ >= 1; --position_) {
                const auto p = static_cast<std::size_t>(position_);
                const std::int32_t e = p < r.elements_.size() ? r.elements_[p] : 0;
                if (e <= 0 || static_cast<std::size_t>(e) >= r.slots_) continue;
                const std::int16_t status =
                    static_cast<std::size_t>(e) < r.status_.size() ? r.status_[static_cast<std::size_t>(e)] : 0;
                const bool shares = sharesobservation(status, r.o_->obsstatus);
                if (r.sharingonly_ && !shares) continue;
                // Most observations have no "-" term: no call to look for one.
                const bool reversed = r.o_->signrow != 0 && reversedat(*r.t_, *r.o_, position_);
                here_ = ObservationElement{position_, e, shares, reversed};
                return;
            }
        }
        const ObservationElements* r_;
        std::int32_t position_;
        ObservationElement here_;
    };

    iterator begin() const { return iterator(*this, positions_); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::span<const std::int32_t> elements_;
    std::span<const std::int16_t> status_;
    std::size_t slots_;
    std::int32_t positions_;
    const PassTables* t_;
    const Observation* o_;
    bool sharingonly_;
};

// Every element of the observation within the tables, sharing or not.
inline ObservationElements observationelements(const ModelArrays& m, const PassTables& t, const Observation& o) {
    return ObservationElements(m, t, o, false);
}

// Only the elements that take a share of the observation.
inline ObservationElements usableelements(const ModelArrays& m, const PassTables& t, const Observation& o) {
    return ObservationElements(m, t, o, true);
}

}  // namespace kelvor
