/*
 * Runs chunked passes over a synthetic store and checks that splitting the work among threads
 * changes nothing in the results. Most tests fill a store with a fixed mixture, open a readout on
 * it, and either drive a whole pass or evaluate chunks directly. In a pass, workers write into a
 * numbered place and a merge step takes the places in record order, so the merged sums can be
 * compared exactly with a one-thread run. The evaluation tests set the sequential fetch, the
 * general tables, the packed tables and the column form against each other. The rest cover stops,
 * keys, status reports, kept partial sums and the thread count setting.
 */
#include "analysis/data/chunkpass.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "tests/analysis/data/passmodel.h"
#include "tests/analysis/data/recordingpass.h"

using namespace kelvor;
using test::marks;
using test::passmodel;
using test::RecordingPass;
using test::StoreRun;

namespace {
// Observation n of a store of `count`: elements, model, weight and datum
// cycle with different periods, so every chunk holds a different mixture.
void storemixture(StoreRun& r, std::int64_t count) {
    // Both openings have to succeed before anything is appended. A fatal assertion here only
    // leaves this helper, so the calling test goes on.
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    std::vector<std::int32_t>& cur = r.a.arrays.currentelements;
    for (std::int64_t n = 1; n <= count; ++n) {
        cur[1] = static_cast<std::int32_t>(n % 4);      // 0 (none) to 3
        cur[2] = static_cast<std::int32_t>(4 + n % 3);  // 4 to 6
        cur[3] = static_cast<std::int32_t>(7 + n % 2);  // 7 or 8
        r.a.store.obscount += 1;
        // Weights run from 1.0 to 2.0 in quarter steps, apart from every 97th record, which gets 0
        // to reach the ignored-weight branch. Record 98 has 98 % 5 = 3 and so weighs 1.75.
        const float weight = n % 97 == 0 ? 0.0f : 1.0f + static_cast<float>(n % 5) * 0.25f;
        RunStore(r.a).appendvalue(
            ObsValue{static_cast<std::int32_t>(n % 7 == 0), weight, static_cast<std::int16_t>(n % 4)});
        RunStore(r.a).appendelements(r.a.arrays.currentelements);
    }
    // What is still buffered is flushed here, before a test opens a readout on the store.
    RunStore(r.a).flushelements();
    RunStore(r.a).flushvalues();
}

// What a chunk saw: its range and a sum over its evaluated observations.
struct Seen {
    // Kept with the sums so that a test can tell which chunk was merged, and in what order.
    PassChunk chunk;
    double sum = 0;
    std::int64_t usable = 0;
};

// A pass whose work sums each chunk into its place and whose merge copies that place to the end of
// the merged list. Both callbacks capture this object's address, so it must stay where it was
// built until the pass is over. Readers are held per worker and results per place: two workers
// never share a reader, and a place can serve a later chunk once its own is merged.
struct SumPass {
    StoreRun& r;
    StoreReadout readout;
    PassTables t;
    std::vector<ChunkObservations> readers;
    std::vector<Seen> places;
    std::vector<Seen> merged;
    ChunkedPass pass;

    SumPass(StoreRun& run, unsigned threads)
        : r(run), t(passtables(run.a)), readers(threads), places(passwindow(threads)) {
        RunStore store(r.a);
        EXPECT_TRUE(readout.open(store));
        pass.work = [this](unsigned worker, const PassChunk& c, std::size_t place) {
            Seen& s = places[place];
            // The place may still hold an earlier chunk's sums, so it is set back to zero with the
            // new range before anything is added.
            s = Seen{c};
            ChunkObservations& in = readers[worker];
            ReadFailure failure;
            // A failed read leaves the place with its range but zero sums, which shows up when the
            // sums are compared.
            if (!in.read(readout, c, failure)) return;
            Observation o;
            for (std::int64_t i = 0; i < in.size(); ++i) {
                in.evaluate(t, i, o);
                // Records with a status of zero or below add neither to the sum nor to the count.
                if (o.obsstatus <= 0) continue;
                s.usable += 1;
                // The first position's measure comes from the reader's own buffer, so the sum also
                // depends on each worker having a reader to itself. Adding in record order within
                // one chunk keeps the rounding the same whichever worker does it.
                s.sum += o.obsmeasure * o.obsweight + in.measures()[1];
            }
        };
        // The result is copied out because the place can be reused afterwards. The list is
        // extended without a lock, so this relies on merges coming one at a time.
        pass.merge = [this](const PassChunk&, std::size_t place) {
            merged.push_back(places[place]);
            return true;
        };
    }
};
}  // namespace

