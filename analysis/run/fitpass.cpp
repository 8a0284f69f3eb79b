/*
 * Turns the stored observations into fit statistics for the elements in one pass. fitreset and
 * fitpassstart clear and size the sums, fitpass fills them, and fitfinalize converts each
 * element's sums to its final statistics in the same fields, so these run in that order and the
 * conversion may run just once per pass. In fitpass, worker threads evaluate chunks of records
 * into scratch places, while a merge step on the calling thread adds them up in record order. That
 * keeps floating-point sums and the order of warnings independent of the number of threads.
 */
#include "analysis/run/fitpass.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/data/chunkpass.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/exponentlimit.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/report/unexpected.h"
#include "analysis/run/passparts.h"
#include "analysis/run/usableelements.h"
#include "analysis/spec/esubtotals.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/unexpectedstate.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Limits value to -limit..limit: held(120, 100) gives 100. A NaN comes back as +limit, because the
// inner comparison with it is false.
float held(float value, float limit) { return std::max(-limit, std::min(limit, value)); }

// The expected score at measure b with every other facet at its fair value,
// on the code scale when the scale's categories were renumbered; `top` is
// the highest score of that scale. `catprob` is the caller's own.
float fairscore(const ModelArrays& m, std::span<float> catprob, float hardware, const Observation& o, float b,
                float& top) {
    const float f = catprobs(scalerow(m, o.curscale), o.scaletype, o.topcategory, b, hardware, catprob);
    top = o.topcategory;
    if (o.scaletype != ScaleKind::ratingscale) return f;
    // When the highest code maps to itself the scale counts as not renumbered, and the expected
    // score is already on the code scale.
    const std::int16_t last = m.maxcategory;
    if (cell(m.catmap, o.curscale, last) == last) return f;
    // Weights each original code by the probability of the category it maps to. If codes 1, 3 and
    // 5 map to 0, 1 and 2 with probabilities 0.2, 0.5 and 0.3, the score is 0.2 + 1.5 + 1.5 = 3.2
    // and top ends at 5. Code 0 would add nothing, so the loop starts at 1; a negative mapping
    // marks a code that is not used.
    float score = 0;
    for (std::int16_t c = 1; c <= last; ++c) {
        const std::int16_t j = cell(m.catmap, o.curscale, c);
        if (j < 0) continue;
        score += static_cast<float>(c) *
                 (static_cast<std::size_t>(j) < catprob.size() ? catprob[static_cast<std::size_t>(j)] : 0.0f);
        top = c;
    }
    return score;
}

// The fair score of every sharing element of an evaluated observation, by
// position (reversed where the position carries a "-" term).
void fairscores(const ModelArrays& m, const PassTables& t, std::span<float> catprob, float hardware,
                const Observation& o, std::span<const std::int32_t> elements, std::span<const float> measures,
                float* fair) {
    for (const ObservationElement& x : ObservationElements(elements, t, o, false)) {
        if (!x.shares) continue;
        float top = 0;
        const auto p = static_cast<std::size_t>(x.position);
        // The element's own measure is added to the base, and a position beyond the measures
        // counts as 0.
        float value = fairscore(m, catprob, hardware, o, o.fairbase + (p < measures.size() ? measures[p] : 0.0f), top);
        // Mirrors the score on the same scale that produced it: with top 4, a value of 1.5 becomes
        // 2.5. That is why fairscore must hand back top in code numbering.
        if (x.reversed) value = top - value;
        fair[p] = value;
    }
}

