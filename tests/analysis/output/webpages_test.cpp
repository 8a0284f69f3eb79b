// The sortable webpages: the skeleton's lines, escaped user text, the curve
// page's rows against the curve data file, the observations page and the
// score page's columns.
#include "analysis/output/webpages.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "analysis/output/curvefile.h"
#include "analysis/output/scorefile.h"
#include "tests/analysis/core/table8fixture.h"
#include "tests/analysis/output/residualrun.h"
#include "tests/support/runprogram.h"

using namespace kelvor;
using test::Lines;
using test::readfile;
using test::splitlines;

namespace {

// The head is still open at the end of this line; the page's title and style follow, and its
// fourth line closes it.
const std::string kFirstLine =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\" /><meta http-equiv=\"X-UA-Compatible\" "
    "content=\"IE=edge\" /><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />";

// The texts of the cells of one row of markup, in order.
Lines cells(const std::string& row, const std::string& tag = "TD") {
    // Matches just cells with an ALIGN attribute and the tag in the given case. The text stays
    // escaped, as it is in the page.
    Lines out;
    std::size_t at = 0;
    const std::string open = "<" + tag + " ALIGN=\"", close = "</" + tag + ">";
    while ((at = row.find(open, at)) != std::string::npos) {
        const std::size_t start = row.find('>', at) + 1;
        // The search goes on from the closing tag. Without one, end is npos: the rest of the row
        // becomes the last cell and the loop stops.
        const std::size_t end = row.find(close, start);
        out.push_back(row.substr(start, end - start));
        at = end;
    }
    return out;
}

std::string joined(const Lines& parts, const std::string& by) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? by : "") + parts[i];
    return out;
}

// One judge labelled `label` (7, measured), every score field asked for.
void onejudge(test::Table7Fixture& f, const std::string& label) {
    // The judge has number 7 but slot 1, so a page that showed the slot for the number would be
    // noticed.
    f.build({"Judges"}, {{1, 7, label, -1, 0.5f, test::measured(5, 4, 0.4f, 1, 0, 1, 0)}});
    f.a.arrays.positive[1] = -1;
    f.a.settings.scorefields = std::string(29, 'Y');
    f.a.settings.title = "T";
    f.a.settings.uscale = 1;
    f.a.settings.umean = 0;
    // With 0 the score heading reads Score, where the score file's tests, with 1, have T.Score.
    f.a.settings.totalscore = 0;
    f.a.settings.udecimals = 2;
    // Quote marks are set so that the page can be shown to leave them out of its labels.
    f.a.settings.qm = "\"";
}

// The score page of facet 1 as s.htm.
void scorepage(test::Table7Fixture& f) {
    std::string style, script;
    // Style and script are fetched first because the page carries both within itself.
    webresources(style, script);
    RunReport report(f.a);
    RunFiles files(f.a);
    // The page is opened and closed in this call, and a second call replaces the first page under
    // the same name.
    scorewebpage(f.a.settings, f.a.arrays, 1, {f.path("s.htm"), style, script, report, files});
}

// The page's lines, checked for the skeleton around the table.
Lines page(const std::string& path, const std::string& kind, const std::string& title) {
    const Lines lines = splitlines(readfile(path));
    EXPECT_GE(lines.size(), 8u);
    // The checks below index from both ends, five lines at the top and three at the bottom, so a
    // shorter page returns here. ASSERT cannot be used for this, as it needs a function that
    // returns void.
    if (lines.size() < 8) return lines;
    EXPECT_EQ(lines[0], kFirstLine);
    EXPECT_EQ(lines[1], "<title>" + kind + title + "</title>");
    EXPECT_TRUE(lines[2].starts_with("<style>"));
    EXPECT_TRUE(lines[2].ends_with("</style>"));
    // Position 0 means the line starts with this text; what follows it is left unchecked.
    EXPECT_EQ(lines[3].find("</head><BODY><FONT FACE=\"Lucida Console, Andale Mono, Courier New\" Size=\"-1\">"), 0u);
    EXPECT_EQ(lines[4],
              "<h2 ALIGN=\"CENTER\">" + kind + title + "</h2><table class=\"sortable\" CELLPADDING=5><thead><tr>");
    // The last three lines close the table, hold the script and close the page, so table rows end
    // three lines before the end.
    EXPECT_EQ(lines[lines.size() - 3], "</tbody></table>");
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("<script>"));
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("</script>"));
    EXPECT_EQ(lines.back(), "</body></html>");
    return lines;
}

}  // namespace

