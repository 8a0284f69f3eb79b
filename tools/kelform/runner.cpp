/*
 * Runs the format program, a text of entries divided by marks, once for each line group of the
 * data file. runprogram makes a fresh Walk, which takes the entries in turn, moves its position
 * for loops and branches, and stops at the first non-empty message; an empty one means success.
 * What outlives a line group, such as variables, current elements, labels and the pending output
 * line, is in RunState. The label pass builds the element labels and checks facet positions; the
 * data pass then runs the program again, using those labels, to write the merged data lines.
 */
#include "tools/kelform/runner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/expreval.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/variablelist.h"

namespace kelvor::kelform {

namespace {

constexpr const char* kClosed = "The window was closed";

// One line group's walk through the format program.
class Walk {
public:
    Walk(LogHost& host, RunState& state, DataFile& data, std::ostream* out)
        : host_(host), state_(state), data_(data), out_(out) {}
    std::string run();

private:
    // Reports at once and hands the message back, so callers pass it up unchanged and it is
    // reported a single time.
    std::string fail(const std::string& message, const std::string& text, int column) {
        errorreport(
            host_, state_.variablelist,
            {message, column, text, state_.controlvalues[kRecords], state_.entry, state_.record, state_.entryline});
        return message;
    }
    const std::string& value(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    Evaluation evaluate(const std::string& text) {
        return evaluateexpression(text, state_.variablelist, state_.record, state_.controlvalues);
    }
    Evaluation evaluate(std::string_view command, const std::string& field) {
        return evaluatefield(command, field, state_.variablelist, state_.record, state_.controlvalues);
    }
    bool textvalue(const std::string& v, std::string& result, std::string& message);
    bool numbervalue(std::string& result, std::string& message);
    bool integervalue(std::int32_t& result, std::string& message, std::string* text = nullptr);
    std::int32_t findblock(std::int32_t start) const;
    bool push(const std::string& count, std::int32_t position, std::string& message);

    std::string entry(const std::string& k);
    std::string assignment(const std::string& k);
    std::string facetlabel();
    std::string nextrecord();
    std::string doloop();
    std::string again();
    std::string ifblock();
    std::string elseblock();
    std::string rating();
    std::string label();

    LogHost& host_;
    RunState& state_;
    DataFile& data_;
    std::ostream* out_;
    FieldList fields_;
    int count_ = 0;
    // Positions count from 1; the character at 1 is stepped over, so the first entry begins at 2.
    std::int32_t position_ = 2;
    int depth_ = 0;
    // Loops and true $IF branches share one stack. Slot 0 stays unused because depth_ is raised
    // before storing.
    std::array<std::string, kMaxLoopDepth + 1> savedcount_;
    std::array<std::int32_t, kMaxLoopDepth + 1> savedposition_{};
    // Counts over all loops of the line group, nested or not, as a Walk lives for one line group.
    long repeats_ = 0;
};

bool Walk::textvalue(const std::string& v, std::string& result, std::string& message) {
    const Evaluation e = evaluate("$U", v);
    if (!e.ok()) {
        message = fail(e.error, v, e.column);
        return false;
    }
    result = e.value;
    return true;
}

bool Walk::numbervalue(std::string& result, std::string& message) {
    if (value(1).empty()) {
        message = fail("Expected format is: keyword = value", state_.entry, 0);
        return false;
    }
    const Evaluation e = evaluate("$N", value(1));
    if (!e.ok()) {
        message = fail(e.error, value(1), e.column);
        return false;
    }
    result = e.value;
    return true;
}

// An empty field counts as 0 and succeeds, leaving text as it was; facetlabel then rejects the 0
// by its range check.
bool Walk::integervalue(std::int32_t& result, std::string& message, std::string* text) {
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

// The block whose body starts at `start`, the latest first; 0 when none.
std::int32_t Walk::findblock(std::int32_t start) const {
    // The result is b itself, a number counted from 1, so that 0 is free for "none"; callers index
    // blocks with b - 1.
    for (std::size_t b = state_.keys.blocks.size(); b >= 1; --b)
        if (state_.keys.blocks[b - 1].start == start) return static_cast<std::int32_t>(b);
    return 0;
}

bool Walk::push(const std::string& count, std::int32_t position, std::string& message) {
    if (depth_ >= kMaxLoopDepth) {
        message = fail("$DO exhausts stack", state_.entry, 0);
        return false;
    }
    ++depth_;
    savedcount_[depth_] = count;
    savedposition_[depth_] = position;
    return true;
}

std::string Walk::assignment(const std::string& k) {
    const Evaluation e = evaluate(value(1));
    if (!e.ok()) return fail(e.error, value(1), e.column);
    const std::string problem = setvariable(state_.variablelist, k, e.value);
    if (!problem.empty()) return fail(problem, k + "," + value(1), 0);
    return {};
}

std::string Walk::facetlabel() {
    std::string message, text;
    std::int32_t f = 0;
    if (!integervalue(f, message, &text)) return message;
    if (f < 1 || f > state_.controlvalues[kFacets])
        return fail("Facet number outside range 1 thru" + numbertext(state_.controlvalues[kFacets]) + ":" + text,
                    state_.entry, 0);
    // Labels as at parse time: a part that does not evaluate is taken as
    // written only when it is plain words; any other failure is reported.
    std::string label;
    for (int k = 2; k <= count_; ++k) {
        if (value(k).empty()) return fail("Expected format is: keyword = value", state_.entry, 0);
        const Evaluation e = evaluate("$U", value(k));
        if (!e.ok() && !plainwords(value(k))) return fail(e.error, value(k), e.column);
        label += (k > 2 ? "," : "") + (e.ok() ? e.value : value(k));
    }
    state_.keys.facetnames[static_cast<std::size_t>(f)] = label;
    return {};
}

std::string Walk::nextrecord() {
    bool end = false;
    data_.readrecord(state_.record, state_.controlvalues[kRecords], end);
    // Running out of records is no failure here: the program goes on with an empty record.
    if (end) state_.record.clear();
    return {};
}

std::string Walk::doloop() {
    std::string v, message;
    if (!numbervalue(v, message)) return message;
    if (valuenumber(v) >= 1) {
        // A count in parentheses is saved as text and evaluated anew after each round, so the body
        // can end the loop by changing a variable. Any other count is saved as its value.
        const std::string count = !value(1).empty() && value(1)[0] == '(' ? value(1) : v;
        if (!push(count, position_, message)) return message;
        return {};
    }
    const std::int32_t b = findblock(position_);
    if (b == 0) return fail("$DO problem", state_.entry, 0);
    position_ = state_.keys.blocks[b - 1].end;
    return {};
}

std::string Walk::again() {
    if (depth_ < 1) return fail("$DO problem", state_.entry, 0);
    // A reference, so the lowered count is saved for the next round: $DO=3 runs the body, then
    // finds 2, 1 and 0 here, which makes three rounds.
    std::string& s = savedcount_[depth_];
    std::int32_t n = 0;
    if (s.empty() || s[0] != '(') {
        n = static_cast<std::int32_t>(roundedint16(s)) - 1;
        s = numbertext(n);
    } else {
        const Evaluation e = evaluate("$N", s);
        // The 4 is the length of "$DO=": an error at column 2 of the count is marked at column 6.
        if (!e.ok()) return fail(e.error, "$DO=" + s, e.column + 4);
        n = roundedint16(e.value);
    }
    if (n <= 0) {
        --depth_;
        return {};
    }
    // Each round lets the window work, so that closing it ends the run.
    processevents(host_);
    if (host_.closed()) {
        // Closing is no error, so nothing is reported; stopped lets the caller tell this ending
        // from a failure.
        state_.stopped = true;
        return kClosed;
    }
    if (++repeats_ > kMaxRepeats)
        return fail("Endless loop: more than" + numbertext(static_cast<long long>(kMaxRepeats)) +
                        " repetitions in one line group",
                    state_.entry, 0);
    // The stack entry stays for the next round; only a finished loop is taken off.
    position_ = savedposition_[depth_];
    return {};
}

std::string Walk::ifblock() {
    std::string v, message;
    if (!numbervalue(v, message)) return message;
    const std::int32_t b = findblock(position_);
    if (b == 0) return fail("$IF or $ELSEIF problem", state_.entry, 0);
    const Block& block = state_.keys.blocks[b - 1];
    if (valuenumber(v) > 0) {
        // With an else part, the end of the block is saved before the true branch runs; elseblock
        // picks it up when that branch reaches the $ELSE or $ELSEIF entry and jumps past the rest.
        // Without one nothing is saved, as nothing would take it off.
        if (block.elsepos != 0 && !push(std::string(), block.end, message)) return message;
        return {};
    }
    position_ = block.elsepos != 0 ? block.elsepos : block.end;
    return {};
}

std::string Walk::elseblock() {
    if (depth_ < 1) return fail("$IF or $ELSEIF problem", state_.entry, 0);
    position_ = savedposition_[depth_];
    --depth_;
    return {};
}

std::string Walk::rating() {
    const int facets = state_.controlvalues[kFacets];
    // The label pass writes nothing here; it only makes sure that each facet has an element when a
    // rating is reached. A negative current element means none is set.
    if (state_.labelpass) {
        for (int f = facets; f >= 1; --f)
            if (state_.current[f] < 0)
                return fail("No element defined in facet position:" + numbertext(f), state_.entry, 0);
        return {};
    }
    // In the data pass an observation that lacks an element is dropped without a message.
    for (int f = 1; f <= facets; ++f)
        if (state_.current[f] < 0) return {};
    std::string r, message;
    if (!textvalue(value(1), r, message)) return message;
    r = trimblanks(r);
    // An empty rating must not reach mergedataline, which would take it as the call to write out
    // the pending line.
    if (r.empty()) return {};
    std::int32_t m = 1;
    if (!value(2).empty()) {
        std::string t;
        if (!textvalue(value(2), t, message)) return message;
        m = roundedint32(t);
        // A replicate value of "0" drops the observation; a text that comes to 0 without the digit
        // 0 in it goes on to the error below.
        if (t.find('0') != std::string::npos && m == 0) return {};
        if (m < 1) return fail("Invalid replicate value", value(2), 0);
    }
    if (out_ != nullptr) mergedataline(facets, state_.current, r, m, state_.pending, *out_);
    // Added in 64 bits and capped, so that large replicate counts cannot overflow the total.
    state_.ratings =
        static_cast<std::int32_t>(std::min<long long>(INT32_MAX, static_cast<long long>(state_.ratings) + m));
    return {};
}

std::string Walk::label() {
    const LabelScope scope{
        state_.variablelist, state_.entry, state_.record, state_.controlvalues[kFacets], state_.controlvalues[kRecords],
        state_.entryline};
    if (state_.labelpass)
        return labeldefine(host_, state_.labels, state_.current, state_.controlvalues, count_, fields_, scope);
    return labelresolve(host_, state_.labels, state_.current, state_.controlvalues, fields_, scope);
}

std::string Walk::entry(const std::string& k) {
    if (k.empty() || k[0] != '$') return assignment(k);
    std::string message, text;
    std::int32_t n = 0;
    switch (findcommand(k)) {
        case Command::facetlabel: return facetlabel();
        case Command::next: return nextrecord();
        case Command::warnings:
            if (!numbervalue(text, message)) return message;
            state_.controlvalues[kLabelWarnings] = roundedint16(text);
            return {};
        case Command::doloop: return doloop();
        case Command::again: return again();
        case Command::ifblock: return ifblock();
        case Command::elseblock:
        case Command::elseif: return elseblock();
        case Command::rating: return rating();
        case Command::label: return label();
        case Command::headertext:
            // Headers are gathered in the label pass alone; otherwise the second pass would add
            // them again.
            if (!state_.labelpass) return {};
            if (!textvalue(value(1), text, message)) return message;
            state_.keys.headers.push_back(text);
            return {};
        case Command::showtext:
            if (!textvalue(value(1), text, message)) return message;
            logline(host_, text);
            return {};
        // Must be accepted here, or a program containing it would fail as an unexpected keyword.
        case Command::batch: return {};
        default: (void)n; return fail("Unexpected keyword", state_.entry, 0);
    }
}

std::string Walk::run() {
    const std::string& program = state_.keys.program;
    const std::int32_t length = static_cast<std::int32_t>(program.size());
    position_ = 2;
    depth_ = 0;
    while (position_ < length) {
        // With M for the mark, "MA=1MB=2" at position 2 finds the next mark at position 5, takes
        // "A=1" and moves on to 6.
        std::size_t q = program.find(kEntryMark, static_cast<std::size_t>(position_ - 1));
        if (q == std::string::npos) q = program.size();
        const std::int32_t qpos = static_cast<std::int32_t>(q) + 1;  // 1-based
        state_.entry =
            program.substr(static_cast<std::size_t>(position_ - 1), static_cast<std::size_t>(qpos - position_));
        state_.entryline = entryline(state_.keys, position_);
        // Moved on before the entry runs: $DO saves this position as the start of its body, $IF
        // and $DO look up their block by it, and a jump made by the entry must not be overwritten.
        position_ = qpos + 1;
        std::string line = state_.entry;
        const std::string problem = splitkeyline(count_, line, fields_, false);
        if (!problem.empty()) return fail(problem, state_.entry, 0);
        const std::string message = entry(asciiupper(fields_[0]));
        if (!message.empty()) return message;
    }
    return {};
}

// A closed window ends a pass between two line groups.
bool closedwindow(LogHost& host, RunState& state) {
    if (!host.closed()) return false;
    state.stopped = true;
    return true;
}

}  // namespace

// A new Walk each time, so an unfinished loop or branch cannot carry over into the next line
// group.
std::string runprogram(LogHost& host, RunState& state, DataFile& data, std::ostream* out) {
    return Walk(host, state, data, out).run();
}

std::string labelpass(LogHost& host, RunState& state, DataFile& data, const std::string& path) {
    state.labelpass = true;
    std::string message;
    runpass(data, path, state.keys.recordlength, state.controlvalues, state.record, [&](std::string&) {
        if (closedwindow(host, state)) {
            message = kClosed;
            return false;
        }
        message = runprogram(host, state, data, nullptr);
        return message.empty();
    });
    data.close();
    return message;
}

std::string datapass(LogHost& host, RunState& state, DataFile& data, const std::string& path, std::ostream& out) {
    state.labelpass = false;
    ControlValues& controlvalues = state.controlvalues;
    const bool opened = data.open(path, state.keys.recordlength, controlvalues);
    logprogress(host, ">");
    long mark = 1;
    // Stays true when the open fails, so a file that cannot be opened and one without data take
    // the same failure path.
    bool end = true;
    if (opened) data.readdataline(state.record, controlvalues[kRecords], end);
    if (end) {
        data.close();
        errorreport(
            host, state.variablelist,
            {"Data failure: second pass", 0, std::string(), controlvalues[kRecords], state.entry, state.record});
        return "Data failure: second pass";
    }
    // At least 1, so the progress sum below never divides by zero.
    const double total = std::max<std::int32_t>(state.totalrecords, 1);
    while (!end) {
        if (closedwindow(host, state)) {
            data.close();
            return kClosed;
        }
        if (controlvalues[kLineGroups] < INT32_MAX) ++controlvalues[kLineGroups];
        const std::string message = runprogram(host, state, data, &out);
        if (!message.empty()) {
            data.close();
            return message;
        }
        data.readdataline(state.record, controlvalues[kRecords], end);
        // Halves to the even neighbour; never beyond the 77 marks of the line.
        const long u = std::min(77L, static_cast<long>(std::nearbyint(77.0 * controlvalues[kRecords] / total)));
        // mark is the next mark due: with 100 of 200 records read, 38.5 rounds to 38, and if 37
        // was due, two marks are drawn and 39 is due next.
        if (u >= mark) logprogress(host, std::string(static_cast<std::size_t>(u - mark + 1), '='));
        mark = std::max(mark, u + 1);
    }
    data.close();
    logline(host, "<");
    // The empty rating writes the line still pending; the early returns above skip this and leave
    // it unwritten.
    mergedataline(controlvalues[kFacets], state.current, std::string(), 1, state.pending, out);
    return {};
}

}  // namespace kelvor::kelform