// The sums of one usable observation for each of its elements; `psi` holds
// the moments of its log-numerators.
void fitobservation(const PassParts& p, FitState& fs, const PassTables& t, const ScoreMoments& psi, const float* fair) {
    ModelArrays& m = p.arrays;
    Observation& o = p.store.state().current;
    const float w = o.obsweight;
    // The expected score arrives here in reported numbering, so the offset is taken off again: 3.4
    // with offset 1 gives 2.4, counted from category 0 as the mirroring below needs.
    const float internal = o.expectedscore - static_cast<float>(o.categoryoffset);  // E'
    // Bounds what a single extreme observation can add to the discrimination sum.
    const float psiat = held(psi.psiat, 100.0f);

    for (const ObservationElement& x : observationelements(m, t, o)) {
        const std::int32_t e = x.slot;
        std::int16_t* scale = cellat(fs.elemscale, e);
        // An element's entry is -1 before its first observation, then the number of its scale, and
        // -2 for good once a second scale turns up. Scales 3, 3, 5 leave 3, 3, -2.
        if (scale != nullptr && *scale != -2 && *scale != o.curscale)
            *scale = *scale == -1 ? static_cast<std::int16_t>(o.curscale) : std::int16_t{-2};
        if (PtMeasureSums* pm = cellat(fs.ptmeasums, e))
            ptmeasureadd(*pm, w, o.obsmeasure, o.obscategory, o.expectedscore, o.categoryoffset, o.modelvariance,
                         o.topcategory);

        // Every element counts towards its scale and point-measure sums; only
        // the sharing ones take the fit terms.
        if (!x.shares) continue;
        ElementStats& s = m.elemstats[static_cast<std::size_t>(e)];
        // During the pass displacement holds the sum of expected scores, which elementfit later
        // subtracts from the observed score. A reversed element adds the mirrored expectation if
        // reversedsum is set, and otherwise nothing.
        if (!x.reversed)
            s.displacement += internal * w;
        else if (p.settings.reversedsum != 0)
            s.displacement += (static_cast<float>(o.topcategory) - internal) * w;

        // Observed, expected and variance sums of the same quantity must cover the same
        // observations with the same weights, since elementfit compares them. The variance is the
        // second moment less the square of the first.
        s.discrimination += psiat * w;
        if (DiscSums* d = cellat(p.estim.discsums, e)) {
            d->expectedpsi += psi.sum1 * w;
            d->psivariance += (psi.sum2 - psi.sum1 * psi.sum1) * w;
        }
        // se carries the summed model variance, the element's information, until elementfit
        // replaces it with a standard error. The fields below likewise hold raw sums rather than
        // mean squares or standardized values.
        s.se += o.modelvariance * w;
        s.outfit += o.stdresidualsq * w;
        s.infit += o.residualsq * w;
        s.outfitvar += o.kurtosisratio * w;
        s.infitz += o.kurtosisterm * w;

        s.fairsum += fair[x.position] * w;
    }
}

}  // namespace

// Clears the sums that the pass adds to and measures the label widths. Elements with status 0 keep
// their old sums, and scale row 0 is cleared along with the numbered ones if it is a rating scale.
void fitreset(const Settings& settings, ModelArrays& m, EstimationState& est) {
    for (std::int32_t s = m.nscales; s >= 0; --s) {
        const std::int32_t statement = cell(m.scalemodel, s);
        if (statement < 0 || cell(m.modeltype, statement) != ScaleKind::ratingscale) continue;
        for (int k = 0; k <= m.maxcategory; ++k) setcell(m.catcumvar, s, k, 0.0);
        for (int k = 0; k <= m.maxcatcode; ++k) setcell(m.catexpcount, s, k, 0.0);
    }
    for (std::int16_t f = m.nfacets; f >= 1; --f) {
        const std::int32_t high = cell(m.facethigh, f);
        if (high <= 0) continue;
        bool shown = false;
        int longest = 1;
        for (std::int32_t e = std::max(cell(m.facetlow, f), 1); e <= high; ++e) {
            ElementStats* s = cellat(m.elemstats, e);
            if (s == nullptr) break;
            // Drops a negative sign from the possible score, even for elements the status test
            // then skips.
            s->possiblescore = std::fabs(s->possiblescore);
            if (cell(m.elemstatus, e) == 0) continue;
            shown = true;
            s->infit = s->outfit = 0;
            s->infitz = 0;
            s->displacement = 0;
            s->discrimination = 0;
            s->outfitvar = 0;
            if (DiscSums* d = cellat(est.discsums, e)) d->shiftedsum = 0;
            s->fairsum = 0;
            s->se = 0;
            longest = std::max(longest, utf8width(cell(m.elemlabel, e), settings.utf8encoded));
        }
        // The width is the longest label among elements with a nonzero status, at least 1 and
        // capped at the largest signed 16-bit value; a facet without such elements gets 0.
        setcell(m.labelwidth, f, shown ? std::min(longest, 32767) : 0);
    }
}