TEST(WebPages, ResourcesAndQuotes) {
    std::string style, script;
    webresources(style, script);
    EXPECT_TRUE(style.ends_with("</style>"));
    EXPECT_TRUE(script.ends_with("</script>"));
    EXPECT_EQ(script.find('^'), std::string::npos);
    EXPECT_NE(style.find("--stripe-color: #e4e4e4"), std::string::npos);
    // The heading rule aligns left; right-aligned headings (numeric columns) override it.
    EXPECT_NE(style.find(".sortable th[align=RIGHT] { text-align: right; }"), std::string::npos);
    // The four characters with a meaning in markup are replaced, and the caret passes through as
    // it is.
    EXPECT_EQ(htmltext("<b>&x \"q\" ^"), "&lt;b&gt;&amp;x &quot;q&quot; ^");
}

TEST(WebPages, CurvePageRowsAreTheCurveFileRows) {
    test::Table8Fixture f;
    f.scales({{{0, 1}, {0.0f}, {5, 5}}});
    f.a.settings.title = "A & B ^1^";
    std::string style, script;
    webresources(style, script);
    RunReport report(f.a);
    RunFiles files(f.a);
    graphwebpage(f.a.arrays, f.a.models, f.a.settings, {f.path("g.htm"), style, script, report, files});
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kWebPageFile));
    const Lines lines = page(f.path("g.htm"), "Graphs: ", "A &amp; B ^1^");
    ASSERT_GT(lines.size(), 10u);
    // This page has its headings on one line, unlike the observations and score pages with one
    // heading cell per line.
    EXPECT_EQ(cells(lines[5], "TH"), (Lines{"Scale", "Measure", "Expected", "ExpCat", "Prob:0", "Prob:1"}));
    EXPECT_EQ(lines[6], "</tr></thead><tbody>");
    // Expected scores .1 and .9 near -2.197 and 2.197 logits: rows from -3 to 3, 996 steps.
    const Lines rows(lines.begin() + 7, lines.end() - 3);
    ASSERT_EQ(rows.size(), 997u);
    EXPECT_EQ(cells(rows.front())[1], "-3.0000");
    EXPECT_EQ(cells(rows.back())[1], "3.0000");
    EXPECT_TRUE(rows.front().starts_with("<TR><TD ALIGN=\"RIGHT\">1</TD>"));
    const Lines filerows = curvelines(f.a.arrays, f.a.models, f.a.settings, 4, "\t", false, "");
    // Equal sizes must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(filerows.size(), rows.size());
    // Joining the cells with tabs rebuilds the data file's line, so any difference in rounding or
    // order between page and file stops the test at that row.
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(joined(cells(rows[i]), "\t"), filerows[i]) << i;
}

