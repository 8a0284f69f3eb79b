// The curve data file (Graphfile=) of the count models in every form minikel
// writes it: a dichotomy (D), binomial trials (B4) and Poisson counts (P)
// name their categories by the counts 0..top, in the headings, the expected
// scores and the expected categories. The .sav is read back with ReadStat,
// the workbook with the suite's reader, the R workspace with R.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/analysis/app/runminikel.h"
#include "tests/support/scratch.h"
#include "tests/tools/converters/savfixture.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace fs = std::filesystem;

namespace {

// A curve file as read back: its column names and rows of numbers.
struct Curves {
    std::vector<std::string> names, labels;
    std::vector<std::vector<double>> rows;
};

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    if (separator == ' ') {
        std::istringstream in(line);
        for (std::string f; in >> f;) out.push_back(f);
        return out;
    }
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) out.push_back(field);
    return out;
}

Curves fromtext(const std::string& text, char separator) {
    Curves c;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> f = fields(line, separator);
        if (c.names.empty()) {
            c.names = f;
            continue;
        }
        std::vector<double> row;
        for (const std::string& v : f) row.push_back(std::strtod(v.c_str(), nullptr));
        c.rows.push_back(row);
    }
    return c;
}

Curves fromworkbook(const std::string& path) {
    Curves c;
    kelvor::workbook::Workbook book;
    std::string error;
    if (!kelvor::workbook::readworkbook(path, book, &error) || book.sheets.empty()) {
        ADD_FAILURE() << path << ": " << error;
        return c;
    }
    const kelvor::workbook::Sheet& sheet = book.sheets.front();
    for (int r = 0; r < sheet.usedrows(); ++r) {
        std::vector<double> row;
        for (int col = 0; col < sheet.usedcolumns(); ++col) {
            const kelvor::workbook::Cell* cell = sheet.cell(r, col);
            if (r == 0)
                c.names.push_back(cell != nullptr ? cell->text.str() : std::string());
            else
                row.push_back(cell != nullptr ? cell->number : 0);
        }
        if (r > 0) c.rows.push_back(row);
    }
    return c;
}

Curves fromsav(const std::string& path) {
    Curves c;
    const kelvor::test::SavRead sav = kelvor::test::readsav(path);
    EXPECT_EQ(sav.error, 0) << path;
    c.names = sav.names;
    c.labels = sav.labels;
    for (const auto& r : sav.rows) {
        std::vector<double> row;
        for (const std::string& v : r) row.push_back(std::strtod(v.c_str(), nullptr));
        c.rows.push_back(row);
    }
    return c;
}

