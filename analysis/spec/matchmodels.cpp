/*
 * Finds the scale definition each model statement names, ignoring case, and fills in the
 * statement's code, keep flag, type, top category and weight. The definitions stay where they are:
 * their upper-cased names are sorted through an index list, which is then searched by halving for
 * each statement. The search is right only for names compared in the same upper case and order as
 * the sort. A name no definition has is read as a scale code itself. An error stops at its
 * statement, leaving the later ones unfilled.
 */
#include "analysis/spec/matchmodels.h"

#include <algorithm>

#include "analysis/core/errorreporter.h"
#include "analysis/core/messagesink.h"
#include "analysis/core/progresscontrol.h"
#include "analysis/core/shellsorts.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/state/arrays.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Binary searches take the middle rounded to the nearest whole number,
// halves to the even neighbour.
std::int32_t middle(std::int32_t lo, std::int32_t hi) {
    // For 1 and 2 the middle 1.5 becomes 2, and for 2 and 3 the middle 2.5 becomes 2. Among equal
    // names this rounding decides which definition is found. Adding as doubles keeps the sum from
    // overflowing.
    return static_cast<std::int32_t>(roundhalfeven((static_cast<double>(lo) + hi) / 2.0));
}

}  // namespace

// Only a capital K counts, since both texts are searched as they are written.
bool keepsunobserved(const std::string& options, const std::string& code) {
    return options.find('K') != std::string::npos || code.find('K') != std::string::npos;
}

std::vector<std::int32_t> scalenameorder(const std::vector<std::string>& names) {
    const auto n = static_cast<std::int32_t>(names.size());
    std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i)] = i - 1;
    auto name = [&](std::int32_t i) -> const std::string& {
        return names[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    };
    // Starting from a gap of 13, for example, the passes use 13, 4 and 1, and the next division
    // gives 0 and ends the loop. The pass with gap 1 is the one that completes the order. Only the
    // indexes are swapped.
    for (std::int32_t gap = shellgap(n); gap >= 1; gap /= 3)
        for (std::int32_t i = gap + 1; i <= n; ++i)
            for (std::int32_t j = i; j > gap && name(j - gap) > name(j); j -= gap)
                std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(j - gap)]);
    return order;
}

std::int32_t findscalename(const std::vector<std::string>& names, const std::vector<std::int32_t>& order,
                           const std::string& name) {
    // Position 0 of the order is unused, so the search starts at 1. With no names the upper bound
    // is 0 and the answer is -1 at once. A hit returns the definition's own index, not its sorted
    // position.
    std::int32_t lo = 1, hi = static_cast<std::int32_t>(order.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = middle(lo, hi);
        const std::int32_t d = order[static_cast<std::size_t>(mid)];
        const std::string& here = names[static_cast<std::size_t>(d)];
        if (here > name) {
            hi = mid - 1;
        } else if (here < name) {
            lo = mid + 1;
        } else {
            return d;
        }
    }
    return -1;
}

std::int16_t matchmodels(ModelArrays& r, std::string& specline, MessageSink& lines, ProgressControl& control,
                         std::int32_t* statement) {
    control.start();

    // Definitions are numbered 0 to `nratingscales`, hence the added 1. The count is held to the
    // size of the table, and a negative one becomes 0.
    const std::size_t definitions =
        std::min(r.ratingscales.size(), static_cast<std::size_t>(std::max(r.nratingscales + 1, 0)));
    std::vector<std::string> names(definitions);
    for (std::size_t d = 0; d < definitions; ++d) names[d] = asciiupper(r.ratingscales[d][kScaleName]);
    const std::vector<std::int32_t> order = scalenameorder(names);
    control.poll();
    control.tick(0);

    // Equal names are neighbours once sorted, so comparing each with the next finds them; three
    // alike give two warnings.
    for (std::size_t i = 1; i < definitions; ++i)
        if (names[static_cast<std::size_t>(order[i])] == names[static_cast<std::size_t>(order[i + 1])]) {
            lines.warn("Warning (12)! Duplicate ratingscale= :" +
                       r.ratingscales[static_cast<std::size_t>(order[i])][kScaleName]);
        }

    const auto scale = static_cast<std::size_t>(r.scalefield);
    const auto weightfield = static_cast<std::size_t>(r.weightfield);
    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        control.poll();
        control.tick(0);
        const auto mi = static_cast<std::size_t>(m);
        std::string& codefield = r.modelfields[0][mi];
        const std::string& scalename = r.modelfields[scale][mi];
        codefield = scalename;
        r.modeldefinition[mi] = -1;
        const std::int32_t h = definitions > 0 ? findscalename(names, order, asciiupper(codefield)) : -1;
        std::string code = scalename;
        std::string options;
        r.modeldefinition[mi] = h;
        if (h >= 0) {
            const auto& definition = r.ratingscales[static_cast<std::size_t>(h)];
            if (asciiupper(definition[kScaleName]) != asciiupper(scalename)) {
                // The return value is 0 here as well, so a caller learns of this failure from the
                // internal error and not from the result.
                lines.internalerror(internalerrortext("matchmodels", m + 1, 5, "Scale name mismatch: " + scalename));
                return 0;
            }
            code = definition[kScaleCode];
            codefield = code;
            options = definition[kScaleOptions];
        }
        // The flag is -1 for yes and 0 for no.
        r.modelkeep[mi] = keepsunobserved(options, code) ? -1 : 0;
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t top = 0;
        const int error = scaletypecode(code, type, top, 9, 255);
        if (error != 0) {
            specline = code;
            if (statement != nullptr) *statement = m;
            return static_cast<std::int16_t>(error);
        }
        // The maximum is not reset here, so a larger value from before the call stays.
        r.maxdatacode = std::max(r.maxdatacode, top);
        std::string& weight = r.modelfields[weightfield][mi];
        r.modelweight[mi] = static_cast<float>(leadingnumber(weight));
        // A typed "0" is a number and keeps weight 0. Text such as "abc" also reads as 0 but
        // becomes 1, and the field is rewritten so that text and value agree.
        if (r.modelweight[mi] == 0.0f && !isnumbertext(weight)) {
            r.modelweight[mi] = 1.0f;
            weight = "1";
        }
        r.modeltype[mi] = type;
    }
    control.end();
    return 0;
}

}  // namespace kelvor
