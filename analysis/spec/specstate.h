#pragma once
// State of the specification reader: the split line, the used-keyword marks,
// the names taken from the command line and the comment list of Table 1.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct SpecState {
    // File names from the command line and the specification
    std::string specfile, outputfile, anchorfile, residualfile, graphfile;
    std::string simulatedfile, scorefile;
    std::string extraspecs;              // "keyword=value " items
    std::int16_t extraspecphase = 0;     // 1 while the extra specifications are read
    std::vector<std::string> commentlist{std::string()};  // entry 0 stays empty
    bool collectcomments = false;

    // Split line: fields 0..splitlast; nfields bounds the array
    std::vector<std::string> fields;
    std::int32_t splitlast = 0;
    std::int32_t nfields = 0;
    std::string specline;
    std::int64_t linecount = 0;

    // One used-keyword mark per keyword code (index = code, 0 unused)
    std::string specused;
};

// Keyword code of "Output file", marked as used when the command line names
// the report file.
inline constexpr int kOutputFileKeyword = 15;

}  // namespace kelvor
