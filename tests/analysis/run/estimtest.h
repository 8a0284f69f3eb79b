/*
 * Sets up an estimation run directly in memory, without a specification or data file, so that a
 * test controls the numbers the estimation starts from. A test calls facets() first, then scale(),
 * then store(), because each needs what the earlier ones left: scale() numbers its fields after
 * the active positions, and store() adds into the category counts that scale() allocates. They
 * share the analysis state `a`, on which estimate() then runs. Report lines go to a file in the
 * run's directory, which the reading helpers load again at every call.
 */
#pragma once
// A run with facets, elements, one model and its rating scale, and
// observations in the store, ready for the estimation.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/core/boxcodes.h"
#include "analysis/core/defaults.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/runstore.h"
#include "analysis/run/phases.h"
#include "tests/analysis/core/storetest.h"

namespace kelvor::test {

// facets() copies entry f of its list to index f + 1 of the facet arrays. The defaults describe a
// negatively oriented facet, centred on its non-extreme elements.
struct EstimFacet {
    std::string label;
    std::int32_t elements = 0;
    // With 0 a higher score than expected lowers the measure.
    std::int16_t positive = 0;   // -1 positively oriented
    std::int16_t noncenter = 0;  // -1 non-centred, 1 centred with the extreme elements
    std::string codes = " ";
    std::int32_t priority = 1;
};

struct EstimObs {
    // These are slots over all facets, not numbers within a facet, so take them from slot(): where
    // facet 2 starts at slot 4, its element 1 is 4.
    std::vector<std::int32_t> elements;  // element slots, one per facet
    // Also the index into the category counts, so it must lie from 0 to the top category given to
    // scale().
    std::int16_t datum = 0;
    float weight = 1;
};

struct EstimRun : StoreRun {
    std::string reportpath;

    // The defaults go in first, so that the settings chosen here are laid over them.
    EstimRun() {
        setdefaults(a);
        a.settings.iterationbars = YesNo::yes;
        a.settings.progresswidth = 59;
        a.run.batch = true;
        reportpath = dir + "/report.txt";
        openreport(a, reportpath);
        a.report.messagesout = true;
    }

    // Facets 1..n at active positions 1..n; element slots numbered 1, 2, ...
    // within each facet, labelled with the facet's first letter.
    void facets(const std::vector<EstimFacet>& fs) {
        std::vector<std::int64_t> spans;
        std::vector<std::int16_t> positions;
        for (std::size_t f = 0; f < fs.size(); ++f) {
            spans.push_back(fs[f].elements);
            positions.push_back(static_cast<std::int16_t>(f + 1));
        }
        // Has to come before the arrays are sized: facetlow, facethigh and elemslots are read
        // below and not set here.
        layout(spans, positions);
        ModelArrays& m = a.arrays;
        // Entry 0 stays unused because facets count from 1: two facets need three entries.
        const std::size_t n = fs.size() + 1;
        m.positive.assign(n, 0);
        m.noncenter.assign(n, 0);
        m.facetlabel.assign(n, "");
        m.facetcodes.assign(n, " ");
        m.facetpriority.assign(n, 1);
        m.facetcount.assign(n, 0);
        m.numberwidth.assign(n, 1);
        m.labelwidth.assign(n, 1);
        m.facetmaxgroup.assign(n, 0);
        m.facetmeanmeasure.assign(n, 0);
        const std::size_t slots = static_cast<std::size_t>(m.elemslots) + 1;
        // -1 marks an element that is to be estimated; a test overwrites it to anchor one.
        m.elemstatus.assign(slots, -1);
        m.elemmeasure.assign(slots, 0);
        m.elemgroup.assign(slots, 0);
        m.elemstats.assign(slots, ElementStats{});
        for (ElementStats& s : m.elemstats) s.weight = 1;
        m.elemnumber.assign(slots, 0);
        m.elemlabel.assign(slots, "");
        m.elemsubsetcode.assign(slots, {});
        m.elemsubsetflag.assign(slots, -1);
        for (std::size_t f = 1; f < n; ++f) {
            const EstimFacet& d = fs[f - 1];
            m.positive[f] = d.positive;
            m.noncenter[f] = d.noncenter;
            m.facetlabel[f] = d.label;
            m.facetcodes[f] = d.codes;
            m.facetpriority[f] = d.priority;
            m.facetcount[f] = d.elements;
            for (std::int32_t e = m.facetlow[f]; e <= m.facethigh[f]; ++e) {
                // Numbers restart in each facet: if "Items" begins at slot 4, slot 5 gets number 2
                // and label "I2".
                const std::int32_t number = e - m.facetlow[f] + 1;
                m.elemnumber[static_cast<std::size_t>(e)] = number;
                m.elemlabel[static_cast<std::size_t>(e)] = d.label.substr(0, 1) + std::to_string(number);
            }
        }
    }
    // The element slot of element `number` of facet f.
    std::int32_t slot(int f, int number) const { return a.arrays.facetlow[static_cast<std::size_t>(f)] + number - 1; }
    float measure(int f, int number) const { return a.arrays.elemmeasure[static_cast<std::size_t>(slot(f, number))]; }
    // Codes seen in the tests: -1 estimated, 1 anchored, 0 inactive, -2 low extreme, -3 high
    // extreme, -4 excluded.
    std::int16_t status(int f, int number) const {
        return a.arrays.elemstatus[static_cast<std::size_t>(slot(f, number))];
    }

