/*
 * Turns each split keyword line into settings, entries of the format program, or both.
 * handlekeyline wraps the line and the caller's state in a short-lived Line, whose handle() sends
 * text without a leading "$" to assignment() and picks the other handlers by command prefix.
 * append() is the one place that writes to the program, and block positions are read from
 * nextposition(), so an opening entry or $ELSE has to be appended before its position is taken.
 * Open blocks are tracked through depth, stack and chain together. A handler returns an empty text
 * to go on; a message means that the error report has already been made.
 */
#include "tools/kelform/keywords.h"

#include <algorithm>

#include "common/numbertext.h"
#include "tools/kelform/expreval.h"
#include "tools/kelform/variablelist.h"

namespace kelvor::kelform {

// The order is the link to Command: the first prefix belongs to the first enumerator after none,
// and "$W" in ninth place gives Command::warnings. A new command must go into both lists at the
// same place, and KeywordFile::used needs one flag more.
const std::vector<std::string>& commandprefixes() {
    static const std::vector<std::string> prefixes = {"$ELSEIF", "$O",  "$SPI", "$SPO", "$LE",   "$FA", "$FL", "$N",
                                                      "$W",      "$DO", "$A",   "$IF",  "$ELSE", "$EN", "$RA", "$LA",
                                                      "$T",      "$P",  "$G",   "$SPE", "$IN",   "$SE", "$B"};
    return prefixes;
}

// The cast relies on findprefix counting from 1 and giving 0 for no match, which becomes
// Command::none.
Command findcommand(const std::string& keyword) { return static_cast<Command>(findprefix(keyword, commandprefixes())); }

// Only the exact position at which append() recorded an entry is found; a position inside an entry
// gives 0 as well.
int entryline(const KeywordFile& file, std::int32_t position) {
    const auto at = file.entrylines.find(position);
    return at == file.entrylines.end() ? 0 : at->second;
}

namespace {

// One keyword line in hand, with what its errors report.
class Line {
public:
    Line(LogHost& host, KeywordFile& file, ControlValues& controlvalues, std::string& variablelist,
         const std::string& keyword, const FieldList& fields, int count, const std::string& raw)
        : host_(host),
          file_(file),
          controlvalues_(controlvalues),
          variablelist_(variablelist),
          k_(keyword),
          fields_(fields),
          count_(count),
          raw_(raw) {}

