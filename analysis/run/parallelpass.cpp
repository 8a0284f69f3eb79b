#include "analysis/run/parallelpass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/data/chunkpass.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/ratingvector.h"
#include "analysis/run/estimationpass.h"
#include "analysis/run/passparts.h"
#include "analysis/run/passsums.h"
#include "analysis/run/usableelements.h"
#include "analysis/run/vectorroute.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/runcontrol.h"

namespace kelvor {

using namespace passdetail;

namespace {

// What one chunk leaves for the merge.
struct ChunkSums {
    ChunkStatus status;
    std::vector<ElementPartials<3>::Entry> elements;
    std::vector<LineVector<double>> catexp, catvar;  // shaped as the run's tables
    float measurelow = 1, measurehigh = 0;
    bool switchtojmle = false;
};

// One worker's scratch of the parallel pass, on cache lines of its own: its
// observation, probabilities and sums are written for every record. A
// chunk's sums are built here and handed to the chunk's window place when
// the chunk is done.
struct alignas(64) Worker {
    ChunkObservations chunk;
    std::int64_t kept = -1;  // the kept chunk traded in (or to be kept), -1 none
    bool columns = false;    // its evaluated records are to go back to the keep
    Observation o;
    LineVector<float> catprob, shiftprob;
    ElementPartials<3> elements;
    ChunkSums sums;
    VectorChunk vec;
};

void zeroed(std::vector<LineVector<double>>& to, const std::vector<std::vector<double>>& shape) {
    to.resize(shape.size());
    for (std::size_t s = 0; s < shape.size(); ++s) to[s].assign(shape[s].size(), 0.0);
}

struct ChunkSink {
    Worker& w;
    ChunkSums& c;
    void switchtojmle() { c.switchtojmle = true; }
    void range(float b) { widenrange(c.measurelow, c.measurehigh, b); }
    static void addto(std::vector<LineVector<double>>& table, std::int32_t s, int k, float v) {
        if (s < 0 || static_cast<std::size_t>(s) >= table.size()) return;
        LineVector<double>& row = table[static_cast<std::size_t>(s)];
        if (k >= 0 && static_cast<std::size_t>(k) < row.size()) row[static_cast<std::size_t>(k)] += v;
    }
    void catexp(std::int32_t s, int k, float v) { addto(c.catexp, s, k, v); }
    void catvar(std::int32_t s, int k, float v) { addto(c.catvar, s, k, v); }
    double* catexprow(std::int32_t s, int top) { return categoryrow(c.catexp, s, top); }
    void add3(std::int32_t slot, float se, float expectedsum, float third) {
        ElementPartials<3>::Sums& x = w.elements.at(slot);
        x[kSe] += se;
        x[kExpectedSum] += expectedsum;
        x[kThird] += third;
    }
    void add(std::int32_t slot, int which, float v) { w.elements.at(slot)[static_cast<std::size_t>(which)] += v; }
};

// What the evaluation of record `record` means for its chunk: the first
// weight warning kept; false at a mismatch, where the chunk ends.
bool noted(Evaluation e, const Observation& o, std::int64_t record, ChunkStatus& status) {
    if (e == Evaluation::mismatch) {
        status.mismatch = true;
        return false;
    }
    if (e == Evaluation::weightignored && status.weightrecord == 0) {
        status.weightrecord = record;
        status.weight = o.obsweight;
    }
    return true;
}

}  // namespace

// Unpacked records kept at most, in bytes: a store of about a million
// records is read from its files once an estimation, a larger one only in
// part, so that the memory stays bounded whatever the number of records.
constexpr std::size_t kKeptBytes = std::size_t{48} << 20;

// The store's first chunks as unpacked by the first pass that reads them,
// for every later pass of the estimation (the store is read-only from its
// first pass on): chunk c is kept in `chunks[c]` once `filled[c]`.
struct KeptChunks {
    std::vector<KeptChunk> chunks;
    std::vector<char> filled;
    // Per chunk kept, its records as the vector route evaluated them
    // (`evaluated[c]`), while the tables keep the rules of `rules` and the
    // category maps `catmaps`: a later pass takes only the measures afresh.
    std::vector<RecordColumns> columns;
    std::vector<char> evaluated;
    PackedTables rules;
    std::vector<std::vector<std::int16_t>> catmaps;
    std::int64_t records = -1;
    std::int32_t elementlength = 0;
    std::size_t stride = 0;
    std::string valuepath, elementpath;

