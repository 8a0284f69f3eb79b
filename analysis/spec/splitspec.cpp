/*
 * Turns every separator in a line into a comma, then cuts the line from left to right. A first
 * piece that begins with a letter goes to field 0; otherwise field 0 stays empty and the values
 * still start at 1. The fields are emptied for each line and grow as values are counted.
 */
#include "analysis/spec/splitspec.h"

#include "analysis/core/formutils.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Grows the field array so that index `count` exists.
void makeroom(std::int32_t count, std::vector<std::string>& fields, std::int32_t& bound) {
    if (count > bound) {
        // Ten spare entries keep a long line from resizing the array at every further value.
        bound = count + 10;
        fields.resize(static_cast<std::size_t>(bound) + 1);
    }
}

}  // namespace

void splitspec(std::string& line, std::int32_t& count, std::vector<std::string>& fields, std::int32_t& bound,
               char altseparator) {
    for (char& c : line)
        if (c == '=' || c == '\t' || c == altseparator) c = ',';
    line = trimblanks(line);
    fields.assign(static_cast<std::size_t>(bound) + 1, std::string());
    count = 0;
    if (line.empty()) return;

    std::size_t start = 0;
    const char first = asciiupper(line[0]);
    if (first >= 'A' && first <= 'Z') {
        std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            fields[0] = line;
            return;
        }
        fields[0] = rtrimblanks(line.substr(0, comma));
        start = comma + 1;
    }
    for (;;) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string::npos || count >= kSplitValueLimit) break;
        ++count;
        makeroom(count, fields, bound);
        fields[static_cast<std::size_t>(count)] = trimblanks(line.substr(start, comma - start));
        start = comma + 1;
    }
    // The rest after the last comma is always a value, even when empty: "A=1," gives "1" and "",
    // so `count` is 2.
    ++count;
    makeroom(count, fields, bound);
    fields[static_cast<std::size_t>(count)] = trimblanks(stripquotes(trimblanks(line.substr(start))));
}

}  // namespace kelvor
