/*
 * Sets up the category tables of each scale and later renumbers them from what was observed.
 * scaleinit comes first: it copies the data counts, starts the map from data code to category as
 * the identity, and puts in the values of the scale's definition. categoryrecount then works on
 * those tables in place, closing gaps for rating scales and summing the observed statistic of the
 * discrimination for binomial and Poisson scales. The category status steers both steps: 0 is
 * free, -1 anchored, -2 a given value without an anchor, and -3 an unobserved category that was
 * kept.
 */
#include "analysis/run/scalerecount.h"

#include <cmath>
#include <string>

#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/state/arrays.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// One entry of a definition's category list.
struct CategoryEntry {
    std::string label, value, flag;
    double number = 0;
    // A value field that reads as 0 without holding a "0" gives no value.
    bool given() const { return number != 0.0 || value.find('0') != std::string::npos; }
};

// Reads the category list's entries -1, 0, 1, ... up to `last`, while the
// read position is inside the text; `take` gets each entry numbered 0 and up.
template <typename Take>
void readcategories(const std::string& list, int last, Take take) {
    // Entry -1 is read but not handed to take; reading it moves the position on to entry 0. The
    // position counts from 1, so a list of length 5 is read while it is at most 5.
    std::int32_t position = 1;
    for (int n = -1; n <= last && position <= static_cast<std::int32_t>(list.size()); ++n) {
        CategoryEntry entry;
        std::string fourth;
        categoryfields(position, list, entry.label, entry.value, entry.flag, fourth);
        entry.number = leadingnumber(entry.value);
        if (n >= 0) take(n, entry);
    }
}

// Gives the category list of the model's definition, or null when the model or its definition
// number is out of range. The pointer leads into m.ratingscales, so that table must not be resized
// while it is in use.
const std::string* categorylist(const ModelArrays& m, std::int32_t model) {
    const std::int32_t def = cell(m.modeldefinition, model);
    if (model < 0 || static_cast<std::size_t>(model) >= m.modeldefinition.size() || def < 0 ||
        static_cast<std::size_t>(def) >= m.ratingscales.size())
        return nullptr;
    return &m.ratingscales[static_cast<std::size_t>(def)][3];
}

// Every code is reset before the definition is read, so a scale without a definition ends with
// zero thresholds, all free. The same value goes into prevthreshold so that the first comparison
// of the two shows no change.
void ratingsetup(ModelArrays& m, std::int32_t s, std::int32_t model, float uscale) {
    for (int k = m.maxcategory; k >= 0; --k) {
        setcell(m.catobscount, s, k, cell(m.catdatacount, s, k));
        setcell(m.catmap, s, k, k);
        setcell(m.catstatus, s, k, 0);
        setcell(m.scaleparam, s, k, 0.0f);
        setcell(m.prevthreshold, s, k, 0.0f);
    }
    const std::string* list = categorylist(m, model);
    if (list == nullptr) return;
    readcategories(*list, m.maxcategory, [&](int k, const CategoryEntry& c) {
        // A label needs no value: the graphs name the category with it.
        setcell(m.catlabels, s, k, c.label);
        if (!c.given()) return;
        const float value = static_cast<float>(c.number) / userscale(uscale);
        setcell(m.scaleparam, s, k, value);
        setcell(m.prevthreshold, s, k, value);
        if (c.flag == "A") {
            setcell(m.catstatus, s, k, -1);
            // An anchored category counts as present even without observations, so the top has to
            // reach it: an anchor at 6 on a scale with top 4 raises the top to 6.
            if (cell(m.scaletop, s) < k) setcell(m.scaletop, s, k);
        } else {
            setcell(m.catstatus, s, k, -2);
        }
    });
}