void fitpassstart(const Settings& s, const ModelArrays& m, FitState& fs, EstimationState& est, UnexpectedList& list) {
    // One more than elemslots, so that a slot number indexes the vectors directly: 40 slots need
    // 41 entries, 0 to 40.
    const std::size_t slots = static_cast<std::size_t>(std::max(m.elemslots, 0)) + 1;
    sizecatstats(fs.passsums, m.nscales, m.maxcatcode);
    fs.elemscale.assign(slots, -1);
    fs.onescalecount.assign(static_cast<std::size_t>(std::max<std::int16_t>(m.nfacets, 0)) + 1, 0);
    fs.ptmeasums.assign(slots, PtMeasureSums{});
    // The estimation sized these; a run that skipped it still needs them.
    if (est.discsums.size() < slots) est.discsums.resize(slots, DiscSums{});
    // Zeroes just the two sums this pass builds; shiftedsum is left to fitreset.
    for (DiscSums& d : est.discsums) d.expectedpsi = d.psivariance = 0;
    // With t4max at 0 or below the earlier list stays as it was. The limits in force are stored
    // with the list they produced.
    if (s.t4max > 0) {
        list.unexpectedcount = 0;
        list.lastunexpected = s.unexpected;
        list.lastt4max = s.t4max;
    }
}

void addresponsedatum(FitState& fs, std::int16_t status, std::int16_t datum) {
    // Shifts the status by 10 so that negative ones can index a row: -3 aims at row 7. Statuses
    // out of range go to the first or last row instead of outside the arrays.
    const auto row = static_cast<std::size_t>(std::clamp(status + 10, 0, kT5Rows - 1));
    const std::int32_t n = ++fs.t5count[row];
    const double d = datum;
    const double old = fs.t5mean[row];
    // Welford's running update, which avoids subtracting large sums of squares. Data 2, 4, 6 give
    // means 2, 3, 4 and squared deviations 0, 2, 8. The old mean must be kept, because the next
    // line needs the deviation from both means.
    fs.t5mean[row] = old + (d - old) / n;
    fs.t5sumsq[row] += (d - old) * (d - fs.t5mean[row]);
}

