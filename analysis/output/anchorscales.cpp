// The rating-scale blocks of the anchor file.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/speclines.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// Reads one cell of a table whose rows may differ in length. A row that does not exist gives
// `none`, and cell gets the same fallback for the column.
template <typename T>
T at2(const std::vector<std::vector<T>>& v, std::int64_t i, std::int64_t j, T none = T()) {
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) return none;
    return cell(v[static_cast<std::size_t>(i)], j, none);
}

// A category entry of a Rating scale= definition.
struct CategoryEntry {
    std::string label, value, flag, fourth;
    bool empty() const { return label.empty() && value.empty() && flag.empty() && fourth.empty(); }
};

// The entries of a definition's category list in stored order, the first
// for category code -1; at most `limit` of them.
std::vector<CategoryEntry> categoryentries(const std::string& list, std::size_t limit) {
    std::vector<CategoryEntry> entries;
    // Positions count from 1, and categoryfields moves `position` on past the entry it reads,
    // which brings the loop to its end. With a highest data code of 3 the callers pass a limit of
    // 5, enough for codes -1 to 3; further entries are left unread.
    std::int32_t position = 1;
    while (static_cast<std::size_t>(position) <= list.size() && entries.size() < limit) {
        CategoryEntry c;
        categoryfields(position, list, c.label, c.value, c.flag, c.fourth);
        entries.push_back(c);
    }
    return entries;
}

// The lines of the blocks, each without its trailing blanks and commas.
class ScaleLines {
public:
    ScaleLines(const ModelArrays& r, const Settings& s, const std::string& scaleprefix, const std::string& flag)
        : r_(r), s_(s), scaleprefix_(scaleprefix), flag_(flag) {}

    // Callers write the full set of commas and leave the trimming to this step: "2=high,0.5,," is
    // stored as "2=high,0.5".
    void line(const std::string& text) { lines.push_back(withouttrailingcommas(text)); }

    // The block of the scale at output position i. Marks the definition it
    // comes from.
    void scaleblock(std::int32_t i, std::vector<bool>& marked) {
        const ModelArrays& r = r_;
        // Position i is also the number in the scale's name. anchormodellines takes its numbers
        // from the same scaleorderlist, so a model line naming RS2 finds the block headed RS2; the
        // two must keep the same numbering.
        const std::int32_t s = cell(r.scaleorderlist, i, std::int32_t{-1});
        const std::int32_t m = cell(r.scalemodel, s, std::int32_t{-1});
        const ScaleKind type = cell(r.modeltype, m);
        const std::int32_t d = cell(r.modeldefinition, m, std::int32_t{-1});
        const bool defined = d >= 0 && static_cast<std::size_t>(d) < r.ratingscales.size();

        std::string header = "Rating (or partial credit) scale = " + scaleprefix_ + std::to_string(i);
        if (defined) {
            const auto& def = r.ratingscales[static_cast<std::size_t>(d)];
            header += "," + def[kScaleCode] + "," + def[kScaleOptions] + " ; " + def[kScaleName];
            // The mark keeps anchorscalelines from writing this definition again under its own
            // name, unless a "#" statement needs it.
            marked[static_cast<std::size_t>(d)] = true;
        } else {
            const std::int32_t f = r.scalefield;
            const std::string scale = f >= 0 && static_cast<std::size_t>(f) < r.modelfields.size()
                                          ? cell(r.modelfields[static_cast<std::size_t>(f)], m)
                                          : "";
            header += "," + scale + ",G,O";
        }
        line(header);

        // Labels and fourth fields of the codes -1..maxdatacode (entry 0 is code -1).
        const std::int32_t codes = r.maxdatacode + 2;
        std::vector<CategoryEntry> entries;
        if (defined)
            entries = categoryentries(r.ratingscales[static_cast<std::size_t>(d)][kScaleCategories],
                                      static_cast<std::size_t>(codes > 0 ? codes : 0));
        auto entry = [&entries](std::int32_t code) { return cell(entries, static_cast<std::int64_t>(code) + 1); };
        auto named = [&entry](std::int32_t code) {
            const CategoryEntry c = entry(code);
            return !c.label.empty() || !c.fourth.empty();
        };

        // The codes listed run from the lowest to the highest code that has a
        // label, a fourth field or data.
        std::int32_t low = 0, high = 0;
        // The scan runs downward, so the first hit fixes high and the last one leaves low. With
        // data in codes 1 and 4 only, the range is 1 to 4 and includes 2 and 3; with no hit both
        // stay 0.
        bool first = true;
        for (std::int32_t k = r.maxdatacode; k >= 0; --k) {
            if (named(k) || at2(r.catdatacount, s, k) > 0) {
                if (first) high = k;
                low = k;
                first = false;
            }
        }

        // Code -1 lies outside the scanned range, so it is written here, with its value and flag
        // fields blank.
        if (named(-1)) line(" -1= " + entry(-1).label + ",,," + entry(-1).fourth);
        if (type != ScaleKind::ratingscale)
            countblock(s, low, high, entry);
        else
            ratingblock(s, low, high, entry);
    }

    std::vector<std::string> lines;

private:
    // The block of a scale that is not a rating scale. Its one parameter, scaleparam 0 or else 1,
    // becomes the value of code 0 and is written without the userdifference conversion that
    // ratingblock applies. Other codes carry no value and are listed only for their label or
    // fourth field.
    template <typename Entry>
    void countblock(std::int32_t s, std::int32_t low, std::int32_t high, Entry entry) {
        const ModelArrays& r = r_;
        const CategoryEntry zero = entry(0);
        line("0=" + zero.label + "," + plainnumber(at2(r.scaleparam, s, 0, 1.0f)) + "," + flag_ + "," + zero.fourth);
        for (std::int32_t k = low; k <= high; ++k) {
            if (k == 0) continue;
            const CategoryEntry c = entry(k);
            if (!c.label.empty() || !c.fourth.empty()) line(numbertext(k) + "=" + c.label + ",,," + c.fourth);
        }
        line("*");
    }

