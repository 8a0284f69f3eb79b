#pragma once
// A run with facets set up and a Labels= scratch file written by the test,
// as the Labels= handler leaves it: the keyword line, then the list lines,
// each as " <line number>", TAB, text, CR LF.
#include <string>
#include <vector>

#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/arrays.h"
#include "tests/analysis/core/reportfixture.h"

namespace kelvor::test {

struct LabelsFixture : ReportFixture {
    explicit LabelsFixture(int facets = 3) {
        a.temp.create(dir);
        a.arrays.nfacets = static_cast<std::int16_t>(facets);
        sizefacets(a.arrays);
    }
    // Writes the scratch file; the first line is the keyword line, numbered
    // `firstline`, the others follow it.
    void scratch(const std::vector<std::string>& lines, long long firstline = 10) {
        std::string text;
        long long n = firstline;
        for (const auto& l : lines) text += " " + std::to_string(n++) + "\t" + l + "\r\n";
        a.labels.labelsfile = path("labels.txt");
        writefile(a.labels.labelsfile, text);
    }
    void run(const std::vector<std::string>& lines) {
        scratch(lines);
        labelsprocess(RunSpecSteps(a).steps());
    }
    // The element index of element `number` of `facet` (by the table).
    std::int32_t slot(int facet, int number) const {
        const ModelArrays& m = a.arrays;
        for (int i = m.facetlow[facet]; i <= m.facethigh[facet]; ++i)
            if (m.elemnumber[i] == number) return i;
        return -1;
    }
    const std::string& label(int facet, int number) const { return a.arrays.elemlabel[slot(facet, number)]; }
    std::vector<std::int32_t> numbers() const {
        return std::vector<std::int32_t>(a.arrays.elemnumber.begin() + 1, a.arrays.elemnumber.end());
    }
};

}  // namespace kelvor::test