// R lists the workspace's table as tab-separated text.
Curves fromrda(const std::string& dir, const std::string& name) {
    const kelvor::test::ProgramRun r = kelvor::test::runprogram(
        "/usr/bin/env",
        {"Rscript", "-e", "load('" + name + "'); write.table(GRAPHFILE, sep='\\t', quote=FALSE, row.names=FALSE)"},
        dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return fromtext(r.out, '\t');
}

bool hasr() { return std::system("Rscript --version >/dev/null 2>&1") == 0; }

double logistic(double x) { return std::exp(x) / (1 + std::exp(x)); }

struct Model {
    const char* code;
    int top;                       // the highest count
    int highestdatum;              // the data run 0..highestdatum
    double (*expected)(double x);  // the hand-worked expected score at x logits
};

const Model kModels[] = {
    {"D", 1, 1, [](double x) { return logistic(x); }},
    {"B4", 4, 4, [](double x) { return 4 * logistic(x); }},
    {"P", 255, 6, [](double x) { return std::exp(x); }},
};

struct Form {
    const char* name;
    const char* settings;  // Graphfile= and its separator
    std::string file;
};

const Form kForms[] = {
    {"tab", "Graphfile = g.txt\nCSV = T\n", "g.txt"},
    {"comma", "Graphfile = g.txt\nCSV = Y\n", "g.txt"},
    {"fixed", "Graphfile = g.txt\nCSV = N\n", "g.txt"},
    {"xlsx", "Graphfile = g.xlsx\n", "g.xlsx"},
    {"sav", "Graphfile = g.sav\n", "g.sav"},
    {"rda", "Graphfile = g.rda\n", "g.rda"},
};

class CountCurves : public kelvor::test::ScratchFolderTest {
protected:
    // Eight persons, four items and two raters; each response a count
    // 0..highest spread over the persons.
    kelvor::test::ProgramRun run(const Model& m, const Form& f, const std::string& more) {
        std::string data;
        for (int p = 1; p <= 8; ++p)
            for (int i = 1; i <= 4; ++i)
                for (int r = 1; r <= 2; ++r)
                    data += std::to_string(p) + "," + std::to_string(i) + "," + std::to_string(r) + "," +
                            std::to_string((p * 7 + i * 3 + r * 5) % (m.highestdatum + 1)) + "\n";
        kelvor::test::writefile(dir + "/data.txt", data);
        kelvor::test::writefile(dir + "/spec.txt", "Title = counts\nFacets = 3\nModels = ?,?,?," + std::string(m.code) +
                                                       "\n" + f.settings + more +
                                                       "Heading lines = Y\nLabels =\n1,Persons\n1-8\n*\n2,Items\n"
                                                       "1-4\n*\n3,Raters\n1-2\n*\nData = data.txt\n");
        return kelvor::test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    }
    Curves read(const Form& f) {
        const std::string path = dir + "/" + f.file;
        const std::string name = f.name;
        if (name == "tab") return fromtext(kelvor::test::readfile(path), '\t');
        if (name == "comma") return fromtext(kelvor::test::readfile(path), ',');
        if (name == "fixed") return fromtext(kelvor::test::readfile(path), ' ');
        if (name == "xlsx") return fromworkbook(path);
        if (name == "sav") return fromsav(path);
        return fromrda(dir, f.file);
    }
};

// The names of the columns; SPSS and R write "Prob.k" for "Prob:k".
void expectnames(const Curves& c, int top) {
    ASSERT_EQ(c.names.size(), static_cast<std::size_t>(top) + 5);
    const std::vector<std::string> first = {"Scale", "Measure", "Expected", "ExpCat"};
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(c.names[k], first[k]);
    for (int k = 0; k <= top; ++k) {
        std::string name = c.names[static_cast<std::size_t>(k) + 4];
        if (name.size() > 4 && name[4] == '.') name[4] = ':';
        EXPECT_EQ(name, "Prob:" + std::to_string(k));
        if (!c.labels.empty()) {
            EXPECT_EQ(c.labels[static_cast<std::size_t>(k) + 4], "Probability of category " + std::to_string(k));
        }
    }
}

// Every row: an expected category within half a category of the expected
// score; within 3 logits of the scale (where a Poisson scale's categories
// above the top hold next to nothing) the hand-worked expected score,
// probabilities that sum to 1 and an expected score that is their mean.
// The measures are in logits whatever the user scale.
void expectrows(const Curves& c, const Model& m) {
    ASSERT_GT(c.rows.size(), 100u);
    int checked = 0;
    for (const std::vector<double>& row : c.rows) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(m.top) + 5);
        const double x = row[1], expected = row[2];
        EXPECT_GE(row[3], 0) << x;
        EXPECT_LE(row[3], m.top) << x;
        EXPECT_LE(std::fabs(row[3] - expected), 0.5 + 1e-3) << x;
        if (std::fabs(x) > 3) continue;
        double sum = 0, mean = 0;
        for (int k = 0; k <= m.top; ++k) {
            sum += row[static_cast<std::size_t>(k) + 4];
            mean += k * row[static_cast<std::size_t>(k) + 4];
        }
        EXPECT_NEAR(sum, 1, 5e-3) << x;
        EXPECT_NEAR(expected, mean, 5e-3 * std::max(1.0, expected)) << x;
        EXPECT_NEAR(expected, m.expected(x), 1e-3 * std::max(1.0, expected)) << x;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // The low end expects category 0, the high end the top.
    EXPECT_EQ(c.rows.front()[3], 0);
    EXPECT_EQ(c.rows.back()[3], m.top);
}

}  // namespace

TEST_F(CountCurves, EveryFormCarriesTheCountsAsCodes) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    dir = fs::canonical(dir).string();
    const bool r = hasr();
    for (const Form& f : kForms) {
        if (std::string(f.name) == "rda" && !r) continue;  // R is not installed
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(f.name) + " " + m.code);
            fs::remove(dir + "/" + f.file);
            const kelvor::test::ProgramRun ran = run(m, f, "");
            ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
            ASSERT_TRUE(fs::exists(dir + "/" + f.file)) << ran.out;
            const Curves c = read(f);
            expectnames(c, m.top);
            expectrows(c, m);
        }
    }
}

TEST_F(CountCurves, UserUnitsLeaveTheCodesAlone) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.code);
        const kelvor::test::ProgramRun ran = run(m, kForms[0], "Umean = 50, 10\n");
        ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
        const Curves c = read(kForms[0]);
        expectnames(c, m.top);
        expectrows(c, m);
    }
}