TEST(WebPages, ObservationsPage) {
    test::ResidualRun r;
    r.fourresponses();
    // Slot 3 is item Q1; the new label holds markup characters, which must come out escaped.
    r.a.arrays.elemlabel[3] = "<Q1>";
    r.a.settings.title = "Essays";
    // The digit in twelfth place is the number of decimals: 4 gives .5000 and 50.0000.
    r.a.settings.residualfields = "YNYNNNNNNYY4NNYN";
    std::string style, script;
    webresources(style, script);
    const std::string path = r.dir + "/obs.htm";
    RunReport report(r.a);
    RunFiles files(r.a);
    // Selection 3 takes the responses used for estimation and those that were not, so all four are
    // written.
    residualwebpage(RunStorePass(r.a), 3, {path, style, script, report, files});
    EXPECT_EQ(r.a.run.errornumber, 0);
    const Lines lines = page(path, "Observations: ", "Essays");
    // One heading cell per line after the table head.
    const Lines heading = {
        "<TH ALIGN=\"RIGHT\">Seq</TH>", "<TH ALIGN=\"RIGHT\">Obs</TH>",    "<TH ALIGN=\"RIGHT\">Exp</TH>",
        "<TH ALIGN=\"RIGHT\">E1</TH>",  "<TH ALIGN=\"RIGHT\">E2</TH>",     "<TH ALIGN=\"RIGHT\">M1</TH>",
        "<TH ALIGN=\"RIGHT\">M2</TH>",  "<TH ALIGN=\"LEFT\">Persons</TH>", "<TH ALIGN=\"LEFT\">Test_items</TH>"};
    ASSERT_GT(lines.size(), 5u + heading.size());
    EXPECT_EQ(Lines(lines.begin() + 5, lines.begin() + 5 + static_cast<long>(heading.size())), heading);
    // Five skeleton lines, nine heading cells and the line that closes the table head put the
    // first row at index 15.
    const std::size_t first = 5 + heading.size() + 1;
    // Each response takes two lines, an opening tr and its cells: eight for the four, then the
    // three closing lines.
    ASSERT_EQ(lines.size(), first + 8 + 3);
    EXPECT_EQ(lines[first], "<tr>");
    EXPECT_EQ(lines[first + 1],
              "<TD ALIGN=\"RIGHT\">1</TD><TD ALIGN=\"RIGHT\">1</TD><TD ALIGN=\"RIGHT\">.5000</TD>"
              "<TD ALIGN=\"RIGHT\">1</TD><TD ALIGN=\"RIGHT\">1</TD><TD ALIGN=\"RIGHT\">50.0000</TD>"
              "<TD ALIGN=\"RIGHT\">50.0000</TD><TD ALIGN=\"LEFT\">Anne</TD><TD ALIGN=\"LEFT\">&lt;Q1&gt;</TD></tr>");
    // Not used for estimation: zeros. No person: the Keepzero number and measure 0.
    EXPECT_EQ(cells(lines[first + 3]), (Lines{"2", "0", ".0000", "1", "2", "50.0000", "50.0000", "Anne", "Q2"}));
    // The cells of response n are at first + 2n - 1, so the fourth is at first + 7.
    EXPECT_EQ(cells(lines[first + 7]), (Lines{"4", "1", ".5000", "999", "1", "0", "50.0000", "999", "&lt;Q1&gt;"}));
    // Selection 1: only the response not used.
    residualwebpage(RunStorePass(r.a), 1, {path, style, script, report, files});
    // One response of two lines is left, which also shows that the longer page from before was
    // replaced.
    EXPECT_EQ(page(path, "Observations: ", "Essays").size(), first + 2 + 3);
}

TEST(WebPages, ScorePageHasAsManyHeadingCellsAsDataCells) {
    test::Table7Fixture f;
    onejudge(f, "<b>&x");
    scorepage(f);
    const Lines lines = page(f.path("s.htm"), "Scores: ", "T");
    // Five skeleton lines, 28 heading cells, the end of the table head, three lines for the one
    // judge and three closing lines.
    ASSERT_EQ(lines.size(), 5u + 28 + 1 + 3 + 3);
    // The judge's cells are in the middle one of the three lines.
    const Lines row = cells(lines[5 + 28 + 2]);
    EXPECT_EQ(row.size(), 28u);
    EXPECT_EQ(lines[5], "<TH ALIGN=\"RIGHT\">Score</TH>");
    EXPECT_EQ(lines[5 + 25], "<TH ALIGN=\"LEFT\">Judges</TH>");
    EXPECT_EQ(row[4], ".50");
    // Index 24 is field 25, the element number, in its usual place while flag 29 is Y.
    EXPECT_EQ(row[24], "7");
    // The label as text, without quote marks.
    EXPECT_EQ(row[25], "&lt;b&gt;&amp;x");
    EXPECT_NE(lines[5 + 28 + 2].find("<TD ALIGN=\"LEFT\">&lt;b&gt;&amp;x</TD>"), std::string::npos);
    // The element number first: still 28 cells in both.
    f.a.settings.scorefields[28] = 'N';
    scorepage(f);
    const Lines moved = page(f.path("s.htm"), "Scores: ", "T");
    // The heading over the element numbers is the facet's number, 1, so heading and cell are told
    // apart by 1 and 7.
    EXPECT_EQ(moved[5], "<TH ALIGN=\"RIGHT\">1</TH>");
    EXPECT_EQ(cells(moved[5 + 28 + 2]).front(), "7");
    EXPECT_EQ(cells(moved[5 + 28 + 2]).size(), 28u);
}