// 12345 records split into chunks of 5000, 5000 and 2345, starting at records 1, 5001 and 10001.
// The range, the final record position and the progress bar must be the same for one thread and
// for four.
TEST(ChunkedPass, ChunksOfWholePagesAreMergedInRecordOrderWhateverTheThreads) {
    for (unsigned threads : {1u, 4u}) {
        StoreRun r;
        passmodel(r);
        storemixture(r, 12345);
        SumPass p(r, threads);
        // Lines written while the model was set up are dropped, so that the marks checked below
        // come from the pass alone.
        r.host.lines.clear();
        startpass(r.a);
        RunPassControl control(r.a);
        ASSERT_TRUE(runchunkedpass(r.a.store, control, r.a.store.obscount, threads, p.pass)) << threads;
        ASSERT_EQ(p.merged.size(), 3u);
        const std::int64_t firsts[] = {1, 5001, 10001}, counts[] = {5000, 5000, 2345};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.merged[i].chunk.index, static_cast<std::int64_t>(i));
            EXPECT_EQ(p.merged[i].chunk.first, firsts[i]);
            EXPECT_EQ(p.merged[i].chunk.count, counts[i]);
        }
        EXPECT_EQ(r.a.store.obscurrent, 12345);
        EXPECT_EQ(marks(r), ">" + std::string(59, '='));
    }
}

// Fetches 7001 records one by one, then evaluates the same records as two chunks and compares them
// field by field.
TEST(ChunkedPass, AChunkEvaluatesEachObservationAsTheSequentialFetchDoes) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 7001);
    // The sequential fetch, observation by observation.
    std::vector<Observation> expected;
    std::vector<std::vector<float>> measures;
    startpass(r.a);
    // The loop relies on each fetch moving the current record forward. Observation and measures
    // are copied every time, since the next fetch writes to the same state.
    while (r.a.store.obscurrent < r.a.store.obscount) {
        nextobservation(r.a);
        expected.push_back(r.a.store.current);
        measures.push_back(r.a.arrays.positionmeasure);
    }
    ASSERT_FALSE(r.stopped());

    StoreReadout readout;
    RunStore store(r.a);
    ASSERT_TRUE(readout.open(store));
    const PassTables t = passtables(r.a);
    ChunkObservations in;
    std::size_t n = 0;
    // Record numbers start at 1: the first chunk covers 1 to 5000 and the second 5001 to 7001. The
    // index n runs on across both, so it always points at the expected record n + 1.
    for (const PassChunk c : {PassChunk{0, 1, 5000}, PassChunk{1, 5001, 2001}}) {
        ReadFailure failure;
        ASSERT_TRUE(in.read(readout, c, failure)) << failure.text;
        for (std::int64_t i = 0; i < in.size(); ++i, ++n) {
            Observation o;
            in.evaluate(t, i, o);
            const Observation& e = expected[n];
            ASSERT_EQ(o.obsstatus, e.obsstatus) << "record " << n + 1;
            EXPECT_EQ(o.obsmeasure, e.obsmeasure) << "record " << n + 1;
            EXPECT_EQ(o.obsweight, e.obsweight) << "record " << n + 1;
            EXPECT_EQ(o.obscategory, e.obscategory) << "record " << n + 1;
            EXPECT_EQ(o.curscale, e.curscale) << "record " << n + 1;
            // Measures are compared only for records with a positive status; the other fields are
            // compared for every record.
            if (o.obsstatus > 0) {
                for (std::size_t p = 1; p <= 3; ++p) {
                    EXPECT_EQ(in.measures()[p], measures[n][p]) << n + 1;
                }
            }
        }
    }
    EXPECT_EQ(n, expected.size());
}