    // Starts a pass over `r`: what was kept from another store is dropped.
    void start(const StoreReadout& r) {
        const std::size_t width = r.packing.empty() ? 1 : r.packing.size();
        if (r.records == records && r.elementlength == elementlength && width == stride && r.valuepath == valuepath &&
            r.elementpath == elementpath)
            return;
        records = r.records;
        elementlength = r.elementlength;
        stride = width;
        valuepath = r.valuepath;
        elementpath = r.elementpath;
        // A record: its value, element indexes and evaluated columns.
        constexpr std::size_t columnbytes = 3 * sizeof(float) + 3 * sizeof(std::int16_t);
        const std::size_t chunkbytes =
            static_cast<std::size_t>(kChunkRecords) * (sizeof(ObsValue) + sizeof(std::int32_t) * width + columnbytes);
        const auto all =
            static_cast<std::size_t>((std::max<std::int64_t>(records, 0) + kChunkRecords - 1) / kChunkRecords);
        const std::size_t n = std::min(all, kKeptBytes / chunkbytes);
        chunks = std::vector<KeptChunk>(n);
        filled.assign(n, 0);
        columns = std::vector<RecordColumns>(n);
        evaluated.assign(n, 0);
    }
    // A pass through `packed`: the evaluated records kept are dropped when
    // any rule but the measures changed since they were evaluated.
    void userules(const PackedTables& packed, const PassTables& t) {
        bool same = rules.samerules(packed) && catmaps.size() == t.catmap.size();
        for (std::size_t s = 0; same && s < catmaps.size(); ++s) same = catmaps[s] == t.catmap[s];
        if (same) return;
        rules = packed;
        catmaps.assign(t.catmap.begin(), t.catmap.end());
        std::fill(evaluated.begin(), evaluated.end(), 0);
    }
    bool keeps(std::int64_t chunk) const { return chunk >= 0 && static_cast<std::size_t>(chunk) < chunks.size(); }
};

struct passdetail::ParallelKeep {
    std::vector<Worker> workers;
    std::vector<ChunkSums> places;
    // Pass totals of the single-precision sums, kept in double until the end.
    std::vector<ElementPartials<3>::Sums> totals;
    PackedTables packed;
    KeptChunks kept;
};

PassKeep::PassKeep() : parts_(std::make_unique<ParallelKeep>()) {}
PassKeep::~PassKeep() = default;

namespace {

// Every element in one position's column only (no facet at two positions):
// the element sums of a chunk can go column by column.
bool onecolumneach(const PassTables& t) {
    for (std::int32_t p = 1; p <= t.npositions; ++p)
        for (std::int32_t q = 1; q < p; ++q)
            if (t.activefacet[static_cast<std::size_t>(p)] == t.activefacet[static_cast<std::size_t>(q)]) return false;
    return true;
}

// One pass on every thread: where each chunk's records come from, how they
// are summed, and where the sums go.
struct ParallelPass {
    const PassParts& p;
    ParallelKeep& keep;
    StoreReadout& readout;
    const PassTables& t;
    const PassConstants& c;
    bool prox;
    bool packed;
    // The JMLE pass through packed tables goes the vector route where the
    // processor has it: each chunk evaluated record by record, then the
    // probabilities of the rating-scale records several at a time, then
    // every record's sums in record order.
    bool vectorised;
    bool bycolumn;

