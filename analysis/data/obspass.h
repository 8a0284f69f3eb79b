#pragma once
// The pass over the observation store: `startpass` rewinds it, each `nextobservation`
// fetches and evaluates the next observation into `store.current` (with the
// element indexes in `currentelements` and the signed measures in
// `positionmeasure`), and `passtick` draws the progress marks and polls the keys.
// A pass takes the store, the arrays and the run's side of a pass
// (`PassControl`); runstore.h has the forms for a caller that has the run.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/core/messagesink.h"
#include "analysis/core/progresscontrol.h"
#include "analysis/state/arrays.h"
#include "analysis/state/storestate.h"

namespace kelvor {

class ObservationStore;
struct ModelTables;

// The tables an observation is evaluated against, as views on the run's arrays.
struct PassTables {
    std::span<const std::int32_t> instancemodel;  // per model number: its Model= statement
    std::span<const std::int32_t> instancescale;  // per model number: its rating scale
    std::span<const float> modelweight;           // per statement
    std::span<const ScaleKind> modeltype;         // per statement
    // Sign rows: per statement its row (0 none); `signrows` holds row r,
    // position p at r * signstride + p, -1 where the term begins with "-".
    std::span<const std::int32_t> statementsignrow;
    std::span<const std::int16_t> signrows;
    std::size_t signstride = 0;
    std::span<const std::int16_t> scaletop;             // per scale
    std::span<const std::vector<std::int16_t>> catmap;  // per scale and datum
    std::int32_t npositions = 0;
    std::span<const std::int16_t> activefacet;  // per position
    std::span<const std::int16_t> elemstatus;   // per element index
    std::span<const float> elemmeasure;
    std::span<const ElementStats> elemstats;  // .weight: the element's weight
    std::span<const std::int16_t> positive;   // per facet: -1 positively oriented
    std::span<const float> facetmean;         // per facet
    bool fairmeans = false;                   // Fair score = M after the estimation
    std::string_view supportsite;
};

// Whether position p of the observation carries a "-" term.
bool reversedat(const PassTables& t, const Observation& o, std::int32_t p);

// The views on the run's tables; `fairmeans`: Fair score = M after the estimation.
PassTables passtables(const ModelArrays& m, const ModelTables& models, bool fairmeans, std::string_view supportsite);

// The run's side of a pass, asked on the calling thread only: the progress
// line and key poll every long step has, and what only a pass needs besides:
// its counted steps, the window's events, the Finish request's end, the stop,
// and the pass's messages and failures.
class PassControl : public virtual ProgressControl, public MessageSink {
public:
    // A step of a pass: polls the keys every 101st step; it may stop the run.
    virtual void step() = 0;
    // The steps count from none again.
    virtual void restartsteps() = 0;
    // Lets the window handle its events; a stop marked meanwhile ends the run now.
    virtual void pump() = 0;
    // Ends a Finish request, then the key poll; it may stop the run.
    virtual void finishoff() = 0;
    // Leaves kOperationCancelled pending: the user ended the step.
    virtual void cancel() = 0;
    // Stops the run with `message` in the message window.
    virtual void stop(const std::string& message) = 0;
};

// Rewinds the pass and starts its progress bar (">") of `progresswidth` marks.
void startpass(StoreState& store, std::int32_t progresswidth, PassControl& control);
// The next observation of the pass into the store's `current`, its element
// indexes into `arrays.currentelements` and its signed measures into
// `arrays.positionmeasure`; `current.obsstatus` is -5 past the last.
void nextobservation(ObservationStore& store, ModelArrays& arrays, const PassTables& t, PassControl& control);
// The end of the pass's progress bar of `progresswidth` marks: the marks
// still missing and "<", ending the line.
void closepassbar(const StoreState& store, std::int32_t progresswidth, PassControl& control);
// Progress step of a pass: polls the keys every 101st call and draws the marks due.
void passtick(StoreState& store, PassControl& control);
// The marks due for the records up to `obscurrent`, outside the count of
// passtick's polls (the chunked pass polls between chunks itself).
void passmarks(StoreState& store, PassControl& control);
// The marks due for `progressdone`.
void drawmarks(StoreState& store, PassControl& control);

// What the evaluation of one stored observation found.
enum class Evaluation {
    ok,
    weightignored,  // a weight not above 0: the observation is ignored (status -1)
    mismatch,       // the store and the run's tables disagree
};

// Evaluates stored observation `v` with its stored element indexes
// `stored[1..npositions]` against the tables: fills `o`, the element indexes
// left after the "-" pairs `cur[1..npositions]` and the signed measures
// `pm[1..npositions]`. Reads only the tables, so passes on several threads
// may call it at once, each with its own `cur`, `pm` and `o`.
Evaluation evaluateobservation(const PassTables& t, const ObsValue& v, const std::int32_t* stored, std::int32_t* cur,
                               float* pm, Observation& o);
// A chunk's records evaluated, one array per value (entry i: record i).
struct RecordColumns {
    std::vector<float> measure, weight;
    std::vector<std::int32_t> scale;
    std::vector<ScaleKind> type;
    std::vector<std::int16_t> top, status;
    std::int64_t mismatch = -1;       // the first record whose evaluation found a mismatch, -1 none
    std::int64_t weightignored = -1;  // the first record ignored for its weight, -1 none
};

// The tables of one pass packed for evaluateobservation's common case (no
// "-" terms, no fair means): per model number its statement's values side by
// side, per element index its status, measure and weight side by side (the
// element tables proper are much wider), per position its orientation, all
// checked once when packed instead of at every observation.
class PackedTables {
public:
    // Packs `t`; false (and nothing packed) when the pass needs the general
    // evaluation: "-" terms, fair means, or tables that disagree.
    bool pack(const PassTables& t);
    // evaluateobservation(t, v, stored, cur, pm, o) for the tables packed, with
    // the same operations in the same order, so every result bit is the same.
    Evaluation evaluate(const ObsValue& v, const std::int32_t* stored, std::int32_t* cur, float* pm,
                        Observation& o) const;
    // evaluate() for `count` records (value i, its stored element indexes
    // at stored + i * stride) into `out`, up to the first mismatch: the same
    // operations on each record in the same order, without a record's
    // observation and element copies in between.
    void evaluate(const ObsValue* values, const std::int32_t* stored, std::size_t stride, std::int64_t count,
                  RecordColumns& out) const;
    std::int32_t npositions() const { return npositions_; }
    // Whether `other` gives every record the status, weight, scale, type and
    // top evaluate() gives it here: the same tables but for the element
    // measures (the category maps are compared where they stand).
    bool samerules(const PackedTables& other) const;
    // The measure of a record used (status above 0) that was evaluated
    // through tables of the same rules, taken afresh from these tables'
    // element measures: the same sum in the same order as evaluate().
    float measureof(const std::int32_t* stored) const {
        float measure = 0;
        for (std::int32_t p = npositions_; p >= 1; --p) {
            const std::int32_t e = stored[p];
            if (e == 0) continue;
            // A used record met no element outside the table and none that drops it.
            if (added_[static_cast<std::size_t>(p)])
                measure += elements_[static_cast<std::size_t>(e)].measure;
            else
                measure -= elements_[static_cast<std::size_t>(e)].measure;
        }
        return measure;
    }

private:
    // evaluate() into any record with the observation's fields; without
    // `Copies` the element indexes are read where stored and no copies or
    // signed measures are written.
    template <bool Copies, typename O>
    Evaluation evaluaterecord(const ObsValue& v, const std::int32_t* stored, std::int32_t* copies, float* pm,
                              O& o) const;
    struct Instance {
        std::int32_t scale = 0;
        float weight = 0;
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t top = 0;
        const std::vector<std::int16_t>* catmap = nullptr;  // null: no rating scale
        bool mismatch = false;                              // the store's model number meets tables that disagree
    };
    struct Element {
        float measure = 0;
        float weight = 0;
        std::int16_t status = 0;
    };
    std::vector<Instance> instances_;
    std::vector<Element> elements_;
    std::vector<char> added_;  // per position: the measure is added (else subtracted)
    std::int32_t npositions_ = 0;
};

// "Warning (21)!" for the observation at `record`, once per run.
void weightwarning(StoreState& store, PassControl& control, std::int64_t record, float weight);
// The stop of a pass whose store and tables disagree.
void passmismatch(PassControl& control, const PassTables& t);

}  // namespace kelvor