    // The block of a rating scale: catmap turns each data code into a category, whose threshold
    // becomes the code's value. Category 0 keeps the value 0, since the first threshold lies
    // between categories 0 and 1.
    template <typename Entry>
    void ratingblock(std::int32_t s, std::int32_t low, std::int32_t high, Entry entry) {
        const ModelArrays& r = r_;
        std::string thresholds;
        bool unobservedbefore = false;
        for (std::int32_t k = low; k <= high; ++k) {
            const std::int16_t c = k <= r.maxcategory ? at2(r.catmap, s, k, std::int16_t{-1}) : std::int16_t{-1};
            const CategoryEntry e = entry(k);
            // An unmapped code gets no value. Leaving here without touching unobservedbefore lets
            // a run of unobserved categories continue across it.
            if (c < 0) {
                if (!e.label.empty() || !e.fourth.empty()) line(numbertext(k) + "=" + e.label + ",,," + e.fourth);
                continue;
            }
            float value = 0;
            if (c > 0) {
                // A kept unobserved category stands 40 logits above the one
                // before it, and the next observed one 40 below its threshold.
                if (at2(r.catstatus, s, c) == -3) {
                    // Only the first of adjoining unobserved categories gets the 40. With
                    // categories 1 and 2 unobserved and a threshold of 1.2 for category 3, the
                    // values are 40, 0 and -38.8; their sum is still 1.2, so the categories above
                    // keep their cumulative thresholds.
                    value = unobservedbefore ? 0.0f : 40.0f;
                    unobservedbefore = true;
                } else {
                    value = at2(r.scaleparam, s, c);
                    if (unobservedbefore) value -= 40.0f;
                    unobservedbefore = false;
                }
            }
            // Conversion follows the 40-logit shifts, so these are converted together with the
            // thresholds.
            const std::string number = plainnumber(userdifference(s_, value));
            line(numbertext(k) + "=" + e.label + "," + number + "," + flag_ + "," + e.fourth);
            thresholds += (thresholds.empty() ? "" : ", ") + number;
        }
        // A text of just "0" means that a single value was listed and it is zero, which leaves no
        // threshold to summarize.
        if (thresholds != "0") line(" ; Rasch-Andrich Thresholds =" + thresholds);
        line("*");
    }

    // These are references, so the arguments of the constructor must outlive the object.
    const ModelArrays& r_;
    const Settings& s_;
    const std::string& scaleprefix_;
    const std::string& flag_;
};

bool hashterms(const ModelArrays& r, std::int32_t m) {
    for (std::int32_t p = 1; p <= r.activepositions; ++p) {
        if (static_cast<std::size_t>(p) >= r.modelfields.size()) break;
        if (cell(r.modelfields[static_cast<std::size_t>(p)], m).find('#') != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> anchorscalelines(const ModelArrays& r, const ModelTables& models, const Settings& s,
                                          const std::string& scaleprefix, const std::string& flag) {
    // nratingscales is the highest index rather than a count: 2 means three definitions and -1
    // means none.
    const std::size_t definitions =
        std::min(r.ratingscales.size(), static_cast<std::size_t>(r.nratingscales + 1 > 0 ? r.nratingscales + 1 : 0));
    // Sized to the whole vector, because scaleblock checks its index against that size and not
    // against `definitions`.
    std::vector<bool> marked(r.ratingscales.size(), false);

    ScaleLines out(r, s, scaleprefix, flag);
    for (std::int32_t i = 1; i <= models.scaleinuse; ++i) out.scaleblock(i, marked);

    // Definitions no scale of this file stands for, and those a "#"
    // statement still names, as they were given.
    std::vector<bool> named(definitions, false);
    // anchormodellines repeats a "#" statement with its definition's own name, so that definition
    // must appear under this name even when a numbered block was made from it.
    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        const std::int32_t d = cell(r.modeldefinition, m, std::int32_t{-1});
        if (d >= 0 && static_cast<std::size_t>(d) < definitions && hashterms(r, m))
            named[static_cast<std::size_t>(d)] = true;
    }
    for (std::size_t d = 0; d < definitions; ++d) {
        // This test relies on the marks, so the numbered blocks have to be built first.
        if (marked[d] && !named[d]) continue;
        const auto& def = r.ratingscales[d];
        out.line("Rating (or partial credit) scale = " + def[kScaleName] + "," + def[kScaleCode] + "," +
                 def[kScaleOptions]);
        const std::int32_t codes = r.maxdatacode + 2;
        const auto entries = categoryentries(def[kScaleCategories], static_cast<std::size_t>(codes > 0 ? codes : 0));
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const CategoryEntry& c = entries[j];
            if (c.empty()) continue;
            // Skipped empty entries still count in j, so the codes stay right: entry 3 is code 2
            // whether or not entry 2 was written.
            const std::int32_t k = static_cast<std::int32_t>(j) - 1;
            out.line(std::to_string(k) + "," + c.label + "," + c.value + "," + c.flag + "," + c.fourth);
        }
        out.line("*");
    }
    // A member of a local object is not moved implicitly on return; without std::move the lines
    // would be copied.
    return std::move(out.lines);
}

}  // namespace kelvor
