// A negative Uscale ("higher user measure = lower ability") turns every
// measure around Umean and leaves every dispersion as it is. One small design,
// 8 persons x 2 raters x 4 items, every element and every threshold anchored
// (Rasch-Andrich thresholds -1.4, .1, 1.6 logits), run with Umean = 10,2 and
// Umean = 10,-2. Hand-worked for these thresholds: the expected score is .5,
// 1.5 and 2.5 at -1.79, .10 and 1.99 logits, .25 and 2.75 at -2.64 and 2.84,
// .1 and 2.9 at -3.65 and 3.85.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/analysis/app/runminikel.h"

using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {

using Lines = std::vector<std::string>;

Lines splitlines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Lines fields(const std::string& line, char separator) {
    Lines out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, separator);) out.push_back(f);
    return out;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The design in user units of the scale `uscale` around 10.
std::string design(int uscale, const std::string& models) {
    const double persons[] = {-1.5, -1, -.5, 0, .5, 1, 1.5, 2};
    const double raters[] = {-.25, .25};
    const double items[] = {-.5, -.25, .25, .5};
    std::string s = "Title = reversed\nUmean = 10," + std::to_string(uscale) +
                    "\nFacets = 3\nPositive = 1\nNoncenter = 1\nModels = " + models +
                    "\nRating scale = Band,R3,G,O\n 0=,0,A\n";
    const double thresholds[] = {-1.4, .1, 1.6};
    for (int k = 0; k < 3; ++k) s += " " + std::to_string(k + 1) + "=," + number(uscale * thresholds[k]) + ",A\n";
    s += "*\nLabels =\n";
    auto facet = [&](int f, const char* name, const double* logits, int n) {
        s += std::to_string(f) + "," + name + ",A\n";
        for (int e = 0; e < n; ++e)
            s += " " + std::to_string(e + 1) + "=" + name[0] + std::to_string(e + 1) + "," +
                 number(10 + uscale * logits[e]) + "\n";
        s += "*\n";
    };
    facet(1, "Persons", persons, 8);
    facet(2, "Raters", raters, 2);
    facet(3, "Items", items, 4);
    s += "Data =\n";
    for (int p = 1; p <= 8; ++p)
        for (int r = 1; r <= 2; ++r)
            for (int i = 1; i <= 4; ++i)
                s += std::to_string(p) + "," + std::to_string(r) + "," + std::to_string(i) + "," +
                     std::to_string(((p - 1) / 2 + r + i) % 4) + "\n";
    return s;
}

// The lines of the table whose heading starts with `title`, up to the next heading.
Lines table(const Lines& report, const std::string& title) {
    Lines out;
    bool in = false;
    for (const std::string& line : report) {
        if (line.rfind("Table ", 0) == 0)
            in = line.rfind(title, 0) == 0;
        else if (in)
            out.push_back(line);
    }
    return out;
}

