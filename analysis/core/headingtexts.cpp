/*
 * Builds the small texts that table headings need from stored lists and arrays. Nothing is kept
 * between calls: each function works from its arguments, and an index, label or field that is not
 * there gives 0 or an empty string. categoryfields is the one meant to be called repeatedly, its
 * caller handing back the position it returned.
 */
#include "analysis/core/headingtexts.h"

#include <algorithm>

#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "common/utf8text.h"

namespace kelvor {

std::int32_t elementnumber(const ModelArrays& arrays, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrays.elemnumber.size()) return 0;
    return arrays.elemnumber[index];
}

std::string grouplabel(const std::string& glabels, std::int32_t facet, std::int32_t group) {
    if (glabels.empty()) return {};
    // The codes on both sides of each number make the match exact: facet 1, group 2 cannot match
    // the entry for group 12.
    std::string entry = "\x01" + std::to_string(facet) + "\x02" + std::to_string(group) + "\x03";
    std::size_t place = glabels.find(entry);
    if (place == std::string::npos) return {};
    std::size_t open = glabels.find('\x03', place);
    std::size_t close = glabels.find('\x04', place);
    if (open == std::string::npos || close == std::string::npos || open >= close) return {};
    return " [" + glabels.substr(open + 1, close - open - 1) + "]";
}

void numheading(const Settings& settings, std::int32_t labelwidth, std::int32_t numberwidth,
                const std::string& facetname, std::string& cell, std::string& cellpadded, std::string& cellwide) {
    cell.clear();
    cellpadded.clear();
    cellwide.clear();
    if (labelwidth <= 0) return;
    const std::string& mode = settings.utf8encoded;
    std::size_t width = numberwidth > 0 ? static_cast<std::size_t>(numberwidth) : 0;
    // Padding before cutting gives exactly `width` columns: width 2 gives "Nu", width 5 gives
    // "Num" and two blanks. The separating blank comes on top.
    std::string num = (std::string("Num") + std::string(width, ' ')).substr(0, width) + " ";

    int namewidth = std::max<int>(labelwidth, static_cast<int>(facetname.size()));
    cellpadded = num + utf8pad(facetname, namewidth + 1, mode);
    cellwide = num + facetname + std::string(labelwidth + 1, ' ');
    cell = utf8pad(num + facetname, static_cast<int>(num.size()) + labelwidth, mode) + " ";
}

void categoryfields(std::int32_t& position, const std::string& list, std::string& first, std::string& second,
                    std::string& third, std::string& fourth) {
    std::size_t pos = position > 1 ? static_cast<std::size_t>(position - 1) : 0;
    auto nextfield = [&list, &pos]() {
        if (pos >= list.size()) return std::string();
        std::size_t comma = list.find(',', pos);
        std::size_t end = comma == std::string::npos ? list.size() : comma;
        std::string field = list.substr(pos, end - pos);
        pos = end + 1;
        return field;
    };
    // Each call moves `pos`, so the order of these statements decides which field goes where.
    first = nextfield();
    second = nextfield();
    third = asciiupper(nextfield().substr(0, 1));
    fourth = nextfield();
    // Held to one past the end: "1,2,abc,x" read from 1 gives "1", "2", "A", "x" and position 10,
    // from where another call returns empty fields and stays at 10.
    position = static_cast<std::int32_t>(std::min(pos, list.size()) + 1);
}

}  // namespace kelvor