// Cell 0 of scaleparam holds the discrimination here, not a threshold, and its value is not
// divided by the user scale. Just entry 0 of the definition is read; a value of 0 or less leaves
// the discrimination free, starting at 1.
void countsetup(ModelArrays& m, std::int32_t s, std::int32_t model) {
    setcell(m.scaleparam, s, 0, 1.0f);
    setcell(m.prevthreshold, s, 0, 1.0f);
    for (int k = m.maxcatcode; k >= 0; --k) setcell(m.catobscount, s, k, cell(m.catdatacount, s, k));
    const std::string* list = categorylist(m, model);
    if (list == nullptr) {
        setcell(m.catstatus, s, 0, -1);  // no definition: the discrimination is anchored at 1
        return;
    }
    setcell(m.catstatus, s, 0, 0);
    readcategories(*list, 0, [&](int, const CategoryEntry& c) {
        if (c.number <= 0.0) return;
        setcell(m.scaleparam, s, 0, static_cast<float>(c.number));
        setcell(m.prevthreshold, s, 0, static_cast<float>(c.number));
        setcell(m.catstatus, s, 0, c.flag == "A" ? -1 : -2);
    });
}

bool counted(const ModelArrays& m, std::int32_t s, std::int32_t c) {
    return cell(m.catobscount, s, c) > 0.0 || cell(m.catstatus, s, c) == -1;
}

// Works through the map, so it can run again on numbers it has already changed. Counts of 5, 0, 7,
// 2 for codes 0 to 3 give the map 0, -1, 1, 2 and top 2; with keep at -1 code 1 stays, the map is
// 0, 1, 2, 3 and the top is 3.
bool ratingrecount(ModelArrays& m, std::int32_t s, std::int16_t keep) {
    // First scan: the first and last counted codes and a neighbour for a
    // scale with only one counted category.
    int f = -1, d = -1, e = -1;
    std::int32_t b = -1, n = -1;
    bool second = false;
    for (int k = 0; k <= m.maxcategory; ++k) {
        const std::int32_t c = cell(m.catmap, s, k);
        if (c < 0) continue;
        if (counted(m, s, c)) {
            if (f < 0) {
                f = k;
                b = c;
            } else if (!second) {
                e = k;
                n = c;
                second = true;
            }
            d = k;
        } else if (f < 0 || e < 0) {
            e = k;
            n = c;
        }
    }
    // One counted category leaves nothing to compare it with, so it and a neighbour are both
    // anchored, which makes counted() accept them below. The neighbour is the nearest mapped code
    // beneath it, or else the next one above: if just code 3 was seen, codes 2 and 3 stay.
    if (f >= 0 && f == d) {
        setcell(m.catstatus, s, b, -1);
        if (e >= 0) {
            setcell(m.catstatus, s, n, -1);
            if (e < f) f = e;
            if (e > d) d = e;
        }
    }

    // Renumbering: the categories that stay become 0..i.
    int i = -1;
    bool first = true;
    for (int k = 0; k <= m.maxcategory; ++k) {
        const std::int32_t c = cell(m.catmap, s, k);
        if (c < 0) continue;
        const bool hascount = counted(m, s, c);
        const bool stays = hascount || (keep == -1 && f <= k && k <= d && f >= 0);
        if (!stays) {
            setcell(m.catmap, s, k, -1);
            continue;
        }
        const int a = i + 1;
        // The new number is never above the old one and codes are taken in rising order, so moving
        // down cannot overwrite a category still to be read. The old cells are cleared so that no
        // count appears twice.
        if (a != c) {
            setcell(m.catobscount, s, a, cell(m.catobscount, s, c));
            setcell(m.catexpcount, s, a, cell(m.catexpcount, s, c));
            setcell(m.catstatus, s, a, cell(m.catstatus, s, c));
            setcell(m.scaleparam, s, a, cell(m.scaleparam, s, c));
            setcell(m.prevthreshold, s, a, cell(m.prevthreshold, s, c));
            setcell(m.catobscount, s, c, 0.0);
            setcell(m.catexpcount, s, c, 0.0);
            setcell(m.catstatus, s, c, 0);
            setcell(m.scaleparam, s, c, 0.0f);
            setcell(m.prevthreshold, s, c, 0.0f);
        }
        if (keep == -1 && !hascount) {
            // Status -3 keeps the category in the numbering while its threshold is held at 0,
            // since the threshold update moves just status 0.
            setcell(m.catstatus, s, a, -3);
            setcell(m.scaleparam, s, a, 0.0f);
            setcell(m.prevthreshold, s, a, 0.0f);
        }
        setcell(m.catmap, s, k, a);
        if (first) {
            // Records the lowest data code that survives, the one that has become category 0.
            setcell(m.scaleoffset, s, k);
            first = false;
        }
        i = a;
    }
    if (i != cell(m.scaletop, s)) {
        setcell(m.scaletop, s, i);
        return true;
    }
    return false;
}

