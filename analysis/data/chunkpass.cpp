#include "analysis/data/chunkpass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <semaphore>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace kelvor {

unsigned passthreads() {
    if (const char* text = std::getenv("KELVOR_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1 && n <= 256) return static_cast<unsigned>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

std::size_t passwindow(unsigned threads) { return 4 * static_cast<std::size_t>(std::max(threads, 1u)); }

bool ChunkObservations::read(const StoreReadout& r, const PassChunk& c, ReadFailure& failure) {
    stride_ = r.packing.empty() ? 1 : r.packing.size();
    if (cur_.size() != stride_) {
        cur_.assign(stride_, 0);
        pm_.assign(stride_, 0.0f);
    }
    return readrecords(r, c.first, c.count, bytes_, values_, stored_, failure);
}

void ChunkObservations::trade(KeptChunk& kept) {
    values_.swap(kept.values);
    stored_.swap(kept.stored);
    std::swap(stride_, kept.stride);
    if (cur_.size() != stride_) {
        cur_.assign(stride_, 0);
        pm_.assign(stride_, 0.0f);
    }
}

Evaluation ChunkObservations::evaluate(const PassTables& t, std::int64_t i, Observation& o) {
    if (static_cast<std::size_t>(t.npositions) + 1 > stride_) return Evaluation::mismatch;
    const auto n = static_cast<std::size_t>(i);
    return evaluateobservation(t, values_[n], stored_.data() + n * stride_, cur_.data(), pm_.data(), o);
}

Evaluation ChunkObservations::evaluate(const PackedTables& t, std::int64_t i, Observation& o) {
    if (static_cast<std::size_t>(t.npositions()) + 1 > stride_) return Evaluation::mismatch;
    const auto n = static_cast<std::size_t>(i);
    return t.evaluate(values_[n], stored_.data() + n * stride_, cur_.data(), pm_.data(), o);
}

void ChunkObservations::evaluate(const PackedTables& t, RecordColumns& out) const {
    if (static_cast<std::size_t>(t.npositions()) + 1 > stride_) {
        out.mismatch = 0;
        return;
    }
    t.evaluate(values_.data(), stored_.data(), stride_, size(), out);
}

bool chunkstatus(StoreState& store, const PassTables& t, PassControl& control, const ChunkStatus& s) {
    if (s.weightrecord > 0) weightwarning(store, control, s.weightrecord, s.weight);
    if (!s.failure.text.empty()) {
        control.internalerror(s.failure.text);
        return false;
    }
    if (s.mismatch) {
        passmismatch(control, t);
        return false;
    }
    return !control.stopping();
}

namespace {

// The shared bookkeeping of one pass: which chunk is next, which have
// finished, how far the merge has come.
struct Schedule {
    std::mutex lock;
    std::condition_variable changed;
    std::int64_t chunks = 0;
    std::int64_t next = 0;    // the next chunk to take
    std::int64_t merged = 0;  // chunks merged so far
    std::size_t window = 1;
    std::vector<char> done;  // per window place
    bool ended = false;      // no more chunks are to be taken
};

PassChunk chunkof(std::int64_t index, std::int64_t records) {
    const std::int64_t first = index * kChunkRecords + 1;
    return PassChunk{index, first, std::min(kChunkRecords, records - first + 1)};
}

void workerloop(Schedule& s, const ChunkedPass& pass, unsigned worker, std::int64_t records) {
    std::unique_lock<std::mutex> hold(s.lock);
    for (;;) {
        s.changed.wait(hold, [&] {
            return s.ended || s.next >= s.chunks || s.next < s.merged + static_cast<std::int64_t>(s.window);
        });
        if (s.ended || s.next >= s.chunks) return;
        const std::int64_t c = s.next++;
        hold.unlock();
        const std::size_t place = static_cast<std::size_t>(c) % s.window;
        pass.work(worker, chunkof(c, records), place);
        hold.lock();
        s.done[place] = 1;
        s.changed.notify_all();
    }
}

// The helper threads of the passes, kept from one pass to the next (a run
// makes hundreds of passes): each pass wakes the helpers it wants, and those
// that come in while it is open take part in it. Its end waits only for the
// helpers inside it: one that the machine's load has kept from starting finds
// the pass closed and goes back to sleep, so that a small pass never waits
// for a thread that has yet to run (the work goes to whoever comes, and no
// sum depends on who did it). Coming in and leaving take no lock, so that the
// helpers of a small pass do not queue for one. Never destroyed, so that the
// end of the program never waits for a helper.
class HelperPool {
public:
    // Serialises the passes that share the helpers; a pass that finds them
    // busy (one analysis beside another) runs on its own thread.
    std::mutex passing;

    // Opens a pass of `job` for helpers 1..want-1, as many as can be had;
    // returns the number of threads that may take part, the calling thread
    // included.
    unsigned start(unsigned want, std::function<void(unsigned)> job) {
        while (helpers_.size() + 1 < want) {
            try {
                const auto worker = static_cast<unsigned>(helpers_.size() + 1);
                signals_.emplace_back(0);
                helpers_.emplace_back([this, worker, signal = &signals_.back()] { serve(worker, *signal); });
            } catch (const std::system_error&) {
                signals_.pop_back();
                break;  // no more threads to be had: the ones there take every chunk
            }
        }
        const auto taking = static_cast<unsigned>(std::min<std::size_t>(want, helpers_.size() + 1));
        taking_.store(taking, std::memory_order_relaxed);
        job_ = std::move(job);
        // Open: an even number for a closed pass, the next odd one for this.
        state_.store(state_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        for (unsigned w = 1; w < taking; ++w) signals_[w - 1].release();
        return taking;
    }
    // Closes the pass and waits until every helper inside it has left.
    void finish() {
        state_.store(state_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        for (unsigned n = inside_.load(std::memory_order_seq_cst); n != 0; n = inside_.load(std::memory_order_seq_cst))
            inside_.wait(n, std::memory_order_seq_cst);
        job_ = nullptr;
    }

private:
    void serve(unsigned worker, std::counting_semaphore<>& signal) {
        std::uint64_t seen = 0;
        for (;;) {
            signal.acquire();
            const std::uint64_t pass = state_.load(std::memory_order_seq_cst);
            // A wake-up for a pass already closed (or one already served) is passed over.
            if (pass % 2 == 0 || pass == seen || worker >= taking_.load(std::memory_order_relaxed)) continue;
            inside_.fetch_add(1, std::memory_order_seq_cst);
            // The pass may have closed in between: then its end did not wait for this helper.
            if (state_.load(std::memory_order_seq_cst) == pass) {
                seen = pass;
                job_(worker);
            }
            if (inside_.fetch_sub(1, std::memory_order_seq_cst) == 1) inside_.notify_all();
        }
    }

    std::vector<std::thread> helpers_;
    std::deque<std::counting_semaphore<>> signals_;  // helper w's at w - 1; a deque never moves them
    std::function<void(unsigned)> job_;
    std::atomic<std::uint64_t> state_{0};  // odd while a pass is open, one more at each open and close
    std::atomic<unsigned> taking_{1};      // threads the current pass may have
    std::atomic<unsigned> inside_{0};      // helpers inside the current pass
};

HelperPool& helperpool() {
    static HelperPool* pool = new HelperPool;
    return *pool;
}

}  // namespace

void parallelpieces(std::int64_t items, std::int64_t piece, unsigned threads,
                    const std::function<void(std::int64_t first, std::int64_t count)>& job) {
    if (items <= 0) return;
    piece = std::max<std::int64_t>(piece, 1);
    const std::int64_t pieces = (items + piece - 1) / piece;
    std::atomic<std::int64_t> next{0};
    auto work = [&] {
        for (std::int64_t p = next++; p < pieces; p = next++) {
            const std::int64_t first = p * piece;
            job(first, std::min(piece, items - first));
        }
    };
    threads = static_cast<unsigned>(std::clamp<std::int64_t>(threads, 1, pieces));
    HelperPool& pool = helperpool();
    std::unique_lock<std::mutex> pooled(pool.passing, std::try_to_lock);
    if (threads > 1 && pooled.owns_lock()) {
        pool.start(threads, [&](unsigned) { work(); });
        work();
        pool.finish();
    } else {
        work();
    }
}

bool runchunkedpass(StoreState& store, PassControl& control, std::int64_t records, unsigned threads,
                    const ChunkedPass& pass) {
    if (records <= 0) return !control.stopping();
    Schedule s;
    s.chunks = (records + kChunkRecords - 1) / kChunkRecords;
    threads = static_cast<unsigned>(std::clamp<std::int64_t>(threads, 1, s.chunks));
    s.window = passwindow(threads);
    s.done.assign(s.window, 0);
    HelperPool& pool = helperpool();
    std::unique_lock<std::mutex> pooled(pool.passing, std::try_to_lock);
    if (!pooled.owns_lock()) threads = 1;
    if (threads > 1) threads = pool.start(threads, [&](unsigned w) { workerloop(s, pass, w, records); });

    bool ok = true;
    auto lastpoll = std::chrono::steady_clock::now();
    auto poll = [&] {
        control.poll();
        lastpoll = std::chrono::steady_clock::now();
        return !control.stopping();
    };
    // A stop (or a failure) thrown on this thread while helpers still work on
    // `s`: the pass ends first (every helper out of it), then it goes on to the driver.
    std::exception_ptr thrown;
    std::unique_lock<std::mutex> hold(s.lock);
    try {
        while (s.merged < s.chunks) {
            const std::size_t place = static_cast<std::size_t>(s.merged) % s.window;
            const bool taken = s.merged < s.next;
            if (taken && s.done[place]) {
                hold.unlock();
                const PassChunk c = chunkof(s.merged, records);
                ok = pass.merge(c, place);
                store.obscurrent = c.first + c.count - 1;
                if (ok) ok = poll();
                if (ok) {
                    passmarks(store, control);
                    ok = !control.stopping();
                }
                hold.lock();
                if (!ok) break;
                s.done[place] = 0;
                s.merged += 1;
                s.changed.notify_all();
            } else if (s.next < s.chunks && s.next < s.merged + static_cast<std::int64_t>(s.window)) {
                // The calling thread works too, and polls between its chunks.
                const std::int64_t c = s.next++;
                hold.unlock();
                const std::size_t at = static_cast<std::size_t>(c) % s.window;
                pass.work(0, chunkof(c, records), at);
                hold.lock();
                s.done[at] = 1;
            } else {
                // Waiting for a helper: the keys are still answered.
                s.changed.wait_for(hold, std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() - lastpoll >= std::chrono::milliseconds(50)) {
                    hold.unlock();
                    ok = poll();
                    hold.lock();
                    if (!ok) break;
                }
            }
        }
    } catch (...) {
        thrown = std::current_exception();
        ok = false;
        if (!hold.owns_lock()) hold.lock();
    }
    s.ended = true;
    s.changed.notify_all();
    hold.unlock();
    if (threads > 1) pool.finish();
    if (thrown) std::rethrow_exception(thrown);
    return ok && !control.stopping();
}

}  // namespace kelvor