    // A chunk's records: the kept ones traded in, else read (and kept after
    // the work where there is room).
    bool takechunk(Worker& w, const PassChunk& chunk, ReadFailure& failure) {
        KeptChunks& kept = keep.kept;
        w.kept = kept.keeps(chunk.index) ? chunk.index : -1;
        if (w.kept >= 0 && kept.filled[static_cast<std::size_t>(w.kept)] != 0) {
            // Out of the keep until handed back: a chunk whose work never
            // ends (the pass ended by a failure) is read again.
            kept.filled[static_cast<std::size_t>(w.kept)] = 0;
            w.chunk.trade(kept.chunks[static_cast<std::size_t>(w.kept)]);
            return true;
        }
        if (w.chunk.read(readout, chunk, failure)) return true;
        w.kept = -1;
        return false;
    }
    void givechunk(Worker& w) {
        if (w.kept < 0) return;
        KeptChunks& kept = keep.kept;
        const auto k = static_cast<std::size_t>(w.kept);
        w.chunk.trade(kept.chunks[k]);
        kept.filled[k] = 1;
        if (w.columns) {
            std::swap(w.vec.records, kept.columns[k]);
            kept.evaluated[k] = 1;
            w.columns = false;
        }
        w.kept = -1;
    }

    // The chunk's records evaluated for the vector route (or, evaluated by
    // an earlier pass under the same rules, taken back with `remeasured`:
    // only the measures are then taken afresh); the records before a
    // mismatch count, as record by record.
    std::size_t evaluatevector(Worker& w, const PassChunk& chunk, bool& remeasured) {
        KeptChunks& kept = keep.kept;
        ChunkSums& sums = w.sums;
        const RecordColumns& r = w.vec.records;
        remeasured = w.kept >= 0 && kept.evaluated[static_cast<std::size_t>(w.kept)] != 0;
        if (remeasured) {
            const auto k = static_cast<std::size_t>(w.kept);
            kept.evaluated[k] = 0;
            std::swap(w.vec.records, kept.columns[k]);
        } else {
            w.chunk.evaluate(keep.packed, w.vec.records);
        }
        w.columns = w.kept >= 0;
        const std::int64_t evaluated = r.mismatch >= 0 ? r.mismatch : w.chunk.size();
        if (r.weightignored >= 0 && r.weightignored < evaluated) {
            sums.status.weightrecord = chunk.first + r.weightignored;
            sums.status.weight = r.weight[static_cast<std::size_t>(r.weightignored)];
        }
        if (r.mismatch >= 0) sums.status.mismatch = true;
        return static_cast<std::size_t>(evaluated);
    }

    // What placevector made of a chunk's records: the count taken by the
    // vector route, whether any went scalar, and the range of the measures
    // taken.
    struct Placed {
        std::size_t taken = 0;
        bool scalars = false;
        float low = 0, high = 0;
    };
    // The first `n` records placed: the used ones of the vector route side by
    // side with their element slots, the others marked skipped or scalar.
    Placed placevector(Worker& w, std::size_t n, bool remeasured) {
        VectorChunk& v = w.vec;
        const RecordColumns& r = v.records;
        // Taken once: the loop then keeps the tables' address in a register
        // (through `keep` it was fetched again for every record).
        const PackedTables& tables = keep.packed;
        const std::int32_t np = t.npositions;
        const auto slotcount = static_cast<std::int32_t>(t.elemstats.size());
        v.layout(n, np);
        std::size_t taken = 0;
        bool scalars = false;
        float low = 0, high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t status = r.status[i];
            if (status <= 0) {
                v.place[i] = VectorChunk::kSkipped;
                continue;
            }
            const std::int32_t* stored = w.chunk.stored(static_cast<std::int64_t>(i));
            if (remeasured) v.records.measure[i] = tables.measureof(stored);
            if (!vectorrow(c, r.type[i], r.scale[i], r.top[i], r.measure[i])) {
                v.place[i] = VectorChunk::kScalar;
                scalars = true;
                continue;
            }
            const std::size_t j = taken++;
            v.place[i] = static_cast<std::int32_t>(j);
            const float b = r.measure[i];
            low = j == 0 ? b : std::min(low, b);
            high = j == 0 ? b : std::max(high, b);
            v.measure[j] = b;
            v.weight[j] = r.weight[i];
            v.scale[j] = r.scale[i];
            v.top[j] = r.top[i];
            v.status[j] = status;
            // Packed tables hold no "-" terms: never reversed. Every element
            // of a fully measurable observation shares it.
            std::int32_t* slot = v.slots.data() + j;
            if (status == 1) {
                const std::size_t room = v.slotroom;
                for (std::int32_t q = np; q >= 1; --q, slot += room) {
                    const std::int32_t e = stored[q];
                    *slot = static_cast<std::uint32_t>(e) < static_cast<std::uint32_t>(slotcount) ? e : 0;
                }
            } else {
                for (std::size_t column = 0; column < v.columns; ++column) slot[column * v.slotroom] = 0;
                Observation o;
                o.obsstatus = status;
                o.signrow = 0;
                const std::span<const std::int32_t> row(stored, static_cast<std::size_t>(np) + 1);
                for (const ObservationElement& x : ObservationElements(row, t, o, true))
                    slot[static_cast<std::size_t>(np - x.position) * v.slotroom] = x.slot;
            }
        }
        return {taken, scalars, low, high};
    }

