#pragma once
// The elements of the current observation that a pass sums over: every
// active position, from the last down to the first, whose element slot lies
// within the element tables. Each comes with its position's "-" sign and
// whether the element takes a share of the observation. The passes add
// floating-point sums in this order, so it must not change.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "analysis/core/arrays.h"
#include "analysis/data/obspass.h"
#include "analysis/kernel/observation.h"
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

// A view on the run's tables, read afresh at every step: the loop bodies
// write only the per-element sums and work vectors, never these.
class ObservationElements {
  public:
    ObservationElements(const ModelArrays& m, const PassTables& t, const Observation& o, bool sharingonly)
        : m_(&m), t_(&t), o_(&o), sharingonly_(sharingonly) {}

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
            const ModelArrays& m = *r_->m_;
            for (; position_ >= 1; --position_) {
                const std::int32_t e = cell(m.currentelements, position_);
                if (e <= 0 || static_cast<std::size_t>(e) >= m.elemstats.size()) continue;
                const bool shares = sharesobservation(cell(m.elemstatus, e), r_->o_->obsstatus);
                if (r_->sharingonly_ && !shares) continue;
                here_ = ObservationElement{position_, e, shares, reversedat(*r_->t_, *r_->o_, position_)};
                return;
            }
        }
        const ObservationElements* r_;
        std::int32_t position_;
        ObservationElement here_;
    };

    iterator begin() const { return iterator(*this, m_->activepositions); }
    std::default_sentinel_t end() const { return {}; }

  private:
    const ModelArrays* m_;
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
