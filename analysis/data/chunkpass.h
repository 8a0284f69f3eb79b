#pragma once
// A pass over the observation store in chunks of whole value-store pages, run
// on several threads. Each chunk's work reads only the run's shared tables
// and writes only its own worker's scratch and its chunk's partial sums; the
// calling thread merges the finished chunks strictly in record order, draws
// the progress marks and polls the keys. The chunks do not depend on the
// number of threads, so neither does any sum the merge builds.
#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"

namespace kelvor {

// An allocator whose blocks start on a cache line and fill their last one:
// a worker's small scratch written for every record then shares no line
// with another thread's (false sharing would make the threads take turns).
template <typename T>
struct LineAllocator {
    using value_type = T;
    static constexpr std::size_t kLine = 64;
    LineAllocator() = default;
    template <typename U>
    LineAllocator(const LineAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = (n * sizeof(T) + kLine - 1) / kLine * kLine;
        return static_cast<T*>(::operator new (bytes, std::align_val_t{kLine}));
    }
    void deallocate(T* p, std::size_t) { ::operator delete (p, std::align_val_t{kLine}); }
    template <typename U>
    bool operator==(const LineAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using LineVector = std::vector<T, LineAllocator<T>>;

// Records per chunk: one page of the value store.
inline constexpr std::int64_t kChunkRecords = kValueRecordsPerPage;

// The number of threads for the passes: KELVOR_THREADS when it is a whole
// number from 1 to 256, else the machine's cores.
unsigned passthreads();

// Records first..first+count-1 (1-based) of chunk `index`.
struct PassChunk {
    std::int64_t index = 0;
    std::int64_t first = 1;
    std::int64_t count = 0;
};

// A chunk's records as unpacked, kept apart from any reader (a pass that
// keeps the store's chunks from one pass to the next).
struct KeptChunk {
    std::vector<ObsValue> values;
    std::vector<std::int32_t> stored;
    std::size_t stride = 1;
};

// One worker's reader: the chunk's records read, unpacked and evaluated.
class ChunkObservations {
public:
    // Reads and unpacks the chunk; false with `failure` set.
    bool read(const StoreReadout& r, const PassChunk& c, ReadFailure& failure);
    // The records held traded with `kept`'s, without a copy: a chunk kept
    // is taken in to be evaluated and handed back after.
    void trade(KeptChunk& kept);
    std::int64_t size() const { return static_cast<std::int64_t>(values_.size()); }
    // Evaluates record i of the chunk into `o`, `elements()` and `measures()`.
    Evaluation evaluate(const PassTables& t, std::int64_t i, Observation& o);
    // The same through the pass's packed tables.
    Evaluation evaluate(const PackedTables& t, std::int64_t i, Observation& o);
    // Every record of the chunk through the packed tables, into `out`.
    void evaluate(const PackedTables& t, RecordColumns& out) const;
    // The stored element indexes of record i, 1..npositions (the packed
    // evaluation's own, having no "-" pairs).
    const std::int32_t* stored(std::int64_t i) const { return stored_.data() + static_cast<std::size_t>(i) * stride_; }
    // Element indexes and signed measures of the observation last evaluated, 1..npositions.
    std::span<const std::int32_t> elements() const { return cur_; }
    std::span<const float> measures() const { return pm_; }

private:
    std::vector<unsigned char> bytes_;
    std::vector<ObsValue> values_;
    std::vector<std::int32_t> stored_;
    LineVector<std::int32_t> cur_;
    LineVector<float> pm_;
    std::size_t stride_ = 1;
};

// What every chunk reports besides its sums: the first failure, the first
// observation ignored for its weight, and whether the chunk finished.
struct ChunkStatus {
    ReadFailure failure;
    bool mismatch = false;          // the store and the tables disagree
    std::int64_t weightrecord = 0;  // record of the first "Warning (21)!" observation, 0 none
    float weight = 0;
    void clear() { *this = ChunkStatus{}; }
};

// Per element slot, N sums of one chunk in double precision: a dense table
// per worker with the slots touched listed in the order first touched.
template <std::size_t N>
class ElementPartials {
public:
    using Sums = std::array<double, N>;
    struct Entry {
        std::int32_t slot;
        Sums sums;
    };
    void size(std::size_t slots) {
        if (dense_.size() != slots) {
            dense_.assign(slots, Sums{});
            stamp_.assign(slots, 0);
        }
    }
    // A new chunk: every slot counts as untouched (the table is kept from
    // one chunk and one pass to the next).
    void start() {
        serial_ += 1;
        touched_.clear();
    }
    Sums& at(std::int32_t slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (stamp_[i] != serial_) {
            stamp_[i] = serial_;
            dense_[i] = Sums{};
            touched_.push_back(slot);
        }
        return dense_[i];
    }
    // The chunk's sums into `out` (its old entries dropped, its room kept).
    void collect(std::vector<Entry>& out) const {
        out.clear();
        for (std::int32_t slot : touched_) out.push_back(Entry{slot, dense_[static_cast<std::size_t>(slot)]});
    }

private:
    LineVector<Sums> dense_;
    LineVector<std::int64_t> stamp_;
    LineVector<std::int32_t> touched_;
    std::int64_t serial_ = 0;
};

// The two halves of a chunked pass. `work` runs on any thread with the
// worker's number (0 is the calling thread) and the chunk's window place
// (`place` below `window`); `merge` runs on the calling thread for every
// chunk in record order and returns false to end the pass early.
struct ChunkedPass {
    std::function<void(unsigned worker, const PassChunk& chunk, std::size_t place)> work;
    std::function<bool(const PassChunk& chunk, std::size_t place)> merge;
};

// Chunks in flight at most, for `threads` threads: the number of places of
// per-chunk results a pass keeps.
std::size_t passwindow(unsigned threads);

// Runs the pass over `records` records of `store` with `threads` threads,
// from `startpass` on; leaves `obscurrent` at the last record merged. Polls
// the keys and draws the marks between chunks on the calling thread. False
// when the run stops or a merge ended the pass.
bool runchunkedpass(StoreState& store, PassControl& control, std::int64_t records, unsigned threads,
                    const ChunkedPass& pass);

// Runs `job(first, count)` over the items 0..items-1 in pieces of `piece`
// on up to `threads` threads (the passes' helpers and the calling thread),
// and returns when every piece is done. Each piece may run on any thread:
// the job writes only what belongs to its own items and must not throw.
void parallelpieces(std::int64_t items, std::int64_t piece, unsigned threads,
                    const std::function<void(std::int64_t first, std::int64_t count)>& job);

// Reports a chunk's failure, mismatch or weight warning on the calling
// thread; false when the pass must end.
bool chunkstatus(StoreState& store, const PassTables& t, PassControl& control, const ChunkStatus& s);

}  // namespace kelvor
