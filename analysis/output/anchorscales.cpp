// The rating-scale blocks of the anchor file.
#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/speclines.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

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
    std::int32_t position = 1;
    while (static_cast<std::size_t>(position) <= list.size() && entries.size() < limit) {
        CategoryEntry c;
        categoryfields(position, list, c.label, c.value, c.flag, c.fourth);
        entries.push_back(c);
    }
    return entries;
}

class ScaleWriter {
public:
    ScaleWriter(Analysis& a, const std::string& flag) : a_(a), flag_(flag) {}

    bool line(const std::string& text) {
        specfileline(a_, kAnchorFile, withouttrailingcommas(text));
        return !stopping(a_);
    }

    // The block of the scale at output position i. Marks the definition it
    // comes from.
    bool scaleblock(std::int32_t i, std::vector<bool>& marked) {
        const ModelArrays& r = a_.arrays;
        const std::int32_t s = cell(r.scaleorderlist, i, std::int32_t{-1});
        const std::int32_t m = cell(r.scalemodel, s, std::int32_t{-1});
        const std::int16_t type = cell(r.modeltype, m);
        const std::int32_t d = cell(r.modeldefinition, m, std::int32_t{-1});
        const bool defined = d >= 0 && static_cast<std::size_t>(d) < r.ratingscales.size();

        std::string header = "Rating (or partial credit) scale = " + a_.specout.scalenameprefix + std::to_string(i);
        if (defined) {
            const auto& def = r.ratingscales[static_cast<std::size_t>(d)];
            header += "," + def[kScaleCode] + "," + def[kScaleOptions] + " ; " + def[kScaleName];
            marked[static_cast<std::size_t>(d)] = true;
        } else {
            const std::int32_t f = r.scalefield;
            const std::string scale =
                f >= 0 && static_cast<std::size_t>(f) < r.modelfields.size() ? cell(r.modelfields[static_cast<std::size_t>(f)], m) : "";
            header += "," + scale + ",G,O";
        }
        if (!line(header)) return false;

        // Labels and fourth fields of the codes -1..maxdatacode (entry 0 is code -1).
        const std::int32_t codes = r.maxdatacode + 2;
        std::vector<CategoryEntry> entries;
        if (defined)
            entries = categoryentries(r.ratingscales[static_cast<std::size_t>(d)][kScaleCategories],
                                      static_cast<std::size_t>(codes > 0 ? codes : 0));
        auto entry = [&entries](std::int32_t code) {
            return cell(entries, static_cast<std::int64_t>(code) + 1);
        };
        auto named = [&entry](std::int32_t code) {
            const CategoryEntry c = entry(code);
            return !c.label.empty() || !c.fourth.empty();
        };

        // The codes listed run from the lowest to the highest code that has a
        // label, a fourth field or data.
        std::int32_t low = 0, high = 0;
        bool first = true;
        for (std::int32_t k = r.maxdatacode; k >= 0; --k) {
            if (named(k) || at2(r.catdatacount, s, k) > 0) {
                if (first) high = k;
                low = k;
                first = false;
            }
        }

        if (named(-1) && !line(" -1= " + entry(-1).label + ",,," + entry(-1).fourth)) return false;
        if (type != 0) return countblock(s, low, high, entry);
        return ratingblock(s, low, high, entry);
    }

private:
    template <typename Entry>
    bool countblock(std::int32_t s, std::int32_t low, std::int32_t high, Entry entry) {
        const ModelArrays& r = a_.arrays;
        const CategoryEntry zero = entry(0);
        if (!line("0=" + zero.label + "," + plainnumber(at2(r.scaleparam, s, 0, 1.0f)) + "," + flag_ + "," +
                  zero.fourth))
            return false;
        for (std::int32_t k = low; k <= high; ++k) {
            if (k == 0) continue;
            const CategoryEntry c = entry(k);
            if ((!c.label.empty() || !c.fourth.empty()) &&
                !line(numbertext(k) + "=" + c.label + ",,," + c.fourth))
                return false;
        }
        return line("*");
    }