namespace {

// A headless chromium where one is installed, "" where none is.
std::string chromium() {
    // The paths are tried in order and the first that this user may execute is taken.
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

}  // namespace

// The page as a browser lays it out: the text of a numeric column's heading
// ends where the column's numbers end (the sort mark takes no room after it).
TEST(WebPages, NumericHeadingsEndOverTheirNumbers) {
    const std::string browser = chromium();
    if (browser.empty()) GTEST_SKIP() << "no chromium to lay the page out";
    test::Table7Fixture f;
    onejudge(f, "Ann");
    scorepage(f);
    // The page with a script that writes, for each column, how many pixels
    // the first row's text ends right of the heading's text.
    std::string text = readfile(f.path("s.htm"));
    // Ranges are measured and not the cells themselves: a heading and its cell share the same
    // right edge, so only the bounds of their text can show a shift. The result goes into an
    // attribute of the body because the browser is asked to print the page's final markup.
    const std::string measure =
        "<script>var gaps = [], heads = document.querySelectorAll('thead th'),"
        " row = document.querySelector('tbody tr').cells;"
        "for (var i = 0; i < heads.length; i++) {"
        "  var h = document.createRange(), d = document.createRange();"
        "  h.selectNodeContents(heads[i]); d.selectNodeContents(row[i]);"
        "  gaps.push(heads[i].getAttribute('align') + ':' +"
        "            (d.getBoundingClientRect().right - h.getBoundingClientRect().right).toFixed(1));"
        "}"
        "document.body.setAttribute('data-gaps', gaps.join(' '));</script>";
    const std::size_t end = text.rfind("</body>");
    ASSERT_NE(end, std::string::npos);
    // Put in just before the last closing body tag, so the table already exists when the script
    // runs.
    text.insert(end, measure);
    test::writefile(f.path("measured.htm"), text);
    // The profile goes into the test's own folder, so the browser does not use the profile of
    // whoever runs the tests.
    const auto run =
        test::runprogram(browser,
                         {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                          "--no-first-run", "--disable-component-update", "--disable-sync",
                          "--user-data-dir=" + f.path("profile"), "--dump-dom", "file://" + f.path("measured.htm")},
                         f.path(""));
    // The script's own text names the attribute too, but without an equals sign and quote after
    // it, so this search finds the attribute that was set. Not finding it means the script did not
    // run, and the browser's error output is shown.
    const std::size_t at = run.out.find("data-gaps=\"");
    ASSERT_NE(at, std::string::npos) << run.err;
    // 11 is the length of the searched text, so the piece runs from just after the opening quote
    // to the closing one.
    std::istringstream gaps(run.out.substr(at + 11, run.out.find('"', at + 11) - at - 11));
    int numeric = 0;
    for (std::string gap; gaps >> gap;) {
        // Left-aligned label columns do not have to end together with their headings.
        if (gap.rfind("RIGHT:", 0) != 0) continue;
        ++numeric;
        // Skips the six characters of RIGHT: and allows a pixel either way for rounding in the
        // layout.
        EXPECT_LE(std::fabs(std::atof(gap.c_str() + 6)), 1.0) << gap;
    }
    // The 28 columns less the two of labels. The count keeps the test from passing when no gap was
    // measured.
    EXPECT_EQ(numeric, 26);
}
