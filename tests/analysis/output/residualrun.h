#pragma once
// A run with two facets and a small observation store for the tests of the
// residual file and the observations page; its line splitter and store
// filler serve the other output-file tests too.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/core/files.h"
#include "analysis/data/runstore.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/runwriters.h"
#include "tests/analysis/core/storetest.h"

namespace kelvor::test {

using Lines = std::vector<std::string>;

// The CR LF lines of a file's text.
inline Lines splitlines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// Stores one observation per value, of the two elements beside it, in the
// run's observation store.
inline void storeobservations(Analysis& a, const std::vector<std::array<std::int32_t, 2>>& elements,
                              const std::vector<ObsValue>& values) {
    ASSERT_TRUE(RunStore(a).openvalues(a.temp));
    ASSERT_EQ(RunStore(a).openelements(a.temp, a.arrays), StoreOpening::opened);
    for (std::size_t i = 0; i < values.size(); ++i) {
        a.arrays.currentelements[1] = elements[i][0];
        a.arrays.currentelements[2] = elements[i][1];
        a.store.obscount += 1;
        RunStore(a).appendvalue(values[i]);
        RunStore(a).appendelements(a.arrays.currentelements);
    }
    RunStore(a).flushelements();
    RunStore(a).flushvalues();
}

// Persons Anne and Bartholomew (slots 1, 2), items Q1 and Q2 (slots 3, 4;
// Q2 inactive). Every measure is 0 and both scales are dichotomies with
// their threshold at 0, so a used response has P = .5 for each category:
// expected .5, variance .25, residual +-.5, z = +-1, displacement +-2
// logits, log-probability ln .5 = -.69, and categories tied (most probable 0).
// Scale 1 codes its categories 1 and 2.
struct ResidualRun : StoreRun {
    ResidualRun() {
        layout({2, 2}, {1, 2});
        ModelArrays& m = a.arrays;
        m.facetlabel = {"", "Persons", "Test items"};
        m.positive = {0, -1, 0};
        m.facetmeanmeasure = {0, 0, 0};
        m.elemnumber = {0, 1, 2, 1, 2};
        m.elemlabel = {"", "Anne", "Bartholomew", "Q1", "Q2"};
        m.elemstatus = {0, -1, -1, -1, 0};
        m.elemmeasure = {0, 0, 0, 0, 0};
        m.elemstats.assign(5, ElementStats{});
        for (ElementStats& s : m.elemstats) s.weight = 1;
        m.instancemodel = {0, 1};
        m.instancescale = {0, 1};
        m.modelweight = {1, 1};
        m.modeltype = {ScaleKind::ratingscale, ScaleKind::ratingscale};
        m.scaletop = {1, 1};
        m.scaleoffset = {0, 1};
        m.catmap = {{0, 1}, {-1, 0, 1}};
        m.scaleparam = {{1, 0}, {1, 0}};
        m.catstatus = {{0, 0}, {0, 0}};
        m.catprob.assign(306, 0.0f);
        Settings& s = a.settings;
        s.hardware = 80;
        s.minexp = std::exp(-80.0f);
        s.umean = 50;
        s.uscale = 10;
        s.keepzero = 999;
        s.residualfields = "YYYYYYYYYYY2YYYY";
        s.hlines = YesNo::yes;
        s.qm = "";
        s.csvalues = " ";
    }

    // Anne-Q1 1, Anne-Q2 0 (not used), Bartholomew-Q1 2 on scale 1, Q1 without a person 1.
    void fourresponses() { store({{1, 3}, {1, 4}, {2, 3}, {0, 3}}, {{0, 1, 1}, {0, 1, 0}, {1, 1, 2}, {0, 1, 1}}); }

    void store(const std::vector<std::array<std::int32_t, 2>>& elements, const std::vector<ObsValue>& values) {
        storeobservations(a, elements, values);
    }

    Lines write(std::int32_t selection, const std::string& kind, const std::string& separator) {
        const std::string file = dir + "/res.txt";
        RunFiles(a).open(file, kResidualFile);
        RunFileOut out(a, kResidualFile);
        residualsout(RunStorePass(a), out, selection, kind, separator);
        EXPECT_FALSE(a.report.outputfiles.isopen(kResidualFile));
        return splitlines(readfile(file));
    }
};

}  // namespace kelvor::test
