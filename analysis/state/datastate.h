#pragma once
// State of the data phase of one run: the data-file list, the counters that
// Table 2 reports with the line where each reason first happened, the element
// range of the current line, the label index of Delements=, the list of
// elements missing from Labels= and the once-only displays.
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvor {

// A Table 2 counter with the line where it was first counted (a 32-bit memo
// set only while it is 0).
struct DataCounter {
    std::int64_t count = 0;
    std::int32_t firstline = 0;
    void note(std::int64_t line) {
        ++count;
        if (firstline == 0) firstline = line > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(line);
    }
};

// An element that a data line names and Labels= does not list.
struct UnlistedElement {
    std::int32_t facet = 0;
    std::int32_t element = -1;  // -1 when the data gave only a label
    std::string label;          // empty when the element was given by number
    // As the list keeps them while they are added: by facet, number, label.
    bool operator<(const UnlistedElement& o) const {
        return std::tie(facet, element, label) < std::tie(o.facet, o.element, o.label);
    }
};

struct DataState {
    // Data files: the names of Data= still to be read, the start of the data
    // lines in the specification, and the conversion work file.
    std::string pendingfiles;
    std::int64_t datastartline = 0;
    std::string convertfile;
    // The last conversion: the data file as named, its package and worksheet,
    // the comment lines that head the converted text (so that a data line
    // can be named by its row), and what the converter wrote to standard
    // error (its refusal, or its warnings).
    std::string convertedfrom, convertedpackage, convertermessages;
    std::int32_t convertedsheet = 0;
    std::int64_t convertedcomments = 0;

    // Counters of Table 2 (all data files of the run)
    std::int64_t filelines = 0;  // lines of the current source
    std::int64_t datalines = 0;
    std::int64_t obscurrent = 0;  // present, non-missing responses on lines of weight above 0
    DataCounter blanklines, missingcodes, missingnulls, zeroweights, unlisted, unmatched, negatives, invalids,
        invalidmodels;
    std::int32_t emptyfacet = 0;  // a facet met in the data that has no elements

    // The current line
    std::int32_t fieldsused = -1;                             // highest field index that may hold text; -1 all
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // the splitter's fields: start, length
    float curweight = 1.0f;
    bool weightinvalid = false;      // the replication field gives a weight no observation may carry
    std::int16_t rangeposition = 0;  // active position of the line's range; -1 after a second one
    std::int32_t rangecount = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rangelist;  // element number, element slot
    std::int16_t rangedvalues = 0;
    std::int32_t rangestep = 0;
    std::vector<std::int32_t> elementcount;  // per data position: b - a of its range, else 0

    // Delements=: the label index of the facets that take labels
    std::vector<std::int32_t> labelindex;   // blocks per facet, each closed by 0 (the null element)
    std::vector<std::string> labelkeys;     // the label key of each entry of `labelindex`
    std::vector<std::int16_t> labelsorted;  // per facet: 1 once its block is sorted
    bool delementsdone = false;

    // Elements missing from Labels=
    std::set<UnlistedElement> unlistedlist;  // each element once
    std::int16_t checkonce = -1;             // "Check (1)?" is due (`labelsok`)

    std::vector<std::pair<std::int16_t, std::int32_t>> zeroed;  // positions a model leaves out, their slots

    // Rating-scale instance of the elements of "#" models, per element slot
    std::vector<std::int32_t> eleminstance;

    // Once per run
    bool firstlineshown = false;
    bool excesswarned = false;
    std::unordered_set<std::string> reporteddata;  // data texts given "Check (2)?"
    std::int32_t reportedshown = 0;
};

}  // namespace kelvor