namespace {

// What the readers leave of one chunk: each record's evaluation, element
// indexes, signed measures, fair scores and (a usable record) its computed
// terms and leading probabilities, for the calling thread to add up in
// record order.
struct FitChunk {
    ChunkStatus status;
    std::int64_t evaluated = 0;  // records evaluated; a mismatch follows them
    std::vector<Observation> observations;
    std::vector<Evaluation> evaluations;
    std::vector<std::int32_t> elements;  // stride per record
    std::vector<float> measures;
    std::vector<float> fair;
    std::vector<float> expected;  // expected score before the reported numbering
    std::vector<ScoreMoments> psi;
    std::vector<std::size_t> probsat;  // record i's probabilities: probsat[i] to probsat[i + 1]
    std::vector<float> probs;
};

// On cache lines of its own: each worker writes its scratch for every record.
struct alignas(64) FitWorker {
    ChunkObservations chunk;
    std::vector<float> catprob;  // the fair scores'
    std::vector<float> probs;    // the observation's, as large as the run's table
};

// The values the observation fetch sets, copied into the pass's current observation.
void fetched(Observation& to, const Observation& from) {
    to.curinstance = from.curinstance;
    to.curweight = from.curweight;
    to.signrow = from.signrow;
    to.curscale = from.curscale;
    to.scaletype = from.scaletype;
    to.topcategory = from.topcategory;
    to.obsmeasure = from.obsmeasure;
    to.fairbase = from.fairbase;
    to.obsweight = from.obsweight;
    to.obscategory = from.obscategory;
    to.obsdatum = from.obsdatum;
    to.obsstatus = from.obsstatus;
}

// The values the category arithmetic sets for a usable observation; the
// standardized residual and the summary's values only for status 1.
void computed(Observation& to, const Observation& from) {
    to.expectedscore = from.expectedscore;
    to.modelvariance = from.modelvariance;
    to.residual = from.residual;
    to.residualsq = from.residualsq;
    to.stdresidualsq = from.stdresidualsq;
    to.kurtosisratio = from.kurtosisratio;
    to.kurtosisterm = from.kurtosisterm;
    to.categoryoffset = from.categoryoffset;
    to.reportcategory = from.reportcategory;
    if (from.obsstatus != 1) return;
    to.stdresidual = from.stdresidual;
    to.obsvector = from.obsvector;
}

// A usable record's own terms, computed by a reader.
void fitterms(const ModelArrays& m, float hardware, float minexp, FitWorker& w, FitChunk& c, std::size_t i) {
    Observation& o = c.observations[i];
    const ScaleRow scale = scalerow(m, o.curscale);
    // Returns how many leading entries of the scratch table belong to this record; just those are
    // stored below, since the next record reuses the table.
    const std::size_t lead = categoryterms(o, scale, w.probs, hardware, minexp, true);
    // Must be saved before reportedcategory renumbers the observation, because categorysums needs
    // this form.
    c.expected[i] = o.expectedscore;
    c.psi[i] = scoremoments(scale, o.scaletype, o.topcategory, o.obsmeasure, o.obscategory, w.probs);
    reportedcategory(o, m.scaleoffset);
    c.probs.insert(c.probs.end(), w.probs.begin(), w.probs.begin() + static_cast<std::ptrdiff_t>(lead));
}

// The sums of one evaluated record of chunk `c`, in record order.
bool fitsums(const PassParts& p, const FitTargets& to, const PassTables& t, const FitChunk& c, std::size_t i,
             std::size_t stride) {
    ModelArrays& m = p.arrays;
    StoreState& store = p.store.state();
    Observation& o = store.current;
    const Settings& set = p.settings;
    // Counts every evaluated record by status, including those that go no further.
    addresponsedatum(to.fit, o.obsstatus, o.obsdatum);
    // An unusable record adds no more sums, but true lets the pass continue.
    if (o.obsstatus <= 0) return true;
    computed(o, c.observations[i]);
    const std::span<const float> probs(c.probs.data() + c.probsat[i], c.probsat[i + 1] - c.probsat[i]);
    // The table keeps the last probabilities, as one observation after another left it.
    std::copy(probs.begin(), probs.end(), m.catprob.begin());
    CategoryTables tables = categorytables(m);
    categorysums(o, c.expected[i], probs, m.catprob.size(), tables, to.fit.passsums);
    if (o.obsstatus == 1) weightedresponsestats(to.responses, o.obsvector, o.obsweight);
    // A reported category below the offset would mean an internal category under 0, so the run is
    // stopped before the record reaches the element sums.
    if (o.reportcategory < o.categoryoffset) {
        p.control.stop("Failure (14)! Fair score computation failure.");
        return false;
    }
    // Uses the standardized residual, which is copied for status 1 alone; other usable statuses
    // would be tested against a stale value.
    if (o.obsstatus == 1 && set.biasmode != -1 && set.t4max > 0 && std::fabs(o.stdresidual) >= set.unexpected)
        unexpectedcandidate(to.unexpected, currententry(o, store.obscurrent, m), set.t4max);
    if (to.labels.esubtotalsflag) esubtotalsadd(to.labels, m);
    fitobservation(p, to.fit, t, c.psi[i], &c.fair[i * stride]);
    return !stopping(p.run);
}

}  // namespace