// The packed tables evaluate every observation as the general evaluation
// does, bit for bit; "-" terms and fair means are left to the general one.
TEST(PackedTables, EvaluateAsTheGeneralEvaluation) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 5000);
    StoreReadout readout;
    RunStore store(r.a);
    ASSERT_TRUE(readout.open(store));
    const PassTables t = passtables(r.a);
    PackedTables packed;
    // The unchanged tables must pack, otherwise the refusals at the end would prove nothing.
    ASSERT_TRUE(packed.pack(t));
    // Each evaluation gets a reader of its own, so that neither can pass by finding measures or
    // elements the other left behind.
    ChunkObservations general, fast;
    ReadFailure failure;
    ASSERT_TRUE(general.read(readout, PassChunk{0, 1, 5000}, failure));
    ASSERT_TRUE(fast.read(readout, PassChunk{0, 1, 5000}, failure));
    std::set<int> statuses;
    for (std::int64_t i = 0; i < general.size(); ++i) {
        Observation g, f;
        ASSERT_EQ(general.evaluate(t, i, g), fast.evaluate(packed, i, f)) << i;
        statuses.insert(g.obsstatus);
        EXPECT_EQ(f.obsstatus, g.obsstatus) << i;
        // Comparing the bits is stricter than comparing floats: 0.0 and -0.0 would count as equal,
        // and a NaN would not even equal itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.obsmeasure), std::bit_cast<std::uint32_t>(g.obsmeasure)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.obsweight), std::bit_cast<std::uint32_t>(g.obsweight)) << i;
        EXPECT_EQ(f.obscategory, g.obscategory) << i;
        EXPECT_EQ(f.curscale, g.curscale) << i;
        EXPECT_EQ(f.topcategory, g.topcategory) << i;
        for (std::size_t p = 1; p <= 3; ++p) {
            EXPECT_EQ(fast.elements()[p], general.elements()[p]) << i;
            if (g.obsstatus > 0) {
                EXPECT_EQ(fast.measures()[p], general.measures()[p]) << i;
            }
        }
    }
    EXPECT_EQ(statuses, (std::set<int>{-3, -2, -1, 1, 2}));  // the branches the mixture reaches

    // Each refused table is a copy of the good one with a single change, so the refusal can only
    // come from that change.
    std::vector<std::int32_t> signrows{0, 1};
    PassTables minus = t;
    minus.statementsignrow = signrows;
    EXPECT_FALSE(packed.pack(minus));
    PassTables fair = t;
    fair.fairmeans = true;
    EXPECT_FALSE(packed.pack(fair));
}

// Sets a pending key during the merge of chunk 0 and expects it to be used up by the time chunk 1
// is merged. The 15001 records make four chunks; the merge refuses chunk 2, so the pass must
// report that it did not finish.
TEST(ChunkedPass, AKeyIsAnsweredBetweenChunksAndAFailedMergeEndsThePass) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 15001);
    SumPass p(r, 2);
    r.a.run.iterating = true;
    bool keyseen = false;
    // This replaces the summing merge altogether, so nothing is collected here and only the order
    // of events counts.
    p.pass.merge = [&](const PassChunk& c, std::size_t) {
        if (c.index == 0) r.a.run.pendingstep = StepCommand::bigger;  // pressed while chunk 0 was merged
        if (c.index == 1) keyseen = r.a.run.pendingstep == StepCommand::none;
        return c.index < 2;
    };
    startpass(r.a);
    RunPassControl control(r.a);
    EXPECT_FALSE(runchunkedpass(r.a.store, control, r.a.store.obscount, 2, p.pass));
    EXPECT_TRUE(keyseen);
    EXPECT_FLOAT_EQ(r.a.run.stepfactor, 1.5f);
}

