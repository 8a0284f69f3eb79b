/*
 * Checks the two work files that hold the observations, one with fixed ten-byte value records and
 * one with element records whose length depends on the facets. Records are appended through a page
 * in memory, flushed, and then read back by number, with another page loaded when the wanted
 * record is not in memory. The order is open, append, flush, read; once a store has been read it
 * takes no more appends. The tests compare what comes back, the bytes and sizes of the files, the
 * state of the page, and the messages given for misuse or damage.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/core/workfiles.h"
#include "analysis/data/runstore.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;
using test::StoreRun;

namespace {
// A value record that differs from its neighbours in every field.
ObsValue valueof(std::int64_t n) {
    // The model runs from -1 to 5 and the datum from -5 to 294, so negative numbers and values
    // needing a second byte are both stored. Halves of these small numbers are exact in a float,
    // which lets the tests compare weights for equality.
    return ObsValue{static_cast<std::int32_t>(n % 7 - 1), static_cast<float>(n) * 0.5f,
                    static_cast<std::int16_t>(n % 300 - 5)};
}

// Leaves the store flushed and ready for reading, with records numbered from 1; the last page is
// still in memory.
void storevalues(StoreRun& r, std::int64_t count) {
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    for (std::int64_t n = 1; n <= count; ++n) RunStore(r.a).appendvalue(valueof(n));
    RunStore(r.a).flushvalues();
}

// Facet spans that need 1, 2, 3 and 4 bytes, and a position without a facet.
const std::vector<std::int64_t> kSpans = {200, 300, 70000, 17000000};
// Position 2 has no facet and takes no bytes in the record, though it keeps its place in the
// element arrays.
const std::vector<std::int16_t> kPositions = {1, 0, 2, 3, 4};

// The element index at each position of record n: the first and last index of
// each facet, no element, and the rest spread over the facet.
std::int32_t elementof(const ModelArrays& m, std::int64_t n, std::size_t p) {
    // Adding the position to the record number makes the positions of one record take different
    // branches. At position 1, record 4 gives the first index (5 % 5 = 0), record 5 the last, and
    // record 6 no element. The product is formed in 64 bits and cannot overflow for the record
    // numbers used.
    const std::int16_t f = m.activefacet[p];
    if (f == 0) return 0;
    const std::int32_t low = m.facetlow[static_cast<std::size_t>(f)];
    const std::int32_t high = m.facethigh[static_cast<std::size_t>(f)];
    switch ((n + static_cast<std::int64_t>(p)) % 5) {
        case 0: return low;
        case 1: return high;
        case 2: return 0;
        default: return low + static_cast<std::int32_t>((n * 7919) % (high - low + 1));
    }
}

// Returns at most count bytes. Callers ask for more than they expect, so surplus bytes in the file
// make the comparison fail too.
std::vector<unsigned char> filebytes(const std::string& path, std::size_t count) {
    std::string all = test::readfile(path);
    return std::vector<unsigned char>(all.begin(), all.begin() + static_cast<long>(std::min(count, all.size())));
}
}  // namespace

// A field holds 0 for no element and otherwise the place within the facet counted from 1, so one
// byte serves 255 elements and not 256. The width follows the number of elements, not the indexes
// themselves: a facet with the single index 10 takes one byte. No facet, or an empty one, takes
// none.
TEST(ObservationStore, PositionWidthsFollowTheFacetSpan) {
    struct Case {
        std::int32_t facet, low, high, width;
    };
    const Case cases[] = {
        {1, 1, 255, 1}, {1, 1, 256, 2}, {1, 1, 65535, 2}, {1, 1, 65536, 3}, {1, 1, 16777215, 3}, {1, 1, 16777216, 4},
        {1, 10, 10, 1}, {0, 1, 10, 0},  {-1, 1, 10, 0},   {2, 5, 4, 0},     {2, 5, 2, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(positionwidth(c.facet, c.low, c.high), c.width) << c.low << ".." << c.high;
}

TEST(ObservationStore, ValueRecordsAreTenLittleEndianBytes) {
    StoreRun r;
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    RunStore(r.a).appendvalue(ObsValue{258, 1.5f, -2});
    RunStore(r.a).flushvalues();
    // 258 is 0x0102 and 1.5 is 0x3FC00000, each with its low byte first, and -2 in two bytes is FE
    // FF. The fields are packed to 4 + 4 + 2 bytes, so the record cannot be written as a plain
    // copy of the struct, which compilers usually pad to 12.
    const std::vector<unsigned char> expected = {0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF};
    EXPECT_EQ(filebytes(r.a.store.valstorename, 100), expected);
}

TEST(ObservationStore, ValuesComeBackAcrossPagesPassAfterPass) {
    StoreRun r;
    const std::int64_t count = 12345;  // two full pages and part of a third
    storevalues(r, count);
    EXPECT_EQ(test::filesize(r.a.store.valstorename), static_cast<std::uintmax_t>(count * 10));
    // Each new pass goes from the last page back to record 1, so it also checks that the pages are
    // loaded again from the start.
    for (int pass = 1; pass <= 3; ++pass) {
        for (std::int64_t n = 1; n <= count; ++n) {
            ObsValue v;
            ASSERT_TRUE(RunStore(r.a).readvalue(n, v)) << n;
            const ObsValue e = valueof(n);
            ASSERT_EQ(v.model, e.model) << n;
            ASSERT_EQ(v.weight, e.weight) << n;
            ASSERT_EQ(v.datum, e.datum) << n;
        }
    }
    EXPECT_FALSE(r.stopped());
}

// A page holds 5000 records of 10 bytes. It is written when record 5001 needs its room, or by a
// flush, so the file size is behind the number of appends until then.
TEST(ObservationStore, PagesAreWrittenLazilyAndByTheFlush) {
    StoreRun r;
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    const std::string& file = r.a.store.valstorename;
    for (std::int64_t n = 1; n <= 5000; ++n) RunStore(r.a).appendvalue(valueof(n));
    EXPECT_EQ(test::filesize(file), 0u);  // a full page waits for the next append
    RunStore(r.a).appendvalue(valueof(5001));
    EXPECT_EQ(test::filesize(file), 50000u);
    RunStore(r.a).flushvalues();
    EXPECT_EQ(test::filesize(file), 50010u);
    RunStore(r.a).flushvalues();  // an empty page writes nothing
    EXPECT_EQ(test::filesize(file), 50010u);
}

TEST(ObservationStore, ExactlyOnePageIsWrittenByTheFlushAndNeverReloaded) {
    StoreRun r;
    storevalues(r, 5000);
    EXPECT_EQ(test::filesize(r.a.store.valstorename), 50000u);
    // Loading a page moves the position of the file slot, so an unchanged position after the reads
    // proves that nothing was loaded.
    const std::int64_t positionAfterFlush = r.a.store.workfiles.slots[kValStoreSlot].position;
    for (std::int64_t n = 1; n <= 5000; ++n) {
        ObsValue v;
        ASSERT_TRUE(RunStore(r.a).readvalue(n, v));
    }
    // No load moved the slot: the page was still in memory.
    EXPECT_EQ(r.a.store.workfiles.slots[kValStoreSlot].position, positionAfterFlush);
}

// After 12000 appends the last page in memory starts at record 10001, so reading record 7000 needs
// a load. The new page begins at the record asked for and not at a multiple of 5000, which suits
// reading forward.
TEST(ObservationStore, ARecordNotInMemoryLoadsThePageStartingAtIt) {
    StoreRun r;
    storevalues(r, 12000);
    ObsValue v;
    ASSERT_TRUE(RunStore(r.a).readvalue(7000, v));
    EXPECT_EQ(r.a.store.values.first, 7000);
    // The end is exclusive: the page holds records 7000 to 11999, and record 12000 needs another
    // load.
    EXPECT_EQ(r.a.store.values.end, 12000);
    // File positions count bytes from 1, so record 7000 starts at 6999 x 10 + 1 = 69991.
    EXPECT_EQ(r.a.store.workfiles.slots[kValStoreSlot].position, 6999 * 10 + 1);
    EXPECT_EQ(v.datum, valueof(7000).datum);
    ASSERT_TRUE(RunStore(r.a).readvalue(11999, v));  // inside that page: no reload
    EXPECT_EQ(r.a.store.values.first, 7000);
    EXPECT_EQ(v.weight, valueof(11999).weight);
    ASSERT_TRUE(RunStore(r.a).readvalue(12000, v));  // only 5000 records from 7000 fit
    EXPECT_EQ(r.a.store.values.first, 12000);
    EXPECT_EQ(v.model, valueof(12000).model);
}

// The five positions take 1, 0, 2, 3 and 4 bytes, ten in all, and a page of 64000 bytes holds 6400
// such records. 20000 records make three full pages and 800 records more, so records are checked
// on both sides of each page boundary.
TEST(ObservationStore, ElementsOfOneToFourBytesComeBackAcrossPages) {
    StoreRun r;
    r.layout(kSpans, kPositions);
    ModelArrays& m = r.a.arrays;
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    EXPECT_EQ(r.a.store.elements.recordlength, 1 + 0 + 2 + 3 + 4);
    EXPECT_EQ(r.a.store.elements.perpage, 6400);

    const std::int64_t count = 20000;
    for (std::int64_t n = 1; n <= count; ++n) {
        for (std::size_t p = 1; p <= kPositions.size(); ++p) m.currentelements[p] = elementof(m, n, p);
        // An index of -1 is accepted by the append and comes back as 0, so the store does not keep
        // the difference between an unidentified element and none.
        if (n % 11 == 0) m.currentelements[1] = -1;  // not identified: stored as no element
        RunStore(r.a).appendelements(r.a.arrays.currentelements);
    }
    RunStore(r.a).flushelements();
    EXPECT_EQ(test::filesize(r.a.store.elemstorename), static_cast<std::uintmax_t>(count * 10));
    for (int pass = 1; pass <= 3; ++pass) {
        for (std::int64_t n = 1; n <= count; ++n) {
            ASSERT_TRUE(RunStore(r.a).readelements(n)) << n;
            for (std::size_t p = 1; p <= kPositions.size(); ++p) {
                std::int32_t expected = elementof(m, n, p);
                if (p == 1 && n % 11 == 0) expected = 0;
                ASSERT_EQ(r.a.store.storedelements[p], expected) << "record " << n << " position " << p;
            }
        }
    }
    EXPECT_FALSE(r.stopped());
}

TEST(ObservationStore, ElementFieldsAreStoredRelativeToTheFacet) {
    StoreRun r;
    r.layout(kSpans, kPositions);
    ModelArrays& m = r.a.arrays;
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    // Each field is the index less the facet's first index plus 1. The last entry is chosen so
    // that its field becomes 0x01020304, four different bytes that show their order; it is within
    // the 17000000 elements of facet 4.
    m.currentelements = {0, m.facetlow[1], 0, m.facetlow[2], m.facethigh[3], m.facetlow[4] + 0x01020304 - 1};
    RunStore(r.a).appendelements(r.a.arrays.currentelements);
    RunStore(r.a).flushelements();
    // The position without a facet leaves no gap: the field of facet 2 follows directly on that of
    // facet 1.
    const std::vector<unsigned char> expected = {0x01,                     // first index of facet 1
                                                 0x01, 0x00,               // first index of facet 2
                                                 0x70, 0x11, 0x01,         // 70000, the last of facet 3
                                                 0x04, 0x03, 0x02, 0x01};  // 0x01020304 in facet 4
    EXPECT_EQ(filebytes(r.a.store.elemstorename, 100), expected);
}

// Without any facet the record would have no length and its page no definite number of records, so
// one byte is reserved per record. With the last argument true, opening reports noelements instead
// and opens no file, which is an answer to the caller and not an error that stops the run.
TEST(ObservationStore, NoElementBytesTakesOneReservedByteOrError62) {
    {
        StoreRun r;
        r.layout({5}, {0, 0});
        ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
        EXPECT_EQ(r.a.store.elements.recordlength, 1);
        EXPECT_EQ(r.a.store.elements.perpage, 64000);
        for (int n = 0; n < 3; ++n) RunStore(r.a).appendelements(r.a.arrays.currentelements);
        RunStore(r.a).flushelements();
        EXPECT_EQ(test::filesize(r.a.store.elemstorename), 3u);
        ASSERT_TRUE(RunStore(r.a).readelements(2));
        // Entry 0 and the two positions: the reserved byte does not show up as an element.
        EXPECT_EQ(r.a.store.storedelements, (std::vector<std::int32_t>{0, 0, 0}));
    }
    {
        StoreRun r;
        r.layout({5}, {0, 0});
        EXPECT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays, true), StoreOpening::noelements);
        EXPECT_EQ(r.a.store.workfiles.slots[kElemStoreSlot].handle, -1);
        EXPECT_FALSE(r.stopped());
    }
}

// Reading the same record twice in a row leaves storedelements alone. A caller that changes the
// array therefore gets its own change back until another record has been read.
TEST(ObservationStore, TheRecordLastUnpackedIsNotUnpackedAgain) {
    StoreRun r;
    r.layout({10}, {1});
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    for (std::int32_t e = 1; e <= 8; ++e) {
        r.a.arrays.currentelements[1] = e;
        RunStore(r.a).appendelements(r.a.arrays.currentelements);
    }
    RunStore(r.a).flushelements();
    ASSERT_TRUE(RunStore(r.a).readelements(5));
    EXPECT_EQ(r.a.store.storedelements[1], 5);
    // No record holds 999, so finding it after the next read shows that the record was not
    // unpacked again.
    r.a.store.storedelements[1] = 999;
    ASSERT_TRUE(RunStore(r.a).readelements(5));
    EXPECT_EQ(r.a.store.storedelements[1], 999);
    ASSERT_TRUE(RunStore(r.a).readelements(6));
    ASSERT_TRUE(RunStore(r.a).readelements(5));
    EXPECT_EQ(r.a.store.storedelements[1], 5);
}

// Each case brings about one fault on an otherwise ordinary store and expects both a stopped run
// and the text that names the fault.
TEST(ObservationStore, MisuseAndDamagedFilesStopTheRunWithAMessage) {
    enum class Fault {
        recordZero,
        pastTheEnd,
        appendAfterRead,
        shortenedFile,
        elementOutsideFacet,
        damagedElement,
        noTemporaryFolder
    };
    struct Case {
        Fault fault;
        std::string shown;
    };
    const Case cases[] = {
        {Fault::recordZero, "valstoreget : record 0 is not among the 9000 stored"},
        {Fault::pastTheEnd, "valstoreget : record 9001 is not among the 9000 stored"},
        {Fault::appendAfterRead, "valstoreput : an observation appended after the store was read"},
        {Fault::shortenedFile, "in valstoreget at or near line 2 is code 62 (Input past end of file)"},
        {Fault::elementOutsideFacet, "elemstoreput : element index 11 at position 1 is outside its facet"},
        {Fault::damagedElement, "elemstoreget : element value 200 of record 1 in \""},
        {Fault::noTemporaryFolder, "File open failure for \""},
    };
    for (const Case& c : cases) {
        StoreRun r;
        r.layout({10}, {1});
        // The folder has to go before the stores are opened, since the failure wanted is that of
        // creating their files.
        if (c.fault == Fault::noTemporaryFolder) r.a.temp.removeAll();
        const bool opened = RunStore(r.a).open(r.a.temp, r.a.arrays) == StoreOpening::opened;
        if (c.fault != Fault::noTemporaryFolder) {
            ASSERT_TRUE(opened);
        }
        ObsValue v;
        if (opened) {
            for (std::int64_t n = 1; n <= 9000; ++n) RunStore(r.a).appendvalue(valueof(n));
            // The facet has ten elements, so index 11 is refused by the append itself, before
            // anything is written for it.
            r.a.arrays.currentelements[1] = c.fault == Fault::elementOutsideFacet ? 11 : 3;
            RunStore(r.a).appendelements(r.a.arrays.currentelements);
            RunStore(r.a).flushvalues();
            RunStore(r.a).flushelements();
        }
        switch (c.fault) {
            case Fault::recordZero: RunStore(r.a).readvalue(0, v); break;
            case Fault::pastTheEnd: RunStore(r.a).readvalue(9001, v); break;
            case Fault::appendAfterRead:
                ASSERT_TRUE(RunStore(r.a).readvalue(1, v));
                RunStore(r.a).appendvalue(valueof(1));
                break;
            case Fault::shortenedFile:
                // The page in memory starts at record 5001, so record 1 is loaded from the
                // shortened file. A page shorter than 5000 records is normal at the end of a file,
                // so that load succeeds with 4000 records; the error comes when record 4001 is
                // asked for and the file has nothing there.
                ASSERT_EQ(::truncate(r.a.store.valstorename.c_str(), 4000 * 10), 0);
                ASSERT_TRUE(RunStore(r.a).readvalue(1, v));
                EXPECT_FALSE(RunStore(r.a).readvalue(4001, v));
                break;
            case Fault::damagedElement: {
                ASSERT_EQ(::truncate(r.a.store.elemstorename.c_str(), 0), 0);
                // The record is one byte and may hold 0 to 10 for this facet, so 200 can only come
                // from a damaged file and must not be passed on as an index.
                test::writefile(r.a.store.elemstorename, std::string(1, static_cast<char>(200)));
                r.a.store.elements.first = 2;  // as if another page were in memory
                r.a.store.elements.valid = 0;
                EXPECT_FALSE(RunStore(r.a).readelements(1));
                break;
            }
            default: break;
        }
        EXPECT_TRUE(r.stopped()) << c.shown;
        EXPECT_TRUE(r.showed(c.shown)) << c.shown;
    }
}

namespace {
// Keeps what a store reports, in place of the run.
struct KeptFailures : StoreFailures {
    // Internal errors and other failures share one list in the order reported, with the failure
    // number and the last argument dropped; work file problems are kept apart.
    std::vector<std::string> internal, workfiles;
    void internalerror(const std::string& where) override { internal.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { internal.push_back(text); }
    void workfileproblem(const std::string& text) override { workfiles.push_back(text); }
};
}  // namespace

// The store works on whatever state and sink it is given. The run supplies the folder and the
// layout, so its stop flag and its screen lines must be untouched at the end, even after several
// failures.
TEST(ObservationStore, AStoreOfItsOwnReportsToItsSinkAndNeverStopsTheRun) {
    StoreRun r;  // its folder and layout only: the store below is not the run's
    r.layout({10, 300}, {1, 2});
    StoreState state;
    KeptFailures kept;
    ObservationStore store(state, kept);
    ASSERT_EQ(store.open(r.a.temp, r.a.arrays), StoreOpening::opened);
    for (std::int32_t n = 1; n <= 3; ++n) {
        store.appendvalue(ObsValue{n, 1.0f, static_cast<std::int16_t>(10 * n)});
        // Facet 2 has the indexes 11 to 310, so the third record, with 10 + 3 x 100 = 310, uses
        // its last element.
        store.appendelements({0, n, 10 + n * 100});
    }
    store.flush();
    ObsValue v;
    ASSERT_TRUE(store.readvalue(2, v));
    EXPECT_EQ(v.model, 2);
    EXPECT_EQ(v.datum, 20);
    ASSERT_TRUE(store.readelements(3));
    EXPECT_EQ(state.storedelements, (std::vector<std::int32_t>{0, 3, 310}));
    EXPECT_TRUE(kept.internal.empty());

    // The store counts its own records: nothing here sets the observation count of the state, and
    // the message still says 3. A failed read returns false and leaves the store open.
    EXPECT_FALSE(store.readvalue(4, v));
    store.appendvalue(ObsValue{});
    EXPECT_EQ(kept.internal,
              (std::vector<std::string>{"valstoreget : record 4 is not among the 3 stored",
                                        "valstoreput : an observation appended after the store was read"}));
    store.close();
    EXPECT_EQ(state.workfiles.slots[kValStoreSlot].handle, -1);
    // After the close a read gives its own message and returns false, even for a record that was
    // readable before.
    EXPECT_FALSE(store.readvalue(1, v));
    EXPECT_EQ(kept.internal.back(), "valstoreget : the store is not open");

    r.a.temp.removeAll();  // no folder for a second store's files
    StoreState other;
    ObservationStore second(other, kept);
    EXPECT_EQ(second.open(r.a.temp, r.a.arrays), StoreOpening::failed);
    ASSERT_EQ(kept.workfiles.size(), 1u);
    // Searching backwards from place 0 can match just at the start, so this tests for the
    // beginning of the text; the path that follows differs from run to run.
    EXPECT_EQ(kept.workfiles[0].rfind("File open failure for \"", 0), 0u) << kept.workfiles[0];
    EXPECT_FALSE(r.stopped());
    EXPECT_TRUE(r.host.lines.empty());
}
