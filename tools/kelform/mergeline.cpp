/*
 * Gathers observations one at a time into a pending data line and writes it out once the next one
 * does not fit. An observation fits when it repeats the pending one, which adds to the replication
 * count, or when it differs in just one facet, which opens or extends an element range with one
 * rating slot per element. The pending line lives with the caller, who must finish with an empty
 * rating to get the last line written.
 */
#include "tools/kelform/mergeline.h"

#include <algorithm>

#include "tools/kelform/records.h"

namespace kelvor::kelform {

namespace {

// Checked before a fold, so one fold may still carry the text past it.
constexpr std::size_t kLongestPending = 200;
constexpr long long kWidestRange = 100;

void writepending(int facets, PendingLine& pending, std::ostream& out) {
    if (pending.text.empty()) return;
    std::string line;
    if (pending.replication > 1) line = "R" + std::to_string(pending.replication) + ",";
    for (int f = 1; f <= facets; ++f) {
        line += std::to_string(pending.elements[f]);
        // A fold that failed just after naming a range facet leaves rangehigh at the element
        // itself, so no range is written.
        if (f == pending.rangefacet && pending.rangehigh > pending.elements[f])
            line += "-" + std::to_string(pending.rangehigh);
        line += ",";
    }
    line += pending.text;
    bool models = false;  // not used for data lines
    writeoutline(out, line, models);
    ++pending.lineswritten;
    pending.replication = 0;
}

// Folds the observation into the pending line; false when it cannot be.
bool fold(int facets, const FacetArray& current, const std::string& rating, std::int32_t replication,
          PendingLine& pending) {
    for (int f = 1; f <= facets; ++f) {
        if (current[f] != pending.elements[f]) {
            if (pending.rangefacet == 0) {
                pending.rangefacet = f;
                pending.rangehigh = pending.elements[f];
            } else if (f != pending.rangefacet) {
                return false;
            }
        } else if (f == pending.rangefacet) {
            return false;  // repeats the low end of the range
        }
    }
    if (pending.rangefacet == 0) {
        if (rating != pending.text) return false;
        pending.replication += replication;
        return true;
    }
    // One replication count serves the entire range, so its observations must agree in it.
    if (replication != pending.replication) return false;

    const int f = pending.rangefacet;
    // 64-bit differences: element numbers may lie anywhere in 32 bits.
    const long long a = current[f], low = pending.elements[f], high = pending.rangehigh;
    if (a < low && high - a < kWidestRange) {
        // Elements skipped get empty slots: with low 3 and text "4,5", element 1 rated 2 gives
        // "2,,4,5".
        pending.text = rating + std::string(static_cast<std::size_t>(low - a), ',') + pending.text;
        pending.elements[f] = current[f];
        return true;
    }
    if (a > high && a - low < kWidestRange) {
        pending.text += std::string(static_cast<std::size_t>(a - high), ',') + rating;
        pending.rangehigh = current[f];
        return true;
    }
    if (a > low && a < high) {
        // The (a - low)-th comma ends the slot before element a.
        std::size_t comma = std::string::npos;
        for (long long k = 0, from = 0; k < a - low; ++k) {
            comma = pending.text.find(',', static_cast<std::size_t>(from));
            if (comma == std::string::npos) return false;
            from = static_cast<long long>(comma) + 1;
        }
        // Only an empty slot takes a rating: "4,,,5" from element 1 takes 3 for element 2 and
        // becomes "4,3,,5". A filled slot makes the fold fail, which starts a new line.
        if (comma + 1 < pending.text.size() && pending.text[comma + 1] == ',') {
            pending.text.insert(comma + 1, rating);
            return true;
        }
    }
    return false;
}

}  // namespace

void mergedataline(int facets, const FacetArray& current, const std::string& rating, std::int32_t replication,
                   PendingLine& pending, std::ostream& out) {
    facets = std::clamp(facets, 0, kMaxFacet);
    if (pending.text.size() <= kLongestPending && !rating.empty()) {
        if (pending.text.empty()) {
            // Nothing pending: the observation starts the line.
        } else if (fold(facets, current, rating, replication, pending)) {
            return;
        }
    }
    writepending(facets, pending, out);
    if (rating.empty()) {
        pending.text.clear();  // the final flush leaves nothing pending
        return;
    }
    for (int f = facets; f >= 1; --f) pending.elements[f] = current[f];
    pending.text = rating;
    pending.rangefacet = 0;
    pending.replication = replication;
}

}  // namespace kelvor::kelform