// The helpers are kept from one pass to the next: passes with changing
// thread counts, one of them ended early, each merge every chunk once with
// the sums of the one-thread pass.
TEST(ChunkedPass, KeptHelpersServePassAfterPassWhateverTheThreads) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 23456);
    // Runs one pass and returns one number per merged chunk. A negative lastmerged lets the pass
    // run to its end; otherwise the chunk with that index is still merged and then ends the pass.
    auto sums = [&](unsigned threads, std::int64_t lastmerged) {
        SumPass p(r, threads);
        if (lastmerged >= 0) {
            // The original merge is copied first, because the wrapper assigned below would
            // otherwise end up calling itself.
            auto merge = p.pass.merge;
            p.pass.merge = [merge, lastmerged](const PassChunk& c, std::size_t place) {
                return merge(c, place) && c.index < lastmerged;
            };
        }
        startpass(r.a);
        RunPassControl control(r.a);
        const bool finished = runchunkedpass(r.a.store, control, r.a.store.obscount, threads, p.pass);
        EXPECT_EQ(finished, lastmerged < 0) << threads;
        std::vector<double> out;
        for (const Seen& s : p.merged) out.push_back(s.sum + static_cast<double>(s.usable));
        return out;
    };
    const std::vector<double> one = sums(1, -1);
    ASSERT_EQ(one.size(), 5u);
    // The counts go up and down on purpose, and 8 threads are more than the five chunks can
    // occupy. Exact equality of doubles is fair, since each chunk is summed by one worker in
    // record order.
    for (unsigned threads : {4u, 2u, 8u, 3u}) EXPECT_EQ(sums(threads, -1), one) << threads;
    EXPECT_EQ(sums(4, 1).size(), 2u);  // ended after chunk 1: the helpers drop the rest
    // A full pass straight after the ended one shows that no work left over from it gets into the
    // next.
    EXPECT_EQ(sums(4, -1), one);
}

// Helpers come in only while a pass is open, and a pass ends without
// waiting for one that has not come: thousands of small steps back to back
// with changing thread counts each do every item exactly once, and passes
// whose helpers come late (held up here) still merge every chunk once with
// the one-thread sums, no helper beyond the pass's threads taking part.
TEST(ChunkedPass, WhoeverComesWhileAPassIsOpenDoesItsWorkOnce) {
    for (int round = 0; round < 3000; ++round) {
        // The three periods 8, 37 and 5 mix the sizes. Round 39, for example, has 8 threads, 3
        // items and pieces of 5, so a single piece holds all the items and most threads find
        // nothing to do.
        const unsigned threads = 1 + static_cast<unsigned>(round % 8);
        const std::int64_t items = 1 + round % 37, piece = 1 + round % 5;
        std::vector<std::atomic<int>> hits(static_cast<std::size_t>(items));
        parallelpieces(items, piece, threads, [&](std::int64_t first, std::int64_t count) {
            for (std::int64_t i = first; i < first + count; ++i) hits[static_cast<std::size_t>(i)] += 1;
        });
        // The counters are read as soon as the call returns and are gone at the end of the round,
        // so every piece must be finished by then.
        for (std::int64_t i = 0; i < items; ++i)
            ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1) << round << " " << i;
    }

    StoreRun r;
    passmodel(r);
    storemixture(r, 23456);
    auto sums = [&](unsigned threads, bool late) {
        SumPass p(r, threads);
        std::atomic<unsigned> highest{0};
        auto work = p.pass.work;
        p.pass.work = [&, work](unsigned worker, const PassChunk& c, std::size_t place) {
            unsigned seen = highest.load();
            // Raises the highest worker number seen without a lock. A failed exchange reloads the
            // current value, and the loop ends once that is no smaller than this worker.
            while (worker > seen && !highest.compare_exchange_weak(seen, worker)) {}
            // Worker 0 is not held up, so the pass can go on while the others are late.
            if (late && worker > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            work(worker, c, place);
        };
        startpass(r.a);
        RunPassControl control(r.a);
        EXPECT_TRUE(runchunkedpass(r.a.store, control, r.a.store.obscount, threads, p.pass));
        // Worker numbers must stay below the thread count, since they index the readers.
        EXPECT_LT(highest.load(), threads);
        std::vector<double> out;
        for (const Seen& s : p.merged) out.push_back(s.sum + static_cast<double>(s.usable));
        return out;
    };
    const std::vector<double> one = sums(1, false);
    ASSERT_EQ(one.size(), 5u);
    for (unsigned threads : {8u, 3u, 8u, 2u, 6u}) {
        EXPECT_EQ(sums(threads, true), one) << threads;
        EXPECT_EQ(sums(threads, false), one) << threads;
    }
}

