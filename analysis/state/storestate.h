#pragma once
// State of the work files and the observation store of one run: the numbered
// work-file slots, the two paged stores written side by side, and the pass
// over them with the values it leaves for the current observation.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/observation.h"

namespace kelvor {

// One numbered work-file slot.
struct WorkFile {
    int handle = -1;            // open file descriptor, -1 when the slot holds no file
    std::int64_t size = 0;      // set to 0 when the file is opened
    std::int64_t position = 1;  // 1-based byte position of the next page written or loaded
    std::string path;           // the file's path, for messages
};

inline constexpr int kWorkFileSlots = 21;  // slots 0 to 20
inline constexpr int kElemStoreSlot = 14;
inline constexpr int kValStoreSlot = 20;

// Closes whatever is still open when the run's object goes away.
struct WorkFiles {
    WorkFiles() = default;
    WorkFiles(const WorkFiles&) = delete;
    WorkFiles& operator=(const WorkFiles&) = delete;
    ~WorkFiles();
    std::array<WorkFile, kWorkFileSlots> slots;
};

// The current observation record of the value store.
struct ObsValue {
    std::int32_t model = 0;  // curmodel: the model (rating-scale instance) number
    float weight = 0;        // the weight as read from the data line
    std::int16_t datum = 0;  // the observed value before the category recoding
};

// One paged store: a page buffer used for writing and for reading.
struct StorePage {
    std::vector<unsigned char> page;
    std::int32_t recordlength = 0;  // bytes per record
    std::int64_t perpage = 0;       // R, records per page
    std::int64_t count = 0;         // records in the page not yet written
    std::int64_t first = 1;         // F, record number of the page's first record
    std::int64_t end = 1;           // E = F + R
    std::int64_t valid = 0;         // records of the page, from F on, that hold data
    std::int64_t stored = 0;        // records appended since the open
    int slot = 0;
    bool open = false;
    bool reading = false;  // set by the first get: no append may follow
};

// Per element-store position: how its element index is packed.
struct PackedPosition {
    std::int32_t width = 0;  // 0 to 4 bytes
    std::int32_t base = 0;   // facetlow - 1 of the position's facet
    std::int64_t limit = 0;  // the largest value the position may hold
};

// The observation store's state, kept with the run and worked through the
// store's own methods (ObservationStore), and what a pass leaves for the
// observation it fetched (names as the estimation knows them).
struct StoreState {
    WorkFiles workfiles;
    std::string valstorename, elemstorename;  // created in the run's temporary folder

    StorePage values;                          // obsvalue records, slot 20
    StorePage elements;                        // obselements records, slot 14
    std::vector<PackedPosition> packing;       // 1..npositions
    std::vector<std::int32_t> storedelements;  // 1..npositions, the record last unpacked
    std::int64_t lastunpacked = 0;

    std::int64_t obscount = 0;    // observations stored, counted by the data reader
    std::int64_t obscurrent = 0;  // record number of the current pass position
    ObsValue obsvalue;            // the current observation record
    Observation current;

    // Progress of the current pass
    double progressscale = 1;
    std::int64_t passmarks = 0;
    std::int64_t progressdone = 0;
    bool weightwarned = false;  // "Warning (21)!" is shown once per run
};

}  // namespace kelvor
