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

#include "analysis/state/storestate.h"

namespace kelvor {

struct Analysis;

inline constexpr std::int32_t kValueRecordLength = 10;
inline constexpr std::int64_t kValueRecordsPerPage = 5000;
inline constexpr std::int64_t kElementPageBytes = 64000;

// Bytes for a position of facet `facet` with the given first and last element
// index: 0 for no facet or an empty span, 4 for a negative span, else the
// fewest bytes that hold the span.
std::int32_t positionwidth(std::int32_t facet, std::int32_t facetlow, std::int32_t facethigh);

// Open the stores with empty pages on new files in the run's temporary folder.
// A failure is shown and stops the run; false then.
bool valstoreopen(Analysis& a);
// Needs the active positions, their facets and the facets' element index
// ranges. With no element bytes at all and Labels= set to no building
// (`labelsnobuild`), leaves error 62 pending and opens nothing.
bool elemstoreopen(Analysis& a, bool labelsnobuild = false);

// Appends one record; a full page is written at the next append or flush.
void appendvaluerecord(Analysis& a, const ObsValue& record);
// Appends the current observation's `currentelements` (active positions).
void appendelementrecord(Analysis& a);
// Write the records of the partly filled page; the page stays in memory.
void flushvaluerecords(Analysis& a);
void flushelementrecords(Analysis& a);

// Record n (1-based) into `out`; false when it cannot be had (the run stops).
bool readvaluerecord(Analysis& a, std::int64_t n, ObsValue& out);
// Record n unpacked into `storedelements`; asking again for the record last
// unpacked does not unpack it again.
bool readelementrecord(Analysis& a, std::int64_t n);

// The stores as readers on other threads see them: descriptors of their own
// (a close of the run's slots during the pass leaves them readable) and the
// record layout. Closes its descriptors when it goes.
struct StoreReadout {
    StoreReadout() = default;
    StoreReadout(const StoreReadout&) = delete;
    StoreReadout& operator=(const StoreReadout&) = delete;
    ~StoreReadout();
    int valuehandle = -1, elementhandle = -1;
    std::string valuepath, elementpath;
    std::int32_t elementlength = 0;
    std::vector<PackedPosition> packing;  // 1..npositions
    std::int64_t records = 0;
};

// Writes the records still waiting in the pages and opens the readout; no
// record may be appended afterwards. A failure is shown and stops the run.
bool storereadout(Analysis& a, StoreReadout& out);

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

}  // namespace kelvor