bool fitpass(const PassParts& p, const FitTargets& to) {
    ModelArrays& m = p.arrays;
    StoreState& store = p.store.state();
    StoreReadout readout;
    if (!readout.open(p.store) || stopping(p.run)) return false;
    const PassTables t = passtables(p);
    // One slot per packed position, and at least 1 so that the per-record offsets stay distinct
    // when the packing is empty.
    const std::size_t stride = std::max<std::size_t>(readout.packing.size(), 1);
    // The merge copies stride values into both model arrays, and positions run up to npositions,
    // so a shorter array or stride ends the pass before any thread writes.
    if (t.npositions < 0 || m.currentelements.size() < stride || m.positionmeasure.size() < stride ||
        static_cast<std::size_t>(t.npositions) + 1 > stride) {
        passmismatch(p.control, t);
        return false;
    }
    const float hardware = p.settings.hardware;
    const float minexp = p.settings.minexp;
    const unsigned threads = passthreads();
    std::vector<FitWorker> workers(threads);
    for (FitWorker& w : workers) {
        w.catprob.assign(std::max<std::size_t>(m.catprob.size(), 2), 0.0f);
        w.probs.assign(m.catprob.size(), 0.0f);
    }
    // One place for each chunk in flight. Places are reused, so the work step resets all state
    // left by an earlier chunk.
    std::vector<FitChunk> places(passwindow(threads));

    // The readers evaluate each record and compute its probabilities, fit
    // terms and fair scores; the calling thread adds them up, one record
    // after another, with the same operations in the same order.
    PassControl& control = p.control;
    ChunkedPass pass;
    // Writes go to this worker's scratch and this chunk's place; adding to the shared sums is left
    // to the merge.
    pass.work = [&](unsigned worker, const PassChunk& chunk, std::size_t place) {
        FitWorker& w = workers[worker];
        FitChunk& c = places[place];
        c.status.clear();
        c.evaluated = 0;
        if (!w.chunk.read(readout, chunk, c.status.failure)) return;
        const auto n = static_cast<std::size_t>(w.chunk.size());
        c.observations.resize(n);
        c.evaluations.resize(n);
        c.elements.resize(n * stride);
        c.measures.resize(n * stride);
        // Zero filled, so positions that do not share keep a fair score of 0.
        c.fair.assign(n * stride, 0.0f);
        c.expected.resize(n);
        c.psi.resize(n);
        c.probsat.assign(n + 1, 0);
        c.probs.clear();
        for (std::size_t i = 0; i < n; ++i) {
            Observation& o = c.observations[i];
            const Evaluation e = w.chunk.evaluate(t, static_cast<std::int64_t>(i), o);
            if (e == Evaluation::mismatch) {
                // Records before the mismatch stay counted in evaluated, so the merge can still
                // add them before it reports the problem.
                c.status.mismatch = true;
                return;
            }
            c.evaluations[i] = e;
            // Copied per record, because the chunk reader presents the elements and measures of
            // the record just evaluated.
            std::copy_n(w.chunk.elements().begin(), stride,
                        c.elements.begin() + static_cast<std::ptrdiff_t>(i * stride));
            std::copy_n(w.chunk.measures().begin(), stride,
                        c.measures.begin() + static_cast<std::ptrdiff_t>(i * stride));
            if (o.obsstatus > 0) {
                fairscores(m, t, w.catprob, hardware, o, w.chunk.elements(), w.chunk.measures(), &c.fair[i * stride]);
                fitterms(m, hardware, minexp, w, c, i);
            }
            // Set for unusable records too, giving them an empty range. Records with 3, 0 and 4
            // probabilities produce the bounds 0, 3, 3, 7.
            c.probsat[i + 1] = c.probs.size();
            c.evaluated += 1;
        }
    };
    pass.merge = [&](const PassChunk& chunk, std::size_t place) {
        const FitChunk& c = places[place];
        ChunkStatus early = c.status;
        early.mismatch = false;  // shown after the records before it
        if (!chunkstatus(store, t, control, early)) return false;
        for (std::int64_t i = 0; i < c.evaluated; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Restores the shared current record, its elements and its measures before anything is
            // added, since the element loop, the subtotals and the unexpected list read them from
            // there. In a chunk that starts at 1001, i = 2 is record 1003.
            store.obscurrent = chunk.first + i;
            fetched(store.current, c.observations[k]);
            std::copy_n(c.elements.begin() + static_cast<std::ptrdiff_t>(k * stride), stride,
                        m.currentelements.begin());
            std::copy_n(c.measures.begin() + static_cast<std::ptrdiff_t>(k * stride), stride,
                        m.positionmeasure.begin());
            if (c.evaluations[k] == Evaluation::weightignored)
                weightwarning(store, control, store.obscurrent, store.current.obsweight);
            if (!fitsums(p, to, t, c, k, stride)) return false;
        }
        if (c.status.mismatch) {
            passmismatch(control, t);
            return false;
        }
        return true;
    };
    // False also when a stop was requested after the last record was merged, so true means a
    // complete, uninterrupted pass.
    return runchunkedpass(store, control, store.obscount, threads, pass) && !stopping(p.run);
}

