// The ten $-commands of the expression language: record fields by column, by
// separator and by tab, the record and line-group counters, and conversions
// between character and numeric values.
#include <algorithm>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/exprcontext.h"
#include "tools/kelform/fields.h"

namespace kelvor::kelform::detail {

namespace {

std::string quoted(const std::string& value) { return ischaracter(value) ? value : charactervalue(value); }

// The n-th field of the record (n of 1 or less: the first), as a character
// value. With a blank as separator, runs of blanks count as one; with any
// other, a field that begins with a double quote runs to its closing quote
// and "" inside it stands for one quote, as spreadsheets write CSV files.
std::string recordfield(const std::string& record, char separator, int n) {
    if (separator == ' ') {
        // Runs of blanks count as one, so leading blanks give an empty first field.
        std::string copy;
        for (char c : record)
            if (!(c == ' ' && !copy.empty() && copy.back() == ' ')) copy += c;
        std::size_t start = 0;
        for (int k = 1; k < n && start <= copy.size(); ++k) {
            const std::size_t next = copy.find(separator, start);
            start = next == std::string::npos ? copy.size() + 1 : next + 1;
        }
        if (start >= copy.size()) return "\"\"";
        const std::size_t end = std::min(copy.find(separator, start), copy.size());
        return charactervalue(trimblanks(copy.substr(start, end - start)));
    }
    std::size_t at = 0;
    std::string field;
    for (int k = 1; at <= record.size(); ++k) {
        field.clear();
        std::size_t first = at;
        while (first < record.size() && record[first] == ' ') ++first;
        if (first < record.size() && record[first] == '"') {
            at = first + 1;
            while (at < record.size()) {
                if (record[at] == '"') {
                    if (at + 1 < record.size() && record[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += record[at++];
            }
        }
        // Up to the separator: the whole field, or what follows a closing quote.
        const std::size_t end = std::min(record.find(separator, at), record.size());
        field += record.substr(at, end - at);
        if (k >= n) return charactervalue(trimblanks(field));
        at = end + 1;
    }
    return "\"\"";
}

// $S: the record's columns from start to an end given by "E" or a width by "W".
Outcome columns(Context& context, Piece s, int offset, std::string_view t) {
    context.controlvalues[kRecordDepends] = -1;
    const std::string letters = asciiupper(std::string(s.shadow));
    const std::size_t e = letters.find('E');
    const std::size_t w = letters.find('W');
    if (e == std::string::npos && w == std::string::npos) return failure("Missing Width or End: ", t, offset + 1);
    if (e != std::string::npos && w != std::string::npos)
        return failure("Both Width and End: ", t, offset + static_cast<int>(std::max(e, w)) + 1);
    const std::size_t k = std::min(e, w);
    const int at = static_cast<int>(k) + 1;

    const Outcome first = solve(context, {s.text.substr(2, k - 2), s.shadow.substr(2, k - 2)}, offset + 2);
    if (!first.ok()) return first;
    const Outcome second = solve(context, {s.text.substr(k + 1), s.shadow.substr(k + 1)}, offset + at);
    if (!second.ok()) return second;
    const int start = roundedint16(first.value);
    const int end = k == e ? roundedint16(second.value) : start + roundedint16(second.value) - 1;
    if (start < 1) return failure("Start position" + numbertext(start) + " less than 1: ", t, offset + 3);
    if (end < start)
        return failure("End position" + numbertext(end) + " less than Start position" + numbertext(start) + ": ", t,
                       offset + at);
    const std::size_t from = static_cast<std::size_t>(start - 1);
    const std::size_t width = static_cast<std::size_t>(end - start + 1);
    // The record followed by `width` blanks: only the columns that exist there.
    const std::size_t padded = context.record.size() + width;
    std::string text = from < context.record.size() ? context.record.substr(from, width) : std::string();
    if (from < padded) text.resize(std::min(width, padded - from), ' ');
    return success(context, charactervalue(text));
}

}  // namespace

Outcome command(Context& context, Piece s, int offset, std::string_view t) {
    const std::size_t n = s.text.size();
    const char letter = n >= 2 ? asciiupper(s.text[1]) : '\0';
    const std::size_t skip = std::min<std::size_t>(2, n);
    const Piece argument{s.text.substr(skip), s.shadow.substr(skip)};

    switch (letter) {
        case 'L':
        case 'G': {
            if (n > 2)
                return failure("Unexpected characters after " + std::string(s.text.substr(0, 2)) + ": ", t, offset + 3);
            return success(context, std::to_string(context.controlvalues[letter == 'L' ? kRecords : kLineGroups]));
        }
        case 'S': return columns(context, s, offset, t);
        case 'Q':
        case 'A':
        case 'U':
        case 'N':
        case 'I':
        case 'C':
        case 'T': break;
        default:
            return failure("Unknown $ expression-command, must be one of $A,$C,$G,$I,$L,$N,$Q,$S,$T,$U: ", t,
                           offset + 2);
    }

    Outcome arg = solve(context, argument, offset + 2);
    if (!arg.ok()) return arg;
    std::string& value = arg.value;
    switch (letter) {
        case 'Q': return success(context, quoted(value));
        case 'A': return success(context, quoted(asciiupper(value)));
        case 'U': return success(context, ischaracter(value) ? charactertext(value) : value);
        case 'C':
        case 'T': {
            const char separator = letter == 'T' ? '\t' : static_cast<char>(context.controlvalues[kSeparator]);
            return success(context, recordfield(context.record, separator, roundedint16(value)));
        }
        default: break;  // $N and $I
    }
    if (ischaracter(value)) {
        Outcome inner = solvetext(context, charactertext(value), 0);
        if (!inner.ok()) {
            inner.column = offset + 3;
            return inner;
        }
        value = std::move(inner.value);
    }
    if (letter == 'I') return success(context, std::to_string(roundedint32(value)));
    return success(context, std::move(value));
}

}  // namespace kelvor::kelform::detail
