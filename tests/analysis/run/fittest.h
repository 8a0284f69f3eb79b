#pragma once
// Runs for the fit phase: a hand-worked store whose measures are set, not
// estimated, and the symmetric design that the estimation solves exactly.
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "tests/analysis/run/estimtest.h"

namespace kelvor::test {

struct FitRun : EstimRun {
    // One person (measure ln 3) answers three dichotomous items whose
    // measures 2 ln 3, 0 and ln 3 give success probabilities .25, .75 and
    // .5; the answers are 1, 1 and 0. Statuses and the sums of the
    // estimation are set by hand, as the estimation would have left them.
    void handworked() {
        dichotomous(1, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 0}});
        const float l = std::log(3.0f);
        setmeasure(1, 1, l);
        setmeasure(2, 1, 2 * l);
        setmeasure(2, 2, 0);
        setmeasure(2, 3, l);
        setsums(1, 1, 2, 3, 3);
        setsums(2, 1, 1, 1, 1);
        setsums(2, 2, 1, 1, 1);
        setsums(2, 3, 0, 1, 1);
    }

    // Persons and items on a dichotomous scale, all measures 0; each
    // observation is {person, item, answer}. The estimation is over.
    void dichotomous(int persons, int items, const std::vector<std::array<int, 3>>& answers) {
        facets({{"Persons", persons, -1, -1}, {"Items", items}});
        scale(0, 1, "D");
        a.arrays.catmap[0] = {0, 1};
        std::vector<EstimObs> list;
        for (const auto& x : answers) list.push_back({{slot(1, x[0]), slot(2, x[1])}, static_cast<std::int16_t>(x[2])});
        store(list);
        a.run.estphase = EstimationPhase::afterestimation;
        a.settings.whexact = YesNo::no;
    }

    // Ten persons, five items, every person 3 of 5, every item 6 of 10.
    void symmetric(float weight = 1) {
        facets({{"Persons", 10, -1, -1}, {"Items", 5}});
        scale(0, 1, "D");
        auto list = dichotomies(*this, 10, 5, [](int i, int j) { return (j - i + 10) % 5 < 3; });
        for (EstimObs& o : list) o.weight = weight;
        store(list);
        a.settings.convergescore = 0.0001f;
        a.settings.convergelogit = 0.00001f;
    }

    void setmeasure(int f, int number, float value) {
        a.arrays.elemmeasure[static_cast<std::size_t>(slot(f, number))] = value;
    }
    void setsums(int f, int number, double observed, float count, double possiblescore) {
        ElementStats& s = stats(f, number);
        s.observedscore = observed;
        s.count = count;
        s.score = static_cast<float>(observed);
        s.possiblescore = possiblescore;
    }
    ElementStats& stats(int f, int number) { return a.arrays.elemstats[static_cast<std::size_t>(slot(f, number))]; }

    // The report lines from the first that starts with `first`, `n` of them.
    std::vector<std::string> linesfrom(const std::string& first, std::size_t n) {
        const auto lines = reportlines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(first, 0) != 0) continue;
            const std::size_t end = std::min(lines.size(), i + n);
            return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(end)};
        }
        return {};
    }
    std::size_t countlines(const std::string& start) {
        std::size_t n = 0;
        for (const std::string& l : reportlines()) n += l.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    // No number in the report became "nan" or "inf" (as a word: "Infit" is a heading).
    bool finite() {
        static const std::regex word("(^|[^A-Za-z])(nan|inf)([^A-Za-z]|$)", std::regex::icase);
        for (const std::string& l : reportlines())
            if (std::regex_search(l, word)) return false;
        return true;
    }
};

}  // namespace kelvor::test