    // A chunk by the vector route.
    void vectorwork(Worker& w, const PassChunk& chunk) {
        ChunkSums& sums = w.sums;
        if (!takechunk(w, chunk, sums.status.failure)) return;
        ChunkSink sink{w, sums};
        VectorChunk& v = w.vec;
        bool remeasured = false;
        const std::size_t n = evaluatevector(w, chunk, remeasured);
        const Placed placed = placevector(w, n, remeasured);
        const bool scalars = placed.scalars;
        v.keep(placed.taken);
        vectorprobabilities(c, v);
        if (!scalars) vectorcategorysums(v, sink);
        if (!scalars && bycolumn) {
            // The chunk's range as record after record would leave it (its
            // first of equal values at either end, as sink.range keeps).
            if (placed.taken > 0) {
                sink.range(placed.low);
                sink.range(placed.high);
            }
            columnsums(c, v, w.elements);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t at = v.place[i];
            if (at >= 0) {
                vectorsums(c, v, static_cast<std::size_t>(at), scalars, sink);
            } else if (at == VectorChunk::kScalar) {
                w.chunk.evaluate(keep.packed, static_cast<std::int64_t>(i), w.o);
                const ObservationElements elements(w.chunk.elements(), t, w.o, true);
                jmlesums(c, w.o, elements, w.catprob, sink, w.shiftprob.data());
            }
        }
    }

    // A chunk one observation after another.
    void chunkwork(Worker& w, const PassChunk& chunk) {
        ChunkSums& sums = w.sums;
        if (!takechunk(w, chunk, sums.status.failure)) return;
        ChunkSink sink{w, sums};
        for (std::int64_t i = 0; i < w.chunk.size(); ++i) {
            const Evaluation e = packed ? w.chunk.evaluate(keep.packed, i, w.o) : w.chunk.evaluate(t, i, w.o);
            if (!noted(e, w.o, chunk.first + i, sums.status)) break;
            if (w.o.obsstatus <= 0) continue;
            const ObservationElements elements(w.chunk.elements(), t, w.o, true);
            if (prox)
                proxsums(w.o, elements, w.chunk.measures(), sink);
            else
                jmlesums(c, w.o, elements, w.catprob, sink, w.shiftprob.data());
        }
    }

    // A worker's chunk: its sums from zero, left in `place` for the merge.
    void work(Worker& w, const PassChunk& chunk, ChunkSums& place) {
        const ModelArrays& m = p.arrays;
        ChunkSums& sums = w.sums;
        sums.status.clear();
        sums.measurelow = 1;
        sums.measurehigh = 0;
        sums.switchtojmle = false;
        if (prox) {
            sums.catexp.clear();
            sums.catvar.clear();
        } else {
            zeroed(sums.catexp, m.catexpcount);
            zeroed(sums.catvar, m.catcumvar);
        }
        w.elements.start();
        if (vectorised)
            vectorwork(w, chunk);
        else
            chunkwork(w, chunk);
        givechunk(w);
        w.elements.collect(sums.elements);
        // The place's old sums were merged before its chunk was handed out:
        // their room comes back to the worker.
        std::swap(sums, place);
    }