    std::string handle();

private:
    // Reports at once and hands the message back, so that a handler can return the result
    // directly. Column 0 is passed where the error has no single place in the text.
    std::string fail(const std::string& message, const std::string& text, int column) {
        // At parse time there is no data line.
        errorreport(host_, variablelist_, {message, column, text, controlvalues_[kKeywordLine], raw_, std::string()});
        return message;
    }
    const std::string& value(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    Evaluation evaluate(const std::string& text) {
        return evaluateexpression(text, variablelist_, std::string(), controlvalues_);
    }
    Evaluation evaluate(std::string_view command, const std::string& field) {
        return evaluatefield(command, field, variablelist_, std::string(), controlvalues_);
    }

    bool textvalue(const std::string& v, std::string& result, std::string& message);
    bool integervalue(std::int32_t& result, std::string& message, std::string* text = nullptr);
    void append(const std::string& keyword);
    bool used(Command c);

    std::string assignment();
    std::string filename(Command c, std::string& name);
    std::string length();
    std::string facets();
    std::string facetlabel();
    std::string separator();
    std::string specline();
    bool openblock();
    std::string doloop();
    std::string again();
    std::string ifstep(const std::string& keyword, const char* exhausted);
    std::string elsestep(const std::string& keyword);
    std::string elseif();
    std::string endif();

    LogHost& host_;
    KeywordFile& file_;
    ControlValues& controlvalues_;
    std::string& variablelist_;
    const std::string& k_;
    const FieldList& fields_;
    int count_;
    const std::string& raw_;
};

// A file name or other text: a value that evaluates gives its value (so a
// quoted name and a variable both work); otherwise the text as written.
bool Line::textvalue(const std::string& v, std::string& result, std::string& message) {
    if (v.empty()) {
        message = fail("Expected format is: keyword = value", raw_, 0);
        return false;
    }
    const Evaluation e = evaluate("$U", v);
    result = e.ok() ? e.value : v;
    // Text taken as written does not vary with the record. facetlabel() reads this flag right
    // after the call, so a value left set would make it put off a label that is in fact fixed.
    if (!e.ok()) controlvalues_[kRecordDepends] = 0;
    return true;
}

// Reads field 1 as a rounded 16-bit number. An empty field succeeds with 0 and leaves *text alone,
// so each caller decides what 0 means: facets() rejects it, length() stores it.
bool Line::integervalue(std::int32_t& result, std::string& message, std::string* text) {
    result = 0;
    if (value(1).empty()) return true;
    const Evaluation e = evaluate("$I", value(1));
    if (!e.ok()) {
        message = fail(e.error, value(1), e.column);
        return false;
    }
    if (text != nullptr) *text = e.value;
    result = roundedint16(e.value);
    return true;
}

// Writes one entry as mark, keyword, "=", then the values as written and joined by commas; the "="
// is there even without values. The line number is stored before the text is added, because
// nextposition() then still names this entry. In an empty program that position is 2, the place
// after the mark when counting from 1.
void Line::append(const std::string& keyword) {
    file_.entrylines[nextposition(file_)] = controlvalues_[kKeywordLine];
    file_.program += kEntryMark + keyword + "=" + value(1);
    for (int k = 2; k <= count_; ++k) file_.program += "," + value(k);
}

// A single-use command already used shows the duplicate line and does nothing.
bool Line::used(Command c) {
    // Command::none has no flag, so command c sits at index c - 1.
    bool& flag = file_.used[static_cast<std::size_t>(c) - 1];
    if (!flag) {
        flag = true;
        return false;
    }
    logline(host_,
            "Duplicate keyword ignored in line:" + numbertext(controlvalues_[kKeywordLine]) + " keyword is: " + raw_);
    return true;
}

// Checks the name, adds the assignment to the program and also carries it out now, so that later
// keyword lines can already use the variable.
std::string Line::assignment() {
    if (count_ != 1) return fail("Variables must be of format: name = expression", raw_, 0);
    if (k_.empty()) return fail("Keyword or Variable name expected", k_, 0);
    if (!(k_[0] >= 'A' && k_[0] <= 'Z')) return fail("Commands start with $  Variable names with A-Z", k_, 1);
    static const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Runs from the last character down to the second, so the rightmost bad character is the one
    // reported, with its column counted from 1. For "A-B-C" that is column 4.
    for (std::size_t k = k_.size(); k-- > 1;)
        if (allowed.find(k_[k]) == std::string::npos)
            return fail("Variable names can only comprise A-Z and 0-9", k_, static_cast<int>(k) + 1);
    append(k_);
    const Evaluation e = evaluate(value(1));
    if (!e.ok()) return fail(e.error, value(1), e.column);
    const std::string problem = setvariable(variablelist_, k_, e.value);
    if (!problem.empty()) return fail(problem, value(1) + ": " + variablelist_, 0);
    return {};
}

// The flag is tested before the value is evaluated, so a repeated command is logged and ignored
// even if its value is empty. It is set only after the value was accepted, by the second used()
// call.
std::string Line::filename(Command c, std::string& name) {
    std::string message;
    std::string result;
    if (file_.used[static_cast<std::size_t>(c) - 1]) {
        used(c);
        return {};
    }
    if (!textvalue(value(1), result, message)) return message;
    used(c);
    name = result;
    return {};
}

// Follows the same order as filename(): test the flag, evaluate, then set it. An empty value
// stores a record length of 0.
std::string Line::length() {
    if (file_.used[static_cast<std::size_t>(Command::length) - 1]) {
        used(Command::length);
        return {};
    }
    std::string message;
    std::int32_t n = 0;
    if (!integervalue(n, message)) return message;
    used(Command::length);
    file_.recordlength = n;
    return {};
}

std::string Line::facets() {
    if (file_.used[static_cast<std::size_t>(Command::facets) - 1]) {
        used(Command::facets);
        return {};
    }
    std::string message;
    std::int32_t n = 0;
    if (!integervalue(n, message)) return message;
    used(Command::facets);
    // The header is added before the range check, so it is present even when the number is then
    // refused.
    file_.headers.push_back("Facets =" + numbertext(n));
    if (n < 1 || n > kMaxFacet)
        return fail("Valid facet range is 1 thru" + numbertext(kMaxFacet) + ".  You specified" + numbertext(n), raw_,
                    0);
    controlvalues_[kFacets] = n;
    return {};
}

// Stores the names of one facet now if they are fixed, or leaves the whole line to the program if
// one depends on the record. The range check keeps f inside facetnames, which has kMaxFacet + 1
// places.
std::string Line::facetlabel() {
    std::string message, text;
    std::int32_t f = 0;
    if (!integervalue(f, message, &text)) return message;
    if (f < 1 || f > kMaxFacet)
        return fail("Facet number outside range 1 thru" + numbertext(kMaxFacet) + ":" + text, raw_, 0);
    std::string collected;
    for (int k = 2; k <= count_; ++k) {
        std::string part;
        if (!textvalue(value(k), part, message)) return message;
        // Tested after each part, since the next evaluation may change the flag. Parts collected
        // so far are dropped here, because append() writes the complete line again from its
        // fields.
        if (controlvalues_[kRecordDepends] != 0) {
            // The label depends on the record: it is set per line group.
            append(k_);
            return {};
        }
        collected += "," + part;
    }
    // Each part was added with a comma in front, so the first character is cut: parts Boys and
    // Girls give ",Boys,Girls" and then "Boys,Girls". Without any parts the facet's names are
    // cleared.
    file_.facetnames[static_cast<std::size_t>(f)] = collected.empty() ? collected : collected.substr(1);
    return {};
}

std::string Line::separator() {
    std::string message, text;
    if (!textvalue(value(1), text, message)) return message;
    const std::size_t b = text.find_first_not_of(' ');
    // The first character that is not a blank decides, and text made only of blanks means a blank.
    // A leading T or t stands for the tab, so neither letter can itself be the separator.
    char c = b == std::string::npos ? ' ' : text[b];
    if (c == 'T' || c == 't') c = '\t';
    // Going through unsigned char keeps characters above 127 from turning into negative control
    // values.
    controlvalues_[kSeparator] = static_cast<unsigned char>(c);
    return {};
}

// Unlike textvalue(), this has no fallback to the text as written: a header that does not evaluate
// ends in an error.
std::string Line::specline() {
    if (value(1).empty()) return fail("Expected format is: keyword = value", raw_, 0);
    const Evaluation e = evaluate("$U", value(1));
    if (!e.ok()) return fail(e.error, value(1), e.column);
    file_.headers.push_back(e.value);
    return {};
}

// One more block and one more level; refused beyond 500 of either, leaving the
// table and stack as they were so that no later line indexes past them.
bool Line::openblock() {
    // Closing a block lowers depth but leaves its table entry, so the first limit counts the
    // blocks of the whole file and not just those open at once. The stack and chain arrays have
    // one place more than the limit because depth counts from 1.
    if (file_.blocks.size() >= kMaxBlocks || file_.depth >= kMaxBlocks) return false;
    file_.blocks.emplace_back();
    ++file_.depth;
    return true;
}

// Block numbers count from 1, so the new block's number is the table size after openblock(). With
// an empty program and the value X<3, the entry takes 8 characters and start becomes 10, the
// position of the first entry inside the loop.
std::string Line::doloop() {
    if (!openblock()) return fail("$DO exhausts stack", raw_, 0);
    const std::int32_t b = static_cast<std::int32_t>(file_.blocks.size());
    file_.chain[file_.depth] = 0;
    file_.stack[file_.depth] = b;
    if (count_ != 1) return fail("$DO invalid format", raw_, 0);
    append(k_);
    file_.blocks[b - 1].start = nextposition(file_);
    file_.blocks[b - 1].kind = BlockKind::loop;
    return {};
}

// Closes the innermost open block, which must be a loop; an $IF still open inside the loop is
// therefore reported as unmatched. The entry is appended before end is taken, so end lies behind
// $AGAIN.
std::string Line::again() {
    if (count_ != 0) return fail("$AGAIN invalid format", raw_, 0);
    if (file_.depth < 1) return fail("Unmatched $DO - $AGAIN", raw_, 0);
    const std::int32_t b = file_.stack[file_.depth];
    --file_.depth;
    Block& block = file_.blocks[b - 1];
    if (block.kind != BlockKind::loop) return fail("Unmatched $DO - $AGAIN", raw_, 0);
    append(k_);
    if (block.end != 0) return fail("Unmatched $AGAIN", raw_, 0);
    block.end = nextposition(file_);
    return {};
}

// The keyword is a parameter because elseif() writes "$IF" here, not the keyword of its own line.
// A plain $IF starts with a chain of 1: its $ENDIF closes one level.
std::string Line::ifstep(const std::string& keyword, const char* exhausted) {
    if (!openblock()) return fail(exhausted, raw_, 0);
    const std::int32_t b = static_cast<std::int32_t>(file_.blocks.size());
    file_.stack[file_.depth] = b;
    file_.chain[file_.depth] = 1;
    append(keyword);
    file_.blocks[b - 1].start = nextposition(file_);
    file_.blocks[b - 1].kind = BlockKind::ifblock;
    return {};
}

std::string Line::elsestep(const std::string& keyword) {
    if (file_.depth < 1) return fail("Unmatched $IF - $ELSE", raw_, 0);
    Block& block = file_.blocks[file_.stack[file_.depth] - 1];
    if (!block.isif()) return fail("Unmatched $IF - $ELSE", raw_, 0);
    // append() also writes the values of the line, so when elseif() calls this, the $ELSE entry
    // carries the condition too. elsepos is taken afterwards and so points behind the whole entry.
    append(keyword);
    if (block.elsepos != 0) return fail("Unmatched $ELSE", raw_, 0);
    block.elsepos = nextposition(file_);
    return {};
}

// Rewrites $ELSEIF as an $ELSE followed by a nested $IF, both recorded under the same keyword
// line. With $IF = A at the start of the program and then $ELSEIF = B, the first block has start 8
// and elsepos 16, where the new $IF entry stands, and the new block has start 22.
std::string Line::elseif() {
    if (count_ != 1) return fail("$ELSEIF invalid format", raw_, 0);
    std::string message = elsestep("$ELSE");
    if (!message.empty()) return message;
    // Must be read before ifstep(), which raises depth and sets the chain of the new level to 1.
    // An $IF with two $ELSEIF lines reaches chain values 1, 2 and 3 on three adjoining levels.
    const std::int32_t c = file_.chain[file_.depth];
    message = ifstep("$IF", "$IF exhausts stack");
    if (!message.empty()) return message;
    file_.chain[file_.depth] = c + 1;
    // ifstep() has marked the block as a plain $IF, so the kind is corrected after it.
    file_.blocks.back().kind = BlockKind::elseifblock;
    return {};
}

// Adds nothing to the program: end is simply where the next entry will begin, and the blocks
// closed together share it. After an $IF with two $ELSEIF lines, three levels are closed by the
// one $ENDIF.
std::string Line::endif() {
    if (count_ != 0) return fail("$ENDIF invalid format", raw_, 0);
    if (file_.depth < 1 || !file_.blocks[file_.stack[file_.depth] - 1].isif())
        return fail("Unmatched $IF - $ENDIF", raw_, 0);
    // An $IF opened by $ELSEIF closes with the levels it continues.
    const std::int32_t c = file_.chain[file_.depth];
    for (std::int32_t k = 0; k < c && file_.depth >= 1; ++k) {
        Block& block = file_.blocks[file_.stack[file_.depth] - 1];
        --file_.depth;
        if (block.end != 0) return fail("Unmatched $ENDIF", raw_, 0);
        block.end = nextposition(file_);
    }
    return {};
}

std::string Line::handle() {
    // An empty keyword also goes to assignment(), which reports it.
    if (k_.empty() || k_[0] != '$') return assignment();
    std::string message;
    std::int32_t n = 0;
    const Command c = findcommand(k_);
    switch (c) {
        case Command::none: return fail("Unknown or too abbreviated keyword", raw_, 0);
        case Command::elseif: return elseif();
        case Command::output: return filename(c, file_.output);
        case Command::spinput: return filename(c, file_.spinput);
        case Command::spoutput: return filename(c, file_.spoutput);
        case Command::input: return filename(c, file_.input);
        case Command::length: return length();
        case Command::facets: return facets();
        case Command::facetlabel: return facetlabel();
        case Command::next: append(k_); return {};
        case Command::warnings:
            if (!integervalue(n, message)) return message;
            controlvalues_[kLabelWarnings] = n;
            // The value is set now and the line is also kept in the program.
            append(k_);
            return {};
        case Command::doloop: return doloop();
        case Command::again: return again();
        case Command::ifblock:
            if (count_ != 1) return fail("$IF invalid format", raw_, 0);
            return ifstep(k_, "$IF exhausts stack");
        case Command::elseblock:
            if (count_ != 0) return fail("$ELSE invalid format", raw_, 0);
            return elsestep(k_);
        case Command::endif: return endif();
        case Command::rating:
            if (count_ != 1 && count_ != 2) return fail("Format must be $RATING = value [,replications]", raw_, 0);
            file_.ratingcommand = true;
            append(k_);
            return {};
        case Command::label:
            if (count_ < 2 || (value(2).empty() && value(3).empty()))
                return fail("Format must be $LABEL = facet number, element number, element name, ...", raw_, 0);
            append(k_);
            return {};
        case Command::headertext:
        case Command::showtext:
            if (value(1).empty()) return fail("Expected format is: keyword = value", raw_, 0);
            append(k_);
            return {};
        case Command::spinputlabels: file_.skiplabelpass = true; return {};
        case Command::specline: return specline();
        case Command::separator: return separator();
        case Command::batch: file_.batch = true; return {};
    }
    return {};
}

}  // namespace

// The count is clamped so that loops over the values stay within kMaxField. Line holds only
// references, which is sound because it lasts no longer than this call.
std::string handlekeyline(LogHost& host, KeywordFile& file, ControlValues& controlvalues, std::string& variablelist,
                          const std::string& keyword, const FieldList& fields, int count, const std::string& raw) {
    return Line(host, file, controlvalues, variablelist, keyword, fields, std::clamp(count, 0, kMaxField), raw)
        .handle();
}

}  // namespace kelvor::kelform