// Converts one element's sums in place. Information is read first because s.se is both the input
// sum and the resulting standard error.
void elementfit(ElementStats& s, const PtMeasureSums& pm, const DiscSums& d, const ElementFitInputs& in) {
    const float information = s.se;
    float real = information;
    // Elements of any status but 1 or -1, or with no possible score, get neutral values: mean
    // squares and discrimination 1, the rest 0. Their degrees of freedom and point-measure
    // correlations are not touched, and the standard error is still computed below.
    if (std::abs(in.status) != 1 || s.possiblescore == 0) {
        s.displacement = 0;
        s.infit = s.outfit = 1;
        s.infitz = 0;
        s.outfitz = 0;
        s.discrimination = 1;
    } else {
        // A floor of 0 (or one that underflowed) would divide by 0.
        const double shift =
            (s.observedscore - static_cast<double>(s.displacement)) / std::max(heldminexp(in.minexp), information);
        s.displacement =
            static_cast<float>(std::clamp(shift, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
        float v = d.psivariance;
        // One plus the excess over the expected sum per unit of variance, held to -10..10: sums 5
        // and 3 with variance 4 give 1.5. Without positive variance there is nothing to estimate
        // from and the value is 1.
        if (v > 0) {
            v = std::max(v, 1e-10f);
            s.discrimination = held(1.0f + (s.discrimination - d.expectedpsi) / v, 10.0f);
        } else {
            s.discrimination = 1;
        }
        ptmeasurefinish(pm, in.keepbiserial, s.ptcorr, s.ptcorrexp);

        // Degrees of freedom that fitmeansquare leaves unset stay 0.
        float zstd = 0, meansquare = 1, df = 0;
        // s.infitz and s.infit still hold raw sums when passed in, so they may be overwritten only
        // after the call. The outfit call below follows the same order, with the count in place of
        // information.
        fitmeansquare(information, static_cast<float>(s.infitz), s.infit, zstd, meansquare, df, in.minexp, in.whexact);
        s.infit = meansquare;
        s.infitz = zstd;
        s.infitdf = df;
        zstd = 0, meansquare = 1, df = 0;
        fitmeansquare(s.count, static_cast<float>(s.outfitvar) - s.count, s.outfit, zstd, meansquare, df, in.minexp,
                      in.whexact);
        s.outfit = meansquare;
        s.outfitz = zstd;
        s.outfitdf = df;
        // Misfit can only lower the information: 6 with infit 1.5 becomes 4, raising the standard
        // error from about 0.41 to 0.5, while an infit below 1 changes nothing.
        real = information / std::max(1.0f, s.infit);
    }
    const float floor = heldminexp(in.minexp);
    // Information at or below the floor yields a standard error of 0 instead of a division by a
    // vanishing number.
    if (in.realse)
        s.se = real > floor ? std::sqrt(1.0f / real) : 0.0f;
    else
        s.se = information > floor ? std::sqrt(1.0f / information) : 0.0f;
}

void fitfinalize(const Settings& s, ModelArrays& m, const FitState& fs, const EstimationState& est) {
    ElementFitInputs in;
    in.minexp = s.minexp;
    in.whexact = s.whexact == YesNo::yes;
    in.realse = s.standarderror != 0;
    in.keepbiserial = biserial(s.ptbiserial);
    const PtMeasureSums nosums;
    const DiscSums nodisc;
    // Bounded by both the slot count and the array; an empty array gives -1 and the loop does not
    // run. Slot 0 is not converted.
    const std::int32_t last = std::min<std::int32_t>(m.elemslots, static_cast<std::int32_t>(m.elemstats.size()) - 1);
    for (std::int32_t e = last; e >= 1; --e) {
        in.status = cell(m.elemstatus, e);
        const auto slot = static_cast<std::size_t>(e);
        // Elements beyond the sized sums fall back to empty ones, so they are still converted.
        const PtMeasureSums& pm = slot < fs.ptmeasums.size() ? fs.ptmeasums[slot] : nosums;
        const DiscSums& d = slot < est.discsums.size() ? est.discsums[slot] : nodisc;
        elementfit(m.elemstats[slot], pm, d, in);
    }
}

}  // namespace kelvor