// The observed side of the discrimination step of a binomial-trials or
// Poisson scale.
void countrecount(ModelArrays& m, std::int32_t s, ScaleKind type) {
    if (cell(m.catstatus, s, 0) == -1) return;
    double sum = 0;
    if (type == ScaleKind::binomialtrials) {
        const int top = cell(m.scaletop, s);
        int j = 1;
        for (int k = top; k >= 1; --k)
            if (cell(m.catobscount, s, k) > 0.0) {
                j = k;
                break;
            }
        float t = 0;
        for (int k = 1; k <= j; ++k) {
            // t runs up to minus the log of the binomial coefficient: with top 3 it is log(1/3) =
            // -log 3 at k = 1, and at k = 2 it adds log 2 - log 2 and stays there. Category 0
            // would add 0, so it is left out.
            t += static_cast<float>(std::log(static_cast<double>(k)) - std::log(static_cast<double>(top - k + 1)));
            sum += cell(m.catobscount, s, k) * static_cast<double>(t);
        }
    } else {
        float logfactorial = 0;
        for (int k = 1; k <= m.maxcatcode; ++k) {
            logfactorial += static_cast<float>(std::log(static_cast<double>(k)));
            sum += static_cast<double>(logfactorial) * cell(m.catobscount, s, k);
        }
    }
    setcell(m.catcumvar, s, 0, sum);
}

}  // namespace

// When the answer is false, type and keep are left as the caller set them.
bool scalemodeltype(const ModelArrays& m, std::int32_t s, ScaleKind& type, std::int16_t& keep) {
    const std::int32_t model = cell(m.scalemodel, s);
    if (s < 0 || static_cast<std::size_t>(s) >= m.scalemodel.size() || model < 0 ||
        static_cast<std::size_t>(model) >= m.modeltype.size())
        return false;
    type = m.modeltype[static_cast<std::size_t>(model)];
    keep = cell(m.modelkeep, model);
    return true;
}

void scaleinit(ModelArrays& m, float uscale) {
    for (std::int32_t s = 0; s <= m.nscales; ++s) {
        setcell(m.scaleoffset, s, 0);
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t keep = 0;
        if (!scalemodeltype(m, s, type, keep)) continue;
        const std::int32_t model = m.scalemodel[static_cast<std::size_t>(s)];
        if (type == ScaleKind::ratingscale)
            ratingsetup(m, s, model, uscale);
        else if (type == ScaleKind::binomialtrials || type == ScaleKind::poissoncounts)
            countsetup(m, s, model);
    }
}

bool categoryrecount(ModelArrays& m, std::int32_t s, ScaleKind type, std::int16_t keep) {
    if (type == ScaleKind::ratingscale) return ratingrecount(m, s, keep);
    // With a top of 1 the binomial coefficients are all 1 and their logs 0, so there is no
    // discrimination to sum for.
    if ((type == ScaleKind::binomialtrials && cell(m.scaletop, s) > 1) || type == ScaleKind::poissoncounts)
        countrecount(m, s, type);
    return false;
}

}  // namespace kelvor
