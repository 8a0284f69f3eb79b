/*
 * Keeps the observations in two paged work files, one for model number, weight and datum, one for
 * the element indexes packed into as few bytes as each facet needs, and reads them back by record
 * number from 1. Both stores share the same page routines, and their pages, counts and packing
 * live in the store state. Appends come first and fill a page in memory that goes to the file when
 * full; the first read writes what is still waiting and ends appending. A readout is the second
 * way in: it takes duplicates of the file handles, and ranges of records are then decoded into the
 * caller's own buffers without using the pages.
 */
#include "analysis/data/obsstore.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "analysis/core/workfiles.h"
#include "analysis/state/arrays.h"
#include "common/numbertext.h"
#include "common/platform/tempfolder.h"

namespace kelvor {

namespace {
// The run-time error number and text of a read past the end of a file.
constexpr int kInputPastEnd = 62;
const char* const kInputPastEndText = "Input past end of file";

// Counts a record only after its bytes are in the page. `count` is what still waits for the file,
// `valid` what the page can serve to a read, `stored` the total ever appended; a record given up
// before this call leaves all three unchanged.
void appended(StorePage& s) {
    s.count += 1;
    s.valid = s.count;
    s.stored += 1;
}

// Least significant byte first, whatever the machine's own order: 300 in two bytes becomes 44, 1.
// Bits above the given width are dropped silently, so the caller must have checked that the value
// fits.
void putint(unsigned char* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getint(const unsigned char* p, int bytes) {
    // The widths the stores use, spelt out: the decoding loop of a pass runs
    // this for every position of every record.
    switch (bytes) {
        case 1: return p[0];
        case 2: return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
        case 3:
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                   static_cast<std::uint32_t>(p[2]) << 16;
        case 4:
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        default: break;
    }
    // Other widths start from the highest byte and shift it up; a width of 0 reads nothing and
    // gives 0.
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
}  // namespace

// The callers' texts begin with a space, so the message reads "valstoreput : the store is not
// open".
void ObservationStore::storefailure(const std::string& routine, const std::string& text) {
    failures_.internalerror(routine + " :" + text);
}

WorkFile& ObservationStore::slotof(const StorePage& s) {
    return state_.workfiles.slots[static_cast<std::size_t>(s.slot)];
}

// A new file for a store in the run's temporary folder, unless it has one.
bool ObservationStore::name(platform::TempFolder& temp, std::string& name, const std::string& prefix,
                            const std::string& routine) {
    if (!name.empty()) return true;
    // Cleared so that an error left by some earlier call is not reported as the cause; with no
    // error set, or no folder ready, ENOENT is reported instead.
    errno = 0;
    name = temp.newFile(prefix, ".txt");
    if (!name.empty()) return true;
    const int error = temp.ready() && errno != 0 ? errno : ENOENT;
    const std::string pattern = (temp.ready() ? temp.path() + "/" : std::string()) + prefix + "*.txt";
    failures_.workfileproblem(workfilefailure("open", pattern, routine, 1, error, std::strerror(error)));
    return false;
}

// Opens the store's slot on `name` and starts it empty: F = 1, E = R + 1,
// position 1.
bool ObservationStore::pageopen(StorePage& s, const std::string& name, int slot) {
    // Stays false until the slot is open and the counts are reset, so after a failure every append
    // and read is refused instead of using a stale handle.
    s.open = false;
    s.slot = slot;
    if (const int error = openslot(slotof(s), name); error != 0) {
        failures_.workfileproblem(workfilefailure("open", name, "openworkfile", 2, error, std::strerror(error)));
        return false;
    }
    s.first = 1;
    s.end = s.perpage + 1;
    s.count = 0;
    s.valid = 0;
    s.stored = 0;
    s.reading = false;
    s.open = true;
    return true;
}

// Writes the `count` records of the page at the slot's position.
bool ObservationStore::pagewrite(StorePage& s) {
    WorkFile& w = slotof(s);
    const std::int64_t bytes = s.count * s.recordlength;
    // On a failed write neither the position nor `count` moves, so the records keep waiting and
    // the next append to the full page, or the next read, tries the write again.
    int error = 0;
    if (!writelargefile(w.handle, w.position, bytes, s.page.data(), &error)) {
        failures_.workfileproblem(workfilefailure("write", w.path, "workfilewrite", 1, error, std::strerror(error)));
        return false;
    }
    w.position += bytes;
    s.count = 0;
    return true;
}

// Room for the next record: a full page is written first. Returns the byte
// offset of the new record in the page, or -1 when nothing may be appended.
std::int64_t ObservationStore::pageappend(StorePage& s, const char* routine) {
    if (!s.open) {
        storefailure(routine, " the store is not open");
        return -1;
    }
    // Once reading has begun, the page may hold another range of records and the slot's position
    // may have been moved back, so an append would land in the wrong place.
    if (s.reading) {
        storefailure(routine, " an observation appended after the store was read");
        return -1;
    }
    if (s.count >= s.perpage) {
        if (!pagewrite(s)) return -1;
        // The page now stands for the next block: with 100 records a page, the 101st append moves
        // `first` from 1 to 101 and gets offset 0. `valid` is 0 until that record is counted.
        s.first += s.perpage;
        s.end += s.perpage;
        s.valid = 0;
    }
    return s.count * s.recordlength;
}

// The result is not passed on: a failed write has already been reported, and `count` keeps the
// records waiting.
void ObservationStore::pageflush(StorePage& s) {
    if (!s.open || s.count < 1) return;
    pagewrite(s);
}

// Makes record n available in the page; returns its byte offset there, or -1.
std::int64_t ObservationStore::pagefind(StorePage& s, std::int64_t n, const char* routine) {
    if (!s.open) {
        storefailure(routine, " the store is not open");
        return -1;
    }
    // Records still waiting go to the file first.
    if (s.count > 0 && !pagewrite(s)) return -1;
    // Set before the range check, so even a request for a record that does not exist ends
    // appending.
    s.reading = true;
    if (n < 1 || n > s.stored) {
        storefailure(routine, " record" + numbertext(n) + " is not among the" + numbertext(s.stored) + " stored");
        return -1;
    }
    // The page last written still serves reads without going to the file. With 100 records a page
    // and 250 stored, `first` is 201 and `valid` 50, so record 230 is found at offset 29 *
    // recordlength, while record 1 needs a reload.
    if (n < s.first || n >= s.first + s.valid) {
        // The page starts at n itself; a pass from record 1 upward thus
        // reloads at the writer's page boundaries.
        WorkFile& w = slotof(s);
        s.first = n;
        s.end = n + s.perpage;
        s.valid = 0;
        // File positions count from 1: with records of 10 bytes, record 101 starts at byte 1001.
        w.position = (n - 1) * s.recordlength + 1;
        std::int64_t got = 0;
        int error = 0;
        if (!readlargefile(w.handle, w.position, s.perpage * s.recordlength, s.page.data(), got, &error)) {
            failures_.internalerror(workfilefailure("read", w.path, "workfileread", 1, error, std::strerror(error)));
            return -1;
        }
        // The last page of a file is usually short, so only the whole records read count as valid.
        // `valid` was set to 0 before the read, so a failed one leaves no record that a later call
        // would take from the page.
        s.valid = got / s.recordlength;
        if (s.valid < 1) {
            failures_.internalerror(workfilefailure("read", w.path, routine, 2, kInputPastEnd, kInputPastEndText));
            return -1;
        }
    }
    return (n - s.first) * s.recordlength;
}

// Bytes needed for one position's element. Stored value 0 means no element, so one byte holds 255
// elements, not 256: a facet from 11 to 265 has span 255 and takes one byte, one from 11 to 266
// takes two. A negative span says nothing about the range and gets the full four bytes; an unused
// position or an empty facet takes none.
std::int32_t positionwidth(std::int32_t facet, std::int32_t facetlow, std::int32_t facethigh) {
    const std::int64_t span = static_cast<std::int64_t>(facethigh) - facetlow + 1;
    if (facet <= 0 || span == 0) return 0;
    if (span < 0) return 4;
    if (span <= 255) return 1;
    if (span <= 65535) return 2;
    if (span <= 16777215) return 3;
    return 4;
}

// Values first: the result `noelements` therefore leaves the value store open and only the element
// store closed.
StoreOpening ObservationStore::open(platform::TempFolder& temp, const ModelArrays& arrays, bool labelsnobuild) {
    if (!openvalues(temp)) return StoreOpening::failed;
    return openelements(temp, arrays, labelsnobuild);
}

bool ObservationStore::openvalues(platform::TempFolder& temp) {
    StorePage& s = state_.values;
    s.recordlength = kValueRecordLength;
    s.perpage = kValueRecordsPerPage;
    s.page.assign(static_cast<std::size_t>(s.perpage * s.recordlength), 0);
    if (!name(temp, state_.valstorename, "obsvalues", "valstoreopen")) return false;
    return pageopen(s, state_.valstorename, kValStoreSlot);
}

StoreOpening ObservationStore::openelements(platform::TempFolder& temp, const ModelArrays& m, bool labelsnobuild) {
    StorePage& s = state_.elements;
    s.open = false;
    const std::int32_t npositions = std::max<std::int32_t>(m.activepositions, 0);
    if (m.activefacet.size() <= static_cast<std::size_t>(npositions)) {
        storefailure("elemstoreopen", " the active positions are not set up");
        return StoreOpening::failed;
    }
    std::vector<PackedPosition>& packing = state_.packing;
    // One entry more than there are positions, since positions count from 1 and entry 0 is unused.
    // Positions without a facet keep the default entry.
    packing.assign(static_cast<std::size_t>(npositions) + 1, PackedPosition{});
    std::int64_t length = 0;
    for (std::int32_t p = 1; p <= npositions; ++p) {
        const std::int32_t f = m.activefacet[static_cast<std::size_t>(p)];
        if (f <= 0) continue;
        if (static_cast<std::size_t>(f) >= m.facetlow.size() || static_cast<std::size_t>(f) >= m.facethigh.size()) {
            storefailure("elemstoreopen",
                         " facet" + numbertext(f) + " of position" + numbertext(p) + " is not in the facet table");
            return StoreOpening::failed;
        }
        const std::int32_t low = m.facetlow[static_cast<std::size_t>(f)];
        const std::int32_t high = m.facethigh[static_cast<std::size_t>(f)];
        PackedPosition& pp = packing[static_cast<std::size_t>(p)];
        pp.width = positionwidth(f, low, high);
        // One below the lowest index, so that the facet's first element is stored as 1 and 0 stays
        // free for "none". For a facet from 11 to 310 the base is 10, the limit 300, and element
        // 310 is stored as 300 in two bytes.
        pp.base = low - 1;
        const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
        // What a read-back value may be: within the facet, or within the
        // element table where the facet's span says nothing.
        pp.limit = pp.width == 0 ? 0
                   : span > 0    ? span
                                 : std::max<std::int64_t>(0, static_cast<std::int64_t>(m.elemslots) - low + 1);
        length += pp.width;
    }
    if (length == 0) {
        if (labelsnobuild) return StoreOpening::noelements;
        // Keeps the record length above 0, which the division into pages and the byte offsets
        // need. The records still count, so both stores keep the same number.
        length = 1;  // one reserved byte per record, never written
    }
    s.recordlength = static_cast<std::int32_t>(length);
    // At least one record a page, even if a single record is longer than the page size.
    s.perpage = std::max<std::int64_t>(1, kElementPageBytes / length);
    s.page.assign(static_cast<std::size_t>(s.perpage * s.recordlength), 0);
    state_.storedelements.assign(static_cast<std::size_t>(npositions) + 1, 0);
    // No record is unpacked yet; record numbers start at 1, so 0 matches none.
    state_.lastunpacked = 0;
    if (!name(temp, state_.elemstorename, "obselements", "elemstoreopen")) return StoreOpening::failed;
    return pageopen(s, state_.elemstorename, kElemStoreSlot) ? StoreOpening::opened : StoreOpening::failed;
}

void ObservationStore::appendvalue(const ObsValue& record) {
    StorePage& s = state_.values;
    const std::int64_t at = pageappend(s, "valstoreput");
    if (at < 0) return;
    unsigned char* p = s.page.data() + at;
    // The field order and widths here are repeated in `readvalue` and `readrecords`; all three
    // must change together. The weight goes in as its bits, so it comes back exactly, and a
    // negative datum as its 16-bit pattern: -1 is stored as 65535 and read back as -1.
    putint(p, static_cast<std::uint32_t>(record.model), 4);
    putint(p + 4, std::bit_cast<std::uint32_t>(record.weight), 4);
    putint(p + 8, static_cast<std::uint16_t>(record.datum), 2);
    appended(s);
}

void ObservationStore::appendelements(const std::vector<std::int32_t>& current) {
    StorePage& s = state_.elements;
    const std::vector<PackedPosition>& packing = state_.packing;
    // With a closed store this check is passed over, so that the append below reports the real
    // cause.
    if (s.open && current.size() < packing.size()) {
        storefailure("elemstoreput", " the current elements are not set up");
        return;
    }
    const std::int64_t at = pageappend(s, "elemstoreput");
    if (at < 0) return;
    unsigned char* p = s.page.data() + at;
    for (std::size_t i = 1; i < packing.size(); ++i) {
        const PackedPosition& pp = packing[i];
        if (pp.width == 0) continue;
        const std::int32_t e = current[i];
        std::int64_t v = 0;
        if (e > 0) {
            v = static_cast<std::int64_t>(e) - pp.base;
            // A value that does not fit would come back as another element.
            if (v < 1 || v > pp.limit) {
                // Leaving here, before the record is counted, means the next append gets the same
                // offset and overwrites the fields already put.
                storefailure("elemstoreput", " element index" + numbertext(e) + " at position" +
                                                 numbertext(static_cast<long long>(i)) + " is outside its facet");
                return;
            }
        }
        putint(p, static_cast<std::uint32_t>(v), pp.width);
        p += pp.width;
    }
    appended(s);
}

void ObservationStore::flushvalues() { pageflush(state_.values); }

void ObservationStore::flushelements() { pageflush(state_.elements); }

void ObservationStore::flush() {
    flushelements();
    flushvalues();
}

bool ObservationStore::readvalue(std::int64_t n, ObsValue& out) {
    StorePage& s = state_.values;
    const std::int64_t at = pagefind(s, n, "valstoreget");
    if (at < 0) return false;
    const unsigned char* p = s.page.data() + at;
    out.model = static_cast<std::int32_t>(getint(p, 4));
    out.weight = std::bit_cast<float>(getint(p + 4, 4));
    out.datum = static_cast<std::int16_t>(getint(p + 8, 2));
    return true;
}

bool ObservationStore::readelements(std::int64_t n) {
    StoreState& st = state_;
    // The elements of this record are still in `storedelements`, so asking for the same record
    // again costs neither a read nor the unpacking.
    if (n == st.lastunpacked && n > 0) return true;
    StorePage& s = st.elements;
    const std::int64_t at = pagefind(s, n, "elemstoreget");
    if (at < 0) return false;
    const unsigned char* p = s.page.data() + at;
    for (std::size_t i = 1; i < st.packing.size(); ++i) {
        const PackedPosition& pp = st.packing[i];
        if (pp.width == 0) continue;
        const std::uint32_t v = getint(p, pp.width);
        p += pp.width;
        if (v > pp.limit) {
            // Some positions already hold this record's elements and the others the previous
            // one's, so neither record may be taken from here again.
            st.lastunpacked = 0;
            storefailure("elemstoreget", " element value" + numbertext(v) + " of record" + numbertext(n) + " in \"" +
                                             slotof(s).path + "\" is outside its facet");
            return false;
        }
        st.storedelements[i] = v > 0 ? static_cast<std::int32_t>(v + pp.base) : 0;
    }
    st.lastunpacked = n;
    return true;
}

// Writes nothing: records still waiting in a page have to be flushed before this call. The file
// names are kept, so a later opening uses the same names.
void ObservationStore::close() {
    state_.values.open = false;
    state_.elements.open = false;
    for (int slot : {kValStoreSlot, kElemStoreSlot}) {
        WorkFile& w = state_.workfiles.slots[static_cast<std::size_t>(slot)];
        closelargefile(w.handle);
        // Cleared, so that a second close cannot hit a descriptor reused since.
        w.handle = -1;
    }
}

// The handles are the readout's own duplicates, so closing them leaves the store's slots open.
// This also releases the first one when opening the second failed.
StoreReadout::~StoreReadout() {
    if (valuehandle >= 0) closelargefile(valuehandle);
    if (elementhandle >= 0) closelargefile(elementhandle);
}

bool StoreReadout::open(ObservationStore& store) {
    StoreState& st = store.state_;
    for (StorePage* s : {&st.values, &st.elements}) {
        if (!s->open) {
            store.storefailure("storereadout", " the store is not open");
            return false;
        }
        // The readout reads only from the files, so records still in a page must be written first.
        // Marking the store as read then keeps the files from growing past the record count taken
        // below.
        if (s->count > 0 && !store.pagewrite(*s)) return false;
        s->reading = true;
    }
    // Record n of one store belongs to record n of the other, so different counts mean the pairs
    // no longer match.
    if (st.values.stored != st.elements.stored) {
        store.storefailure("storereadout", " the stores hold" + numbertext(st.values.stored) + " and" +
                                               numbertext(st.elements.stored) + " records");
        return false;
    }
    const StorePage* pages[2] = {&st.values, &st.elements};
    int* handles[2] = {&valuehandle, &elementhandle};
    std::string* paths[2] = {&valuepath, &elementpath};
    for (int i = 0; i < 2; ++i) {
        const WorkFile& w = store.slotof(*pages[i]);
        *paths[i] = w.path;
        *handles[i] = w.handle >= 0 ? ::dup(w.handle) : -1;
        if (*handles[i] < 0) {
            const int error = w.handle >= 0 ? errno : EBADF;
            store.failures_.internalerror(
                workfilefailure("read", w.path, "storereadout", 1, error, std::strerror(error)));
            return false;
        }
    }
    elementlength = st.elements.recordlength;
    // Copied, along with the lengths and the count, so that decoding does not need the store's
    // state.
    packing = st.packing;
    records = st.values.stored;
    return true;
}

// Decodes a range into the caller's buffers and reports through `failure`, not the message window.
// The results may be used only when it returns true: after a bad element value the output arrays
// are partly filled.
bool readrecords(const StoreReadout& r, std::int64_t first, std::int64_t count, std::vector<unsigned char>& bytes,
                 std::vector<ObsValue>& values, std::vector<std::int32_t>& elements, ReadFailure& failure) {
    failure = ReadFailure{};
    // With 250 records stored, 50 from record 201 are accepted and 51 are refused. A count of 0
    // passes, even just past the last record.
    if (first < 1 || count < 0 || first - 1 + count > r.records) {
        failure = {"readrecords : records" + numbertext(first) + " to" + numbertext(first + count - 1) +
                   " are not among the" + numbertext(r.records) + " stored"};
        return false;
    }
    // Reads a span of a store whole; a short read is a file that lost records.
    // Four bytes past the records, so that any field of up to four bytes can
    // be loaded whole.
    constexpr std::size_t kTail = 4;
    auto span = [&](int handle, const std::string& path, std::int64_t length) {
        const std::int64_t want = count * length;
        bytes.resize(static_cast<std::size_t>(want) + kTail);
        std::int64_t got = 0;
        int error = 0;
        if (!readlargefile(handle, (first - 1) * length + 1, want, bytes.data(), got, &error)) {
            failure = {workfilefailure("read", path, "readrecords", 1, error, std::strerror(error))};
            return false;
        }
        if (got != want) {
            failure = {workfilefailure("read", path, "readrecords", 2, kInputPastEnd, kInputPastEndText)};
            return false;
        }
        return true;
    };

    // A field of `width` bytes (0 to 4) at p, least significant byte first.
    auto field = [](const unsigned char* p, std::int32_t width) -> std::uint32_t {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t v = 0;
            // Loads four bytes whatever the width and masks off those of the next field: width 2
            // keeps the low 16 bits. Width 4 is handled apart because a shift by 32 bits is
            // undefined.
            std::memcpy(&v, p, sizeof v);
            return width >= 4 ? v : v & ((std::uint32_t{1} << (8 * width)) - 1);
        } else {
            return getint(p, width);
        }
    };

    values.resize(static_cast<std::size_t>(count));
    // Both stores are read into the same `bytes`, so the values must be decoded before the element
    // records overwrite them.
    if (!span(r.valuehandle, r.valuepath, kValueRecordLength)) return false;
    const unsigned char* p = bytes.data();
    for (ObsValue& v : values) {
        v.model = static_cast<std::int32_t>(field(p, 4));
        v.weight = std::bit_cast<float>(field(p + 4, 4));
        v.datum = static_cast<std::int16_t>(field(p + 8, 2));
        p += kValueRecordLength;
    }

    // One row per record with entry 0 unused: with three positions the stride is 4, and position 2
    // of the sixth record is entry 5 * 4 + 2 = 22. Filling with zeros first gives positions
    // without stored bytes the value "none".
    const std::size_t stride = r.packing.empty() ? 1 : r.packing.size();
    elements.assign(static_cast<std::size_t>(count) * stride, 0);
    if (!span(r.elementhandle, r.elementpath, r.elementlength)) return false;
    for (std::int64_t n = 0; n < count; ++n) {
        p = bytes.data() + n * r.elementlength;
        std::int32_t* out = elements.data() + static_cast<std::size_t>(n) * stride;
        for (std::size_t i = 1; i < r.packing.size(); ++i) {
            const PackedPosition& pp = r.packing[i];
            if (pp.width == 0) continue;
            const std::uint32_t v = field(p, pp.width);
            p += pp.width;
            // The same limit as in `readelements`, so a damaged field is reported and not turned
            // into an element of another facet.
            if (v > pp.limit) {
                failure = {"elemstoreget : element value" + numbertext(v) + " of record" + numbertext(first + n) +
                           " in \"" + r.elementpath + "\" is outside its facet"};
                return false;
            }
            out[i] = v > 0 ? static_cast<std::int32_t>(v + pp.base) : 0;
        }
    }
    return true;
}

}  // namespace kelvor
