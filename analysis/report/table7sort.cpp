/*
 * Orders elements for a listing by turning the sort criteria of each into one fixed-width text, so
 * that a single character comparison settles the criteria in turn. The walk over the element range
 * skips unlisted elements, appends a piece for each known letter of the arrangement code, closes
 * with the element index and stores the key in the shared table state. Reversed orders come from
 * the pieces themselves, negated or complemented. The sort runs only when a key arrives below its
 * predecessor.
 */
#include "analysis/report/table7sort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/shellsorts.h"
#include "analysis/report/sortkeys.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// 8 hex digits, most significant first.
std::string bighex(FailureSink& failures, std::int32_t value) { return swaphexbytes32(failures, int32tohex(value)); }

// Of two fit values the one larger in size; the outfit on a tie unless the
// infit is greater.
float largerfit(float infit, float outfit) {
    if (std::fabs(infit) > std::fabs(outfit)) return infit;
    if (std::fabs(infit) < std::fabs(outfit)) return outfit;
    return infit > outfit ? infit : outfit;
}

// A mean-square below 1 as -1/x, so that misfit in both directions grows
// away from 0.
float spreadmeansquare(float x) {
    if (x >= 1) return x;
    // An x of 0.5 gives -2, as far from 0 as a mean-square of 2. The floor keeps a zero from
    // dividing by zero and a negative x from turning positive.
    return -1.0f / (x < 1e-9f ? 1e-9f : x);
}

}  // namespace

// The sign of the status is ignored. Statuses 1 and 5 share the middle class and so mix by
// measure; 2 and 3 trade places with the direction, while 4 and then the rest stay last either
// way.
char statusclass(std::int32_t status, bool descending) {
    switch (std::abs(status)) {
        case 1:
        case 5: return '2';
        case 2: return descending ? '3' : '1';
        case 3: return descending ? '1' : '3';
        case 4: return '4';
        default: return '5';
    }
}

void arrangesort(const ModelArrays& m, const Settings& settings, const RunControl& run, TableState& tables,
                 FailureSink& failures, std::int32_t first, std::int32_t last, std::int32_t group, std::int32_t& count,
                 std::int32_t& keylength, const std::string& code) {
    try {
        std::vector<std::string>& keys = tables.sortkeys;
        keylength = 0;
        bool inorder = true;
        const bool labels = asciiupper(code).find('A') != std::string::npos;
        const auto labelwidth = static_cast<std::size_t>(std::max(tables.labelwidthmax, 0));
        const std::string blanks(9, ' ');

        for (std::int32_t e = first; e <= last; ++e) {
            const std::int32_t status = cell(m.elemstatus, e);
            if (status == 0) continue;
            const ElementStats st = cell(m.elemstats, e);
            if (settings.omitunobserved == YesNo::yes && st.tcount == 0) continue;
            if (group != 0 && std::abs(cell(m.elemgroup, e)) != group) continue;

            std::string padded;
            if (labels) {
                padded = cell(m.elemlabel, e);
                // Cuts or pads to one width, since keys of unequal length end the run below.
                padded.resize(labelwidth, ' ');
            }
            const float measure = cell(m.elemmeasure, e);
            const bool measured = std::abs(status) == 1;
            const float fit = largerfit(spreadmeansquare(st.infit), spreadmeansquare(st.outfit));
            const float zfit = largerfit(static_cast<float>(st.infitz), st.outfitz);
            const std::int32_t number = elementnumber(m, e);

            std::string key;
            for (char c : code) {
                switch (c) {
                    case 'N': key += bighex(failures, number); break;
                    case 'n':
                        // Negated as unsigned, which cannot overflow: 1 becomes the highest bit
                        // pattern and 2 the one below it, so larger numbers sort first.
                        key += bighex(failures, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(number)));
                        break;
                    case 'A': key += padded; break;
                    case 'a':
                        // Complemented bytes reverse the order: A (65) becomes 190 and B 189, so B
                        // comes first.
                        for (char l : padded) key += static_cast<char>(255 - static_cast<unsigned char>(l));
                        break;
                    case 'M': key += statusclass(status, false) + sortkey(measure); break;
                    case 'm': key += statusclass(status, true) + sortkey(-measure); break;
                    // The leading digit puts unmeasured elements last in both directions; the
                    // blanks must match the length of the sortkey text.
                    case 'F': key += measured ? "1" + sortkey(fit) : "2" + blanks; break;
                    case 'f': key += measured ? "1" + sortkey(-fit) : "2" + blanks; break;
                    case 'Z':
                    case 'T': key += measured ? "1" + sortkey(zfit) : "2" + blanks; break;
                    case 'z':
                    case 't': key += measured ? "1" + sortkey(-zfit) : "2" + blanks; break;
                    case 'P': key += sortkey(st.ptcorr); break;
                    case 'p': key += sortkey(-st.ptcorr); break;
                    default: break;
                }
            }
            // Makes each key distinct and settles ties by element index.
            key += bighex(failures, e);

            if (keylength == 0) {
                keylength = static_cast<std::int32_t>(key.size());
                if (count == 0) keys.assign(1001, std::string());
            } else if (static_cast<std::int32_t>(key.size()) != keylength) {
                failures.failure(4, "Sort length error: B", ". Contact ");
                return;
            } else if (count >= 1 && static_cast<std::size_t>(count) < keys.size()) {
                // The last two characters can be left out because e rises: keys equal up to there
                // are already in order.
                const std::size_t n = key.size() >= 2 ? key.size() - 2 : 0;
                if (key.compare(0, n, keys[count], 0, n) < 0) inorder = false;
            }
            ++count;
            // Entries start at 1, so index count must exist before the write.
            if (static_cast<std::size_t>(count) >= keys.size()) keys.resize(keys.size() + 1000);
            keys[count] = key;
        }
        if (!inorder) textsort(run, failures, keys, count);
    } catch (const std::exception& ex) {
        failures.internalerror(internalerrortext("arrangesort", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
