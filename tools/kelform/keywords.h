#pragma once
// The keyword file: the 23 $-commands found by their leading letters, variable
// assignments, and what each line does when it is read. Per-record lines go
// into the format program; $DO/$AGAIN and $IF/$ELSEIF/$ELSE/$ENDIF become
// positions in the block table, so the runner needs no search.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/kelform/controlvalues.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/loghost.h"

namespace kelvor::kelform {

// The command table in its fixed order: the first prefix that K begins with
// names the command, so "$ELSEIF" is found before "$ELSE".
enum class Command {
    none,
    elseif,
    output,
    spinput,
    spoutput,
    length,
    facets,
    facetlabel,
    next,
    warnings,
    doloop,
    again,
    ifblock,
    elseblock,
    endif,
    rating,
    label,
    headertext,
    showtext,
    spinputlabels,
    specline,
    input,
    separator,
    batch
};
const std::vector<std::string>& commandprefixes();
Command findcommand(const std::string& keyword);

// The character that opens every entry of the format program.
inline constexpr char kEntryMark = '\x05';
inline constexpr int kMaxBlocks = 500;

// What opened a block: $DO, $IF, or the $IF that an $ELSEIF opens.
enum class BlockKind { none, loop, ifblock, elseifblock };

struct Block {
    BlockKind kind = BlockKind::none;
    bool isif() const { return kind == BlockKind::ifblock || kind == BlockKind::elseifblock; }
    std::int32_t start = 0;    // next position after the opening entry
    std::int32_t elsepos = 0;  // next position after its $ELSE entry
    std::int32_t end = 0;      // after $AGAIN, or at $ENDIF
};

// What parse time builds and sets.
struct KeywordFile {
    std::string input, output, spinput, spoutput;
    std::int32_t recordlength = 0;
    std::array<bool, 23> used{};             // one per command-table entry: used once already
    std::string program;                     // the format program
    std::map<std::int32_t, int> entrylines;  // an entry's keyword-file line, by its position
    std::vector<Block> blocks;               // block b at index b - 1
    std::array<std::int32_t, kMaxBlocks + 1> stack{};
    std::array<std::int32_t, kMaxBlocks + 1> chain{};
    int depth = 0;
    std::vector<std::string> headers;
    std::array<std::string, kMaxFacet + 1> facetnames;
    bool ratingcommand = false;
    bool skiplabelpass = false;
    bool batch = false;
};

// Handles one split line: `keyword` is the keyword part in upper case, fields
// 1..count its values, `raw` the line as read. Returns an empty text, or the
// message after the error report (then the run ends).
std::string handlekeyline(LogHost& host, KeywordFile& file, ControlValues& controlvalues, std::string& variablelist,
                          const std::string& keyword, const FieldList& fields, int count, const std::string& raw);

// The next position after the program's last entry.
inline std::int32_t nextposition(const KeywordFile& file) { return static_cast<std::int32_t>(file.program.size()) + 2; }

// The keyword-file line of the program entry at `position`; 0 when unknown.
int entryline(const KeywordFile& file, std::int32_t position);

}  // namespace kelvor::kelform
