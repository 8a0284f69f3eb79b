#pragma once
// The observation store: every valid observation of a run on two paged work
// files written side by side in data order. The value store (slot 20) holds
// one 10-byte record per observation: model number (32-bit), weight (single),
// datum (16-bit), little-endian. The element store (slot 14) holds the
// element index of each entered position packed into 0 to 4 bytes by the
// span of the position's facet, stored relative to the facet's first index.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/core/failuresink.h"
#include "analysis/core/workfiles.h"
#include "analysis/state/storestate.h"

namespace kelvor {

namespace platform {
class TempFolder;
}
struct ModelArrays;

inline constexpr std::int32_t kValueRecordLength = 10;
inline constexpr std::int64_t kValueRecordsPerPage = 5000;
inline constexpr std::int64_t kElementPageBytes = 64000;

// Bytes for a position of facet `facet` with the given first and last element
// index: 0 for no facet or an empty span, 4 for a negative span, else the
// fewest bytes that hold the span.
std::int32_t positionwidth(std::int32_t facet, std::int32_t facetlow, std::int32_t facethigh);

// Where the store reports what goes wrong with it: internal errors as every
// routine does, and a work file that cannot be made or written (its
// observations would be missing: error 50, naming the file).
using StoreFailures = WorkFileFailures;

// What opening a store came to.
enum class StoreOpening {
    opened,
    failed,      // reported to the failure sink
    noelements,  // no element bytes and no labels to build: kNoElementBytes, the caller's to show
};
// The error number of StoreOpening::noelements.
inline constexpr std::int16_t kNoElementBytes = 62;

class ObservationStore;

// The stores as readers on other threads see them: descriptors of their own
// (a close of the run's slots during the pass leaves them readable) and the
// record layout. Closes its descriptors when it goes.
struct StoreReadout {
    StoreReadout() = default;
    StoreReadout(const StoreReadout&) = delete;
    StoreReadout& operator=(const StoreReadout&) = delete;
    ~StoreReadout();
    // For a pass over chunks: writes the records still waiting in the store's
    // pages and opens the readout on its files; no record may be appended to
    // the store afterwards. A failure goes to the store's sink; false then.
    bool open(ObservationStore& store);
    int valuehandle = -1, elementhandle = -1;
    std::string valuepath, elementpath;
    std::int32_t elementlength = 0;
    std::vector<PackedPosition> packing;  // 1..npositions
    std::int64_t records = 0;
};

// Why a chunk could not be read; empty text when it was.
struct ReadFailure {
    std::string text;  // the internal error's text
};

// Reads records first..first+count-1 of both stores and unpacks them:
// values[i] and the element indexes of record first+i at
// elements[i * (npositions + 1) + 1 ..]. `bytes` is scratch. Safe on any
// thread; false with `failure` set when the records cannot be had.
bool readrecords(const StoreReadout& r, std::int64_t first, std::int64_t count, std::vector<unsigned char>& bytes,
                 std::vector<ObsValue>& values, std::vector<std::int32_t>& elements, ReadFailure& failure);

// The observation store of one run: its state (kept with the run) worked
// through these methods. A failure goes to the sink; the method that met it
// does nothing more and returns false where it returns anything.
class ObservationStore {
public:
    ObservationStore(StoreState& state, StoreFailures& failures) : state_(state), failures_(failures) {}

    // Open the stores with empty pages on new files in `temp`. The element
    // store needs the active positions of `arrays`, their facets and the
    // facets' element index ranges; with no element bytes at all and Labels=
    // set to no building (`labelsnobuild`) it opens nothing.
    StoreOpening open(platform::TempFolder& temp, const ModelArrays& arrays, bool labelsnobuild = false);
    bool openvalues(platform::TempFolder& temp);
    StoreOpening openelements(platform::TempFolder& temp, const ModelArrays& arrays, bool labelsnobuild = false);

    // Appends one record; a full page is written at the next append or flush.
    void appendvalue(const ObsValue& record);
    // Appends the element indexes `current[1..]` of the active positions.
    void appendelements(const std::vector<std::int32_t>& current);
    // Write the records of the partly filled pages; the pages stay in memory.
    void flushvalues();
    void flushelements();
    void flush();

    // Record n (1-based) into `out`; false when it cannot be had.
    bool readvalue(std::int64_t n, ObsValue& out);
    // Record n unpacked into `storedelements`; asking again for the record
    // last unpacked does not unpack it again.
    bool readelements(std::int64_t n);

    // Closes both stores' files; a store not open is left alone.
    void close();

    StoreState& state() { return state_; }

private:
    friend struct StoreReadout;
    bool name(platform::TempFolder& temp, std::string& name, const std::string& prefix, const std::string& routine);
    bool pageopen(StorePage& s, const std::string& name, int slot);
    bool pagewrite(StorePage& s);
    std::int64_t pageappend(StorePage& s, const char* routine);
    void pageflush(StorePage& s);
    std::int64_t pagefind(StorePage& s, std::int64_t n, const char* routine);
    WorkFile& slotof(const StorePage& s);
    void storefailure(const std::string& routine, const std::string& text);

    StoreState& state_;
    StoreFailures& failures_;
};

}  // namespace kelvor
