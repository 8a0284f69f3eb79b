/*
 * Turns the label table and header lines into the text of the specification file. writespecfile
 * calls sortlabels just before the labels section, then walks the resulting order once. Numbers
 * given out on that walk are stored back in the table, so the call changes the run state as well
 * as writing.
 */
#include "tools/kelform/specout.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "common/textutil.h"
#include "tools/kelform/records.h"

namespace kelvor::kelform {

namespace {

// True when entry a (index) belongs after entry b.
bool after(const LabelTable& table, std::size_t a, std::size_t b) {
    if (table.entryfacet[a] != table.entryfacet[b]) return table.entryfacet[a] > table.entryfacet[b];
    const std::int32_t ea = table.entryelement[a], eb = table.entryelement[b];
    if (ea != eb) {
        // Number 0 stands for an unnumbered element. Placing it last in its facet means the
        // highest number is known by the time writespecfile has to number it.
        if (ea == 0) return true;
        if (eb == 0) return false;
        return ea > eb;
    }
    return table.label(table.entryslot[a]) > table.label(table.entryslot[b]);
}

}  // namespace

void sortlabels(LabelTable& table) {
    const std::size_t n = table.entries();
    table.writeorder.resize(n);
    // The order list holds entry numbers from 1, so its readers subtract 1 to get an index.
    for (std::size_t k = 0; k < n; ++k) table.writeorder[k] = static_cast<std::int32_t>(k) + 1;
    if (n < 2) return;
    // The first gap is the largest (3^power - 1) / 2 below n: 10 entries give power 2 and gap 4,
    // 14 entries give power 3 and gap 13. Dividing by 3 then leads 13, 4, 1 and 0, which ends the
    // loop.
    const int power = static_cast<int>(std::floor(std::log(2.0 * static_cast<double>(n) + 0.1) / std::log(3.0)));
    std::size_t h = static_cast<std::size_t>(std::floor(std::pow(3.0, power) / 2));
    auto entry = [&](std::size_t k) { return static_cast<std::size_t>(table.writeorder[k]) - 1; };
    while (h > 0) {
        for (std::size_t i = h; i < n; ++i)
            for (std::size_t j = i; j >= h && after(table, entry(j - h), entry(j)); j -= h)
                std::swap(table.writeorder[j], table.writeorder[j - h]);
        h /= 3;
    }
}

void writespecfile(std::ostream& out, RunState& state) {
    bool& models = state.models;
    for (const std::string& line : state.keys.headers)
        if (!rtrimblanks(line).empty()) writeoutline(out, line, models);
    if (!models) {
        std::string facets;
        for (int f = 0; f < state.controlvalues[kFacets]; ++f) facets += "?,";
        bool ignored = false;  // the model block itself does not count as a header line
        writeoutline(out, "Models =", ignored);
        writeoutline(out, facets + "R ; Edit this before running Kelvor", ignored);
        writeoutline(out, "*", ignored);
        writeoutline(out, "Positive = 1 ; Edit this", ignored);
        writeoutline(out, "Noncenter = 1 ; Edit this", ignored);
        writeoutline(out, "Arrange = mN", ignored);
    }

    LabelTable& table = state.labels;
    sortlabels(table);
    bool ignored = false;
    writeoutline(out, "Labels =", ignored);
    std::int32_t previous = 0, highest = 0;
    for (const std::int32_t number : table.writeorder) {
        const std::size_t j = static_cast<std::size_t>(number) - 1;
        const std::int32_t f = table.entryfacet[j];
        if (f <= 0) continue;
        if (f != previous) {
            highest = 0;
            // Facets skipped between two used ones still get a heading: going from facet 1 to 3
            // writes "*", facet 2, "*", facet 3.
            for (std::int32_t g = previous + 1; g <= f; ++g) {
                if (g != 1) writeoutline(out, "*", ignored);
                writeoutline(out, std::to_string(g) + "," + state.keys.facetnames[static_cast<std::size_t>(g)],
                             ignored);
            }
            previous = f;
        }
        std::int32_t& element = table.entryelement[j];
        if (element != 0) {
            highest = std::max(highest, element);
        } else {
            // After numbers 2 and 5, two unnumbered elements become 6 and 7. The limit test
            // prevents signed overflow.
            if (highest < INT32_MAX) ++highest;
            element = highest;
        }
        const std::string number_text = std::to_string(element);
        const std::string label = table.label(table.entryslot[j]);
        // A label equal to its number is left out, so element 7 labelled 7 starts as "7=".
        writeoutline(
            out, number_text + "=" + (label == number_text ? std::string() : label) + table.extra(table.entryslot[j]),
            ignored);
    }
    writeoutline(out, "*", ignored);
}

}  // namespace kelvor::kelform