    // One model statement ("?" at every position) with one scale of the
    // given type ("D", "R3", "B4", "P"...) and top category.
    void scale(std::int16_t type, std::int16_t top, const std::string& code) {
        ModelArrays& m = a.arrays;
        // The index of the last model, not a count, so 0 means one model. The scale index nscales
        // works the same way.
        m.nmodels = 0;
        // The fields follow the positions: with two positions, scale is field 3, weight 4 and last
        // 5, so modelfields has six entries.
        m.scalefield = static_cast<std::int16_t>(m.activepositions + 1);
        m.weightfield = static_cast<std::int16_t>(m.activepositions + 2);
        m.lastfield = static_cast<std::int16_t>(m.activepositions + 3);
        m.modelfields.assign(static_cast<std::size_t>(m.lastfield) + 1, std::vector<std::string>(1, "?"));
        m.modelfields[static_cast<std::size_t>(m.scalefield)][0] = code;
        m.modeltype = {static_cast<ScaleKind>(type)};
        m.modelweight = {1};
        m.modelkeep = {0};
        m.modeldefinition = {-1};
        m.modelinstance = {0};
        m.ninstances = 0;
        m.instancemodel = {0};
        m.instancescale = {0};
        m.nscales = 0;
        m.scalemodel = {0};
        m.scaleinstance = {0};
        m.scaleoffset = {0};
        m.scaletop = {top};
        m.maxcategory = top;
        m.maxcatcode = top;
        m.maxdatacode = top;
        // Categories run from 0 to top, so top 3 needs four cells.
        const std::size_t cats = static_cast<std::size_t>(top) + 1;
        m.scaleparam.assign(1, std::vector<float>(cats, 0));
        m.prevthreshold.assign(1, std::vector<float>(cats, 0));
        m.catstatus.assign(1, std::vector<std::int16_t>(cats, 0));
        m.catlabels.assign(1, std::vector<std::string>(cats));
        m.catcumvar.assign(1, std::vector<double>(cats, 0));
        m.catmap.assign(1, std::vector<std::int16_t>(cats, 0));
        m.catobscount.assign(1, std::vector<double>(cats, 0));
        m.catexpcount.assign(1, std::vector<double>(cats, 0));
        m.catdatacount.assign(1, std::vector<double>(cats, 0));
        m.catprob.assign(306, 0);
    }

    // The observations into the store, counted per category as the data phase counts them.
    void store(const std::vector<EstimObs>& list) {
        // A failed ASSERT returns from store() only; the calling test carries on with nothing
        // stored.
        ASSERT_TRUE(RunStore(a).openvalues(a.temp));
        ASSERT_EQ(RunStore(a).openelements(a.temp, a.arrays), StoreOpening::opened);
        for (const EstimObs& o : list) {
            // Positions count from 1, so the first slot of the observation goes to entry 1.
            for (std::size_t p = 0; p < o.elements.size(); ++p) a.arrays.currentelements[p + 1] = o.elements[p];
            a.store.obscount += 1;
            RunStore(a).appendvalue(ObsValue{0, o.weight, o.datum});
            RunStore(a).appendelements(a.arrays.currentelements);
            // Weights are summed, not observations: two of weight .5 in one category add 1.
            a.arrays.catdatacount[0][static_cast<std::size_t>(o.datum)] += o.weight;
        }
        // The last appended records may still be held in memory; flushing makes them readable for
        // the estimation.
        RunStore(a).flushelements();
        RunStore(a).flushvalues();
    }

    // The subset phase needs a finished estimation, so any other flow is returned at once.
    Flow estimate() {
        Flow f = estimationphase(a);
        if (f == Flow::go) f = subsetphase(a);
        return f;
    }

    // The report so far: while it is open, its lines are under its temporary name.
    std::vector<std::string> reportlines() {
        const OutputFiles& files = a.report.outputfiles;
        return readlines(files.isopen(1) ? files.writingpathof(1) : reportpath);
    }
    // Matches a whole line exactly, including its blanks, not a part of one.
    bool reported(const std::string& line) {
        const auto lines = reportlines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& l : host.lines) out.push_back(l.second);
        return out;
    }
    bool showedline(const std::string& line) const { return host.shows(ascii(line)); }

    // Report and screen lines carry the box codes as ASCII characters.
    static std::string ascii(std::string line) {
        // boxascii() changes its argument in place, hence the parameter taken by value.
        boxascii(line);
        return line;
    }
    static std::vector<std::string> ascii(std::vector<std::string> lines) {
        for (std::string& l : lines) boxascii(l);
        return lines;
    }
};

// Every person of `persons` answers `items` dichotomous items; person i
// answers item j correctly when `correct(i, j)`.
template <typename Correct>
std::vector<EstimObs> dichotomies(const EstimRun& r, int persons, int items, Correct correct) {
    // Persons vary slowest: 2 persons and 3 items give person 1's three answers, then person 2's.
    // Persons must be facet 1 and items facet 2, already laid out by facets().
    std::vector<EstimObs> list;
    for (int i = 1; i <= persons; ++i)
        for (int j = 1; j <= items; ++j)
            list.push_back({{r.slot(1, i), r.slot(2, j)}, static_cast<std::int16_t>(correct(i, j) ? 1 : 0)});
    return list;
}

}  // namespace kelvor::test