    // A chunk's sums added to the pass's, in record order.
    bool merge(const ChunkSums& sums) {
        ModelArrays& m = p.arrays;
        EstimationState& est = p.estim;
        if (!chunkstatus(p.store.state(), t, p.control, sums.status)) return false;
        if (sums.switchtojmle) est.switchtojmle = true;
        if (sums.measurelow <= sums.measurehigh) {
            DirectSink{m, est, prox}.range(sums.measurelow);
            DirectSink{m, est, prox}.range(sums.measurehigh);
        }
        for (const ElementPartials<3>::Entry& x : sums.elements) {
            ElementPartials<3>::Sums& to = keep.totals[static_cast<std::size_t>(x.slot)];
            for (std::size_t i = 0; i < to.size(); ++i) to[i] += x.sums[i];
        }
        for (std::size_t s = 0; s < sums.catexp.size(); ++s)
            for (std::size_t k = 0; k < sums.catexp[s].size(); ++k) m.catexpcount[s][k] += sums.catexp[s][k];
        for (std::size_t s = 0; s < sums.catvar.size(); ++s)
            for (std::size_t k = 0; k < sums.catvar[s].size(); ++k) m.catcumvar[s][k] += sums.catvar[s][k];
        return true;
    }

    // The pass totals into the element statistics.
    void addtotals() {
        ModelArrays& m = p.arrays;
        EstimationState& est = p.estim;
        for (std::size_t e = 0; e < keep.totals.size(); ++e) {
            const ElementPartials<3>::Sums& x = keep.totals[e];
            ElementStats& s = m.elemstats[e];
            s.information = static_cast<float>(s.information + x[kSe]);
            s.expectedsum += x[kExpectedSum];
            if (prox)
                s.laststep = static_cast<float>(s.laststep + x[kThird]);
            else if (e < est.discsums.size())
                est.discsums[e].shiftedsum += x[kThird];
        }
    }
};

// The workers, their places and the totals ready for a pass of `threads`.
void prepareworkers(const ModelArrays& m, unsigned threads, ParallelKeep& keep) {
    std::vector<Worker>& workers = keep.workers;
    if (workers.size() < threads) workers = std::vector<Worker>(threads);
    for (Worker& w : workers) {
        w.catprob.assign(std::max<std::size_t>(m.catprob.size(), 2), 0.0f);
        w.shiftprob.assign(w.catprob.size(), 0.0f);
        w.elements.size(m.elemstats.size());
    }
    if (keep.places.size() < passwindow(threads)) keep.places.resize(passwindow(threads));
    keep.totals.assign(m.elemstats.size(), ElementPartials<3>::Sums{});
}

}  // namespace

// The PROX (without recount) or JMLE pass on every thread.
bool passdetail::parallelpass(const PassParts& p, ParallelKeep& keep) {
    const ModelArrays& m = p.arrays;
    StoreReadout readout;
    if (!readout.open(p.store) || stopping(p.run)) return false;
    const PassTables t = passtables(p);
    const PassConstants c = passconstants(p, std::max<std::size_t>(m.catprob.size(), 2));
    const unsigned threads = passthreads();
    prepareworkers(m, threads, keep);
    const bool prox = p.run.estphase < EstimationPhase::jmle;
    const bool packed = keep.packed.pack(t);
    keep.kept.start(readout);
    if (packed) keep.kept.userules(keep.packed, t);
    ParallelPass pass{p, keep, readout, t, c, prox, packed, packed && !prox && vectorroute(), onecolumneach(t)};

    ChunkedPass chunked;
    chunked.work = [&](unsigned worker, const PassChunk& chunk, std::size_t place) {
        pass.work(keep.workers[worker], chunk, keep.places[place]);
    };
    chunked.merge = [&](const PassChunk&, std::size_t place) { return pass.merge(keep.places[place]); };
    StoreState& store = p.store.state();
    if (!runchunkedpass(store, p.control, store.obscount, threads, chunked)) return false;
    pass.addtotals();
    return !stopping(p.run);
}

}  // namespace kelvor