    template <typename Entry>
    bool ratingblock(std::int32_t s, std::int32_t low, std::int32_t high, Entry entry) {
        const ModelArrays& r = a_.arrays;
        std::string thresholds;
        bool unobservedbefore = false;
        for (std::int32_t k = low; k <= high; ++k) {
            const std::int16_t c = k <= r.maxcategory ? at2(r.catmap, s, k, std::int16_t{-1}) : std::int16_t{-1};
            const CategoryEntry e = entry(k);
            if (c < 0) {
                if ((!e.label.empty() || !e.fourth.empty()) && !line(numbertext(k) + "=" + e.label + ",,," + e.fourth))
                    return false;
                continue;
            }
            float value = 0;
            if (c > 0) {
                // A kept unobserved category stands 40 logits above the one
                // before it, and the next observed one 40 below its threshold.
                if (at2(r.catstatus, s, c) == -3) {
                    value = unobservedbefore ? 0.0f : 40.0f;
                    unobservedbefore = true;
                } else {
                    value = at2(r.scaleparam, s, c);
                    if (unobservedbefore) value -= 40.0f;
                    unobservedbefore = false;
                }
            }
            const std::string number = plainnumber(userdifference(a_.settings, value));
            if (!line(numbertext(k) + "=" + e.label + "," + number + "," + flag_ + "," + e.fourth)) return false;
            thresholds += (thresholds.empty() ? "" : ", ") + number;
        }
        if (thresholds != "0" && !line(" ; Rasch-Andrich Thresholds =" + thresholds)) return false;
        return line("*");
    }

    Analysis& a_;
    std::string flag_;
};

bool hashterms(const ModelArrays& r, std::int32_t m) {
    for (std::int32_t p = 1; p <= r.activepositions; ++p) {
        if (static_cast<std::size_t>(p) >= r.modelfields.size()) break;
        if (cell(r.modelfields[static_cast<std::size_t>(p)], m).find('#') != std::string::npos) return true;
    }
    return false;
}

}  // namespace

void scalesout(Analysis& a, const std::string& flag) {
    try {
        const ModelArrays& r = a.arrays;
        const ModelTables& t = a.models;
        if (a.specout.scalenameprefix.empty()) newscalename(a.arrays, a.specout);
        const std::size_t definitions =
            std::min(r.ratingscales.size(), static_cast<std::size_t>(r.nratingscales + 1 > 0 ? r.nratingscales + 1 : 0));
        std::vector<bool> marked(r.ratingscales.size(), false);

        ScaleWriter out(a, flag);
        for (std::int32_t i = 1; i <= t.scaleinuse; ++i)
            if (!out.scaleblock(i, marked)) return;

        // Definitions no scale of this file stands for, and those a "#"
        // statement still names, as they were given.
        std::vector<bool> named(definitions, false);
        for (std::int32_t m = 0; m <= r.nmodels; ++m) {
            const std::int32_t d = cell(r.modeldefinition, m, std::int32_t{-1});
            if (d >= 0 && static_cast<std::size_t>(d) < definitions && hashterms(r, m))
                named[static_cast<std::size_t>(d)] = true;
        }
        for (std::size_t d = 0; d < definitions; ++d) {
            if (marked[d] && !named[d]) continue;
            const auto& def = r.ratingscales[d];
            if (!out.line("Rating (or partial credit) scale = " + def[kScaleName] + "," + def[kScaleCode] + "," +
                          def[kScaleOptions]))
                return;
            const std::int32_t codes = r.maxdatacode + 2;
            const auto entries =
                categoryentries(def[kScaleCategories], static_cast<std::size_t>(codes > 0 ? codes : 0));
            for (std::size_t j = 0; j < entries.size(); ++j) {
                const CategoryEntry& c = entries[j];
                if (c.empty()) continue;
                const std::int32_t k = static_cast<std::int32_t>(j) - 1;
                if (!out.line(std::to_string(k) + "," + c.label + "," + c.value + "," + c.flag + "," + c.fourth))
                    return;
            }
            if (!out.line("*")) return;
        }
    } catch (const std::exception& x) {
        internalerror(a, traptext("scalesout", 0, 0, x.what()));
    }
}

}  // namespace kelvor