// A chunk's partial sums start at zero in every slot, whatever the chunks
// and passes before it left in the kept table.
TEST(ElementPartials, EveryChunkStartsFromZero) {
    ElementPartials<2> partials;
    partials.size(10);
    std::vector<ElementPartials<2>::Entry> out;
    for (int chunk = 0; chunk < 3; ++chunk) {
        partials.start();
        partials.at(7)[0] += 1.5;
        partials.at(2)[1] += 2.0;
        partials.at(7)[1] += 0.25;
        partials.collect(out);
        // Still two entries in the third round: collecting replaces what the list held before.
        // Slots come in the order they were first touched, 7 before 2, and not sorted.
        ASSERT_EQ(out.size(), 2u) << chunk;
        EXPECT_EQ(out[0].slot, 7);
        EXPECT_EQ(out[0].sums, (ElementPartials<2>::Sums{1.5, 0.25}));
        EXPECT_EQ(out[1].slot, 2);
        EXPECT_EQ(out[1].sums, (ElementPartials<2>::Sums{0.0, 2.0}));
    }
}

// Whole numbers from 1 to 256 are taken as they stand. Values outside that range, or with trailing
// text such as "3x", fall back to the number of cores, as does an unset variable.
TEST(ChunkedPass, ThreadCountFromTheEnvironment) {
    // The library may report 0 when it cannot tell the number of cores, so at least one is
    // assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    struct Case {
        const char* value;
        unsigned threads;
    };
    const Case cases[] = {{"1", 1},       {"4", 4},      {"256", 256},  {"0", cores},
                          {"257", cores}, {"-2", cores}, {"3x", cores}, {"", cores}};
    for (const Case& c : cases) {
        ::setenv("KELVOR_THREADS", c.value, 1);
        EXPECT_EQ(passthreads(), c.threads) << '"' << c.value << '"';
    }
    ::unsetenv("KELVOR_THREADS");
    EXPECT_EQ(passthreads(), cores);
}

// A chunk evaluated at once into columns holds for each record what the
// record-by-record evaluation gives it, bit for bit, and stops where that
// one first finds a mismatch: here element 8, cut from the tables, met
// first in a record whose other elements all count.
TEST(PackedTables, AChunkIntoColumnsAsRecordByRecord) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 5000);
    StoreReadout readout;
    RunStore store(r.a);
    ASSERT_TRUE(readout.open(store));
    const PassTables whole = passtables(r.a);
    PassTables cut = whole;
    // The view keeps entries 0 to 7, which leaves element 8 without a status while the whole
    // tables stay untouched.
    cut.elemstatus = whole.elemstatus.first(8);
    for (const bool cutting : {false, true}) {
        const PassTables& t = cutting ? cut : whole;
        PackedTables packed;
        ASSERT_TRUE(packed.pack(t));
        ChunkObservations chunk;
        ReadFailure failure;
        ASSERT_TRUE(chunk.read(readout, PassChunk{0, 1, 5000}, failure));
        RecordColumns columns;
        chunk.evaluate(packed, columns);
        // Both stay at -1 when nothing is found, the same convention the columns use, so they can
        // be compared directly.
        std::int64_t mismatch = -1, weightignored = -1;
        for (std::int64_t i = 0; i < chunk.size() && mismatch < 0; ++i) {
            Observation o;
            const Evaluation e = chunk.evaluate(packed, i, o);
            if (e == Evaluation::mismatch) {
                mismatch = i;
                break;
            }
            // Only the first such record is kept, and only if it comes before a mismatch, because
            // the loop ends there.
            if (e == Evaluation::weightignored && weightignored < 0) weightignored = i;
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(columns.status[k], o.obsstatus) << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(columns.measure[k]), std::bit_cast<std::uint32_t>(o.obsmeasure))
                << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(columns.weight[k]), std::bit_cast<std::uint32_t>(o.obsweight)) << i;
            EXPECT_EQ(columns.scale[k], o.curscale) << i;
            EXPECT_EQ(columns.type[k], o.scaletype) << i;
            EXPECT_EQ(columns.top[k], o.topcategory) << i;
        }
        EXPECT_EQ(columns.mismatch, mismatch);
        EXPECT_EQ(columns.weightignored, weightignored);
        EXPECT_EQ(mismatch >= 0, cutting);
        if (!cutting) {
            EXPECT_GE(weightignored, 0);  // the mixture's weight 0 every 97th record
        }
    }
}