class ReversedUserScale : public kelvor::test::ScratchFolderTest {
protected:
    // Runs the design and returns its report; `extra` are further arguments.
    Lines run(int uscale, const std::string& models, const std::vector<std::string>& extra = {}) {
        const std::string name = (uscale < 0 ? "minus" : "plus") + std::to_string(std::abs(uscale));
        writefile(dir + "/" + name + ".txt", design(uscale, models));
        std::vector<std::string> args = {name + ".txt", name + ".out.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"BATCH=Y", "ASCII=Y"});
        const auto r = runminikel(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return splitlines(readfile(dir + "/" + name + ".out.txt"));
    }
};

// Table 8's MOST PROBABLE column and the ruler's category column.
TEST_F(ReversedUserScale, CategoriesAndTheirBoundariesMirrorAroundUmean) {
    struct Case {
        int uscale;
        Lines mostprobable;                // categories 1..3
        std::set<std::string> boundaries;  // user measures of the "---" lines
        std::string topline, bottomline;
    };
    const Case cases[] = {
        {2, {"-2.80", ".20", "3.20"}, {"6.4", "10.2", "14.0"}, "(3)", "(0)"},
        {-2, {"2.80", "-.20", "-3.20"}, {"6.0", "9.8", "13.6"}, "(0)", "(3)"},
    };
    for (const Case& c : cases) {
        const Lines report = run(c.uscale, "?,?,?,Band", {"Yardstick=0,10,4,16"});
        // The category rows of Table 8: code, then the blocks between "|".
        Lines shown;
        for (const std::string& line : table(report, "Table 8.1")) {
            const Lines f = fields(line, '|');
            if (f.size() < 7 || trimmed(f[1]).empty() || !std::isdigit(static_cast<unsigned char>(trimmed(f[1])[0])))
                continue;
            if (trimmed(f[1])[0] != '0') shown.push_back(trimmed(f[5]));
        }
        EXPECT_EQ(shown, c.mostprobable) << c.uscale;

        // Table 6.0 runs from 16 down to 4, 10 lines a unit: line m is at 16 - m / 10.
        Lines body;
        bool started = false;
        for (const std::string& line : table(report, "Table 6.0")) {
            if (line.rfind("|  16 ", 0) == 0) started = true;
            if (!started) continue;
            if (line.rfind("|--", 0) == 0) break;
            if (line.rfind(":", 0) != 0) body.push_back(line);
        }
        ASSERT_EQ(body.size(), 121u) << c.uscale;
        std::set<std::string> boundaries;
        for (std::size_t m = 0; m < body.size(); ++m) {
            const Lines f = fields(body[m], '|');
            const std::string scale = trimmed(fields(f.back(), '+').back());
            if (scale == "---") {
                char text[16];
                std::snprintf(text, sizeof text, "%.1f", 16 - static_cast<double>(m) / 10);
                boundaries.insert(text);
            }
        }
        EXPECT_EQ(boundaries, c.boundaries) << c.uscale;
        EXPECT_NE(body.front().find(c.topline), std::string::npos) << body.front();
        EXPECT_NE(body.back().find(c.bottomline), std::string::npos) << body.back();

        // Table 8's charts run over E(.25)..E(2.75) in user units: -5.28..5.68
        // or -5.68..5.28, an axis from -6 to 6 either way.
        const Lines t8 = table(report, "Table 8.1");
        bool axis = false;
        for (const std::string& line : t8)
            if (line.rfind("Measr:-6.0", 0) == 0 && line.find(" 6.0") != std::string::npos) axis = true;
        EXPECT_TRUE(axis) << c.uscale;
    }
}

// The score files: measures mirrored around 10, standard errors the same and
// positive; the summary's RMSE and true S.D. the same.
TEST_F(ReversedUserScale, MeasuresTurnAndDispersionsStay) {
    const Lines plus = run(2, "?,?,?,Band", {"", "", "", "Scorefile=plus.sc.txt"});
    const Lines minus = run(-2, "?,?,?,Band", {"", "", "", "Scorefile=minus.sc.txt"});
    for (int facet = 1; facet <= 3; ++facet) {
        const std::string n = std::to_string(facet);
        const Lines a = splitlines(readfile(dir + "/plus.sc." + n + ".txt"));
        const Lines b = splitlines(readfile(dir + "/minus.sc." + n + ".txt"));
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 2u);
        for (std::size_t i = 2; i < a.size(); ++i) {
            std::istringstream ra(a[i]), rb(b[i]);
            double va[6], vb[6];
            for (int k = 0; k < 6; ++k) ra >> va[k], rb >> vb[k];
            EXPECT_NEAR(va[4] + vb[4], 20.0, 1e-9) << a[i] << "\n" << b[i];  // Measure
            EXPECT_EQ(va[5], vb[5]) << a[i];                                 // S.E.
            EXPECT_GT(vb[5], 0) << b[i];
        }
    }
    auto lines = [](const Lines& report, const std::string& start) {
        Lines out;
        for (const std::string& l : report)
            if (l.rfind(start, 0) == 0) out.push_back(l);
        return out;
    };
    const Lines rmse = lines(minus, "Model, Populn: RMSE");
    ASSERT_FALSE(rmse.empty());
    EXPECT_EQ(rmse, lines(plus, "Model, Populn: RMSE"));
    for (const std::string& l : rmse) EXPECT_EQ(l.find("RMSE -"), std::string::npos) << l;
}

// Table 13: the size turns, its S.E. stays positive and its t takes the
// sign of the size as printed; the heading says which way the sizes run.
TEST_F(ReversedUserScale, BiasSizeSeAndTTellOneStory) {
    struct Term {
        double size, se, t;
    };
    auto terms = [](const Lines& report) {
        std::map<std::string, Term> out;
        for (const std::string& line : table(report, "Table 13.1.1")) {
            const Lines f = fields(line, '|');
            if (f.size() < 5) continue;
            std::istringstream counts(f[1]), bias(f[2]), elements(f[4]);
            double observed = 0, expected = 0, count = 0, average = 0;
            Term t{};
            std::string sequence;
            if (!(counts >> observed >> expected >> count >> average) || !(bias >> t.size >> t.se >> t.t) ||
                !(elements >> sequence) || !std::isdigit(static_cast<unsigned char>(sequence[0])))
                continue;  // the summary rows
            out[sequence] = t;
        }
        return out;
    };
    const Lines plusreport = run(2, "?,?B,?B,Band"), minusreport = run(-2, "?,?B,?B,Band");
    auto heading = [](const Lines& report) {
        for (const std::string& line : table(report, "Table 13.1.1"))
            if (line.rfind("Bias/Interaction:", 0) == 0) return line.substr(line.find('('));
        return std::string();
    };
    EXPECT_EQ(heading(plusreport), "(higher score = higher bias measure)");
    EXPECT_EQ(heading(minusreport), "(lower score = higher bias measure)");
    const auto plus = terms(plusreport);
    const auto minus = terms(minusreport);
    ASSERT_EQ(plus.size(), 8u);
    ASSERT_EQ(minus.size(), plus.size());
    for (const auto& [key, p] : plus) {
        const Term& m = minus.at(key);
        EXPECT_EQ(m.size, -p.size) << key;
        EXPECT_EQ(m.se, p.se) << key;
        EXPECT_GT(m.se, 0) << key;
        EXPECT_EQ(m.t, -p.t) << key;
        EXPECT_TRUE(m.size * m.t >= 0) << key;
    }
}

// Graphfile=: the curves reach the expected scores .1 and 2.9 (-3.65 and
// 3.85 logits) whichever way the user scale runs.
TEST_F(ReversedUserScale, CurveFileCoversTheWholeScale) {
    for (int uscale : {2, -2}) {
        run(uscale, "?,?,?,Band", {"", "", "curves.txt"});
        const Lines rows = splitlines(readfile(dir + "/curves.txt"));
        ASSERT_GT(rows.size(), 3u);
        auto expected = [](const std::string& row) {
            std::istringstream in(row);
            double scale = 0, measure = 0, e = 0;
            in >> scale >> measure >> e;
            return e;
        };
        const double first = expected(rows[1]), last = expected(rows.back());
        EXPECT_LE(std::min(first, last), 0.1) << uscale;
        EXPECT_GE(std::max(first, last), 2.9) << uscale;
    }
}

}  // namespace
