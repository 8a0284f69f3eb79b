#pragma once
// State of the specification reader: the split line, the used-keyword marks,
// the names taken from the command line and the comment list of Table 1.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

// One specification line of a keyword whose set-up is done after the
// specification is read: its code, inverse flag, line number, text and values
// (values[0] unused, 1.. the fields).
struct KeywordRecord {
    std::int16_t code = 0;
    std::int16_t inverse = 0;
    std::int64_t line = 0;
    std::string specline;
    std::vector<std::string> values;
};

// A specification line that a later refusal names: its number and text.
struct SpecPlace {
    std::int64_t line = 0;
    std::string text;
};

struct SpecState {
    // File names from the command line and the specification
    std::string specfile, outputfile, anchorfile, residualfile, graphfile;
    std::string simulatedfile, scorefile;
    std::vector<std::string> extraspecs;                  // "keyword=value" items, one per argument
    std::int16_t extraspecphase = 0;                      // 1 while the extra specifications are read
    std::vector<std::string> commentlist{std::string()};  // entry 0 stays empty
    bool collectcomments = false;

    // Split line: fields 0..splitlast; nfields bounds the array
    std::vector<std::string> fields;
    std::int32_t splitlast = 0;
    std::int32_t nfields = 0;
    std::string specline;
    std::int64_t linecount = 0;

    // One used-keyword mark per keyword code (index = code, 0 unused):
    // a blank is unused, the character with code 1 used.
    std::string specused;

    // Line reader: the cleaned list line (`outputline` where the reader fills
    // it), the end of the input and the stack of "%" included files.
    std::string listline;
    // A list that ended at a line of no list (not a keyword line) left it,
    // split, to be read as the next specification line.
    bool listleftline = false;
    std::int32_t specend = 0;  // -1 once file 3 and its includes are exhausted (`endofinput`)
    std::int32_t includedepth = 0;
    std::vector<std::int32_t> includefiles{0};             // file number per depth, from 1
    std::vector<std::string> includepaths{std::string()};  // path per depth, 0 = file 3

    // Data=: the data file names, or the specification itself
    std::string datafiles;
    std::int16_t datainspec = 0;
    // Labels=: the keyword line number (its list goes to the Labels= scratch file)
    std::int64_t labelsline = 0;
    // Rating (or partial credit) scale=: one record per definition, in order
    std::vector<std::string> scalerecords;
    // Lines of the facet, model and list keywords kept for their set-up steps
    std::vector<KeywordRecord> keywordrecords;
    // Lines named by refusals made once the specification is read: the
    // Labels= and the first Data= line (no Facets=, error 34), and by data
    // position the Dvalues= line that gave it a source (errors 66 and 68).
    SpecPlace labelsplace, dataplace;
    std::vector<SpecPlace> dvaluesplaces;
};

// Keyword code of "Output file", marked as used when the command line names
// the report file.
inline constexpr int kOutputFileKeyword = 15;
// The used-keyword mark of `specused` (a blank: not used).
inline constexpr char kUsedMark = '\x01';

}  // namespace kelvor
