/*
 * Turns short descriptions of rating scales into the model arrays and pass sums of a run whose
 * report the base fixture has already opened. Each description becomes one scale with one model of
 * its own, numbered from 0. A call sizes its arrays afresh, so a second call replaces the scales
 * of the first. Facets and elements are left alone; a test that needs them also calls build.
 */
#pragma once
// Rating scales filled in directly, with the report open, for the tests of
// Table 8 and the curve data file.
#include <string>
#include <vector>

#include "tests/analysis/core/table7fixture.h"

namespace kelvor::test {

// Codes must be in ascending order, not negative and not empty: the first is taken as the scale's
// offset and the last as its highest code. The other lists may be shorter than the codes.
struct ScaleSpec {
    ScaleSpec(std::vector<int> c, std::vector<float> t, std::vector<double> n, int k = 0, float d = 1,
              std::vector<std::int16_t> st = {})
        : codes(std::move(c)),
          thresholds(std::move(t)),
          counts(std::move(n)),
          kind(k),
          discrimination(d),
          status(std::move(st)) {}
    std::vector<int> codes;         // response codes of categories 0, 1, ... in order
    std::vector<float> thresholds;  // 1..top
    std::vector<double> counts;     // used count per category
    int kind = 0;
    float discrimination = 1;
    std::vector<std::int16_t> status;  // per category, empty: all 0
};

struct Table8Fixture : Table7Fixture {
    // Scales 0..n-1, listed in that order.
    void scales(const std::vector<ScaleSpec>& specs) {
        ModelArrays& r = a.arrays;
        const std::size_t n = specs.size();
        int maxcode = 1;
        for (const ScaleSpec& s : specs) maxcode = std::max(maxcode, s.codes.back());
        // The index of the last scale, not a count: three scales give 2.
        r.nscales = static_cast<std::int32_t>(n) - 1;
        r.nmodels = r.nscales;
        r.maxdatacode = static_cast<std::int16_t>(maxcode);
        r.maxcatcode = static_cast<std::int16_t>(maxcode);
        r.maxcategory = static_cast<std::int16_t>(maxcode);
        // One width serves the rows indexed by code and those indexed by category, since with
        // ascending codes a category's number never exceeds its code.
        const std::size_t codes = static_cast<std::size_t>(maxcode) + 1;
        r.scaletop.assign(n, 0);
        r.scaleoffset.assign(n, 0);
        r.scalemodel.assign(n, 0);
        r.scaleinstance.assign(n, -1);
        // Filled from 1, so slot 0 stays unused.
        r.scaleorderlist.assign(n + 1, 0);
        r.modeltype.assign(n, ScaleKind::ratingscale);
        r.modeldefinition.assign(n, -1);
        r.catmap.assign(n, std::vector<std::int16_t>(codes, -1));
        r.catdatacount.assign(n, std::vector<double>(codes, 0));
        r.catobscount.assign(n, std::vector<double>(codes, 0));
        r.catexpcount.assign(n, std::vector<double>(codes, 0));
        r.catcumvar.assign(n, std::vector<double>(codes, 0));
        r.scaleparam.assign(n, std::vector<float>(codes, 0));
        r.catstatus.assign(n, std::vector<std::int16_t>(codes, 0));
        a.fit.passsums.catstats.assign(n, std::vector<std::array<double, 6>>(codes, std::array<double, 6>{}));
        for (std::size_t i = 0; i < n; ++i) {
            const ScaleSpec& s = specs[i];
            r.scaleorderlist[i + 1] = static_cast<std::int32_t>(i);
            r.scalemodel[i] = static_cast<std::int32_t>(i);
            r.modeltype[i] = static_cast<ScaleKind>(s.kind);
            r.scaletop[i] = static_cast<std::int16_t>(s.codes.size() - 1);
            r.scaleoffset[i] = static_cast<std::int16_t>(s.codes[0]);
            r.scaleparam[i][0] = s.discrimination;
            // Codes 1, 3, 5 become categories 0, 1, 2, and codes 0, 2 and 4 keep -1 in catmap.
            // Data counts are stored by code, observed and expected counts by category.
            for (std::size_t k = 0; k < s.codes.size(); ++k) {
                const auto c = static_cast<std::size_t>(s.codes[k]);
                r.catmap[i][c] = static_cast<std::int16_t>(k);
                const double count = k < s.counts.size() ? s.counts[k] : 0.0;
                r.catdatacount[i][c] = count;
                r.catobscount[i][k] = count;
                r.catexpcount[i][k] = count;
                r.catcumvar[i][k] = 4;
                // Slot 0 holds the discrimination, so the first threshold belongs to category 1.
                if (k >= 1 && k - 1 < s.thresholds.size()) r.scaleparam[i][k] = s.thresholds[k - 1];
                if (k < s.status.size()) r.catstatus[i][k] = s.status[k];
            }
        }
        a.models.scaleinuse = static_cast<std::int32_t>(n);
        a.settings.uscale = 1;
        a.settings.umean = 0;
        a.settings.udecimals = 2;
        a.settings.hardware = 88;
    }
};

}  // namespace kelvor::test