// Drives the pass with a recording control in place of the run's own, once to the end and once
// with a stop set at the second poll.
TEST(ChunkedPass, TheRunSideIsAskedBetweenChunksAndItsStopEndsThePass) {
    StoreRun r;
    passmodel(r);
    storemixture(r, 15001);  // four chunks, the last of one record
    {
        SumPass p(r, 2);
        RecordingPass c;
        startpass(r.a.store, 59, c);
        ASSERT_TRUE(runchunkedpass(r.a.store, c, r.a.store.obscount, 2, p.pass));
        EXPECT_EQ(p.merged.size(), 4u);
        EXPECT_EQ(c.marks, ">" + std::string(59, '='));
        EXPECT_GE(c.polled, 4);  // a poll after every chunk merged
        EXPECT_EQ(r.a.store.obscurrent, 15001);
    }
    {
        SumPass p(r, 2);
        RecordingPass c;
        c.stopatpoll = 2;
        startpass(r.a.store, 59, c);
        EXPECT_FALSE(runchunkedpass(r.a.store, c, r.a.store.obscount, 2, p.pass));
        // An upper limit and not an exact count: the stop must keep at least two of the four
        // chunks from being merged.
        EXPECT_LE(p.merged.size(), 2u);
        EXPECT_LT(r.a.store.obscurrent, 15001);
        // 59 / 2 is 29 in whole numbers, so fewer than 30 characters of the 60 may have been
        // written.
        EXPECT_LT(c.marks.size(), 1u + 59u / 2);
    }
    EXPECT_FALSE(r.stopped());  // the run itself was never asked
    EXPECT_TRUE(r.host.lines.empty());
}

// Each row gives a chunk's status and what must reach the control. A mismatch does not hide the
// ignored weight: the fourth row expects both the warning and the stop. The last row ends the pass
// without any message, because the control is already stopping.
TEST(ChunkedPass, AChunksStatusGoesToTheRunSide) {
    struct Case {
        std::string failure;
        bool mismatch;
        std::int64_t weightrecord;
        bool stopped, goeson;
        std::vector<std::string> failures, warnings, stops;
    };
    const std::string warning = "Warning (21)! observation 7 is weighted 0 and is ignored";
    const std::string stop = "Stopped in s4710 - please tell www.example.org";
    const Case cases[] = {
        {"", false, 0, false, true, {}, {}, {}},
        {"", false, 7, false, true, {}, {warning}, {}},
        {"readrecords : lost", false, 0, false, false, {"readrecords : lost"}, {}, {}},
        {"", true, 7, false, false, {}, {warning}, {stop}},
        {"", false, 0, true, false, {}, {}, {}},
    };
    PassTables t;
    t.supportsite = "www.example.org";
    for (const Case& k : cases) {
        ChunkStatus s;
        s.failure.text = k.failure;
        s.mismatch = k.mismatch;
        s.weightrecord = k.weightrecord;
        s.weight = 0;
        // Store, status and control are new for each case; two rows expect the warning that a run
        // gives only once.
        StoreState store;
        RecordingPass c;
        if (k.stopped) c.stopatpoll = 0;
        EXPECT_EQ(chunkstatus(store, t, c, s), k.goeson);
        EXPECT_EQ(c.failures, k.failures);
        EXPECT_EQ(c.warnings, k.warnings);
        EXPECT_EQ(c.stops, k.stops);
        if (k.weightrecord > 0) {
            chunkstatus(store, t, c, s);  // once per run
            EXPECT_EQ(c.warnings.size(), 1u);
        }
    }
}
