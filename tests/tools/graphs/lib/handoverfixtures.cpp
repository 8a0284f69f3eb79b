/*
 * Builds graph hand-over files as lists of text lines, by two routes. One runs the essays example,
 * or a copy with changed control text, through the analysis in a scratch folder and reads back
 * what the Graphs menu request wrote; these results sit in function-local statics, so later calls
 * reuse them. The other fills a HandoverInput and a GraphData by hand and passes them to the
 * writer through written(). The splicing functions take such lines by value, find a section by its
 * marker and return a changed copy, so the cached lists stay as they were.
 */
#include "tests/tools/graphs/lib/handoverfixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "analysis/app/graphmenu.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"

namespace kelvor::graphtest {

namespace fs = std::filesystem;

namespace {

// The run as the window runs it: it stays open for the menus afterwards.
class WindowHost : public test::RecordingHost {
public:
    bool interactive() const override { return true; }
};

// Keeps the process's settings folder and current folder as they were.
class Surroundings {
public:
    // The old value is copied into saved_ because setenv may invalidate the pointer that getenv
    // returned. had_ tells an unset variable from one set to an empty text, which the destructor
    // must restore differently.
    explicit Surroundings(const std::string& config) : folder_(fs::current_path()) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_ = old != nullptr;
        if (had_) saved_ = old;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~Surroundings() {
        // With an error_code a failure to go back does not throw; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::current_path(folder_, ec);
        if (had_)
            ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

private:
    fs::path folder_;
    std::string saved_;
    bool had_ = false;
};

// `control` analysed in process, then the Graphs menu's Enhanced request for
// each of `entries` (name, facet; 0 the Scales entry), with empirical curves
// ("essays-<name>") and without ("...-nocurves").
std::vector<NamedFile> makeessays(const std::string& control,
                                  const std::vector<std::pair<std::string, std::int32_t>>& entries) {
    const std::string dir = test::scratchfolder();
    fs::create_directories(dir + "/config/kelvor");
    fs::create_directories(dir + "/program");
    test::writefile(dir + "/config/kelvor/kelvor.ini", "Editor = /bin/true\r\n");
    test::writefile(dir + "/essays.txt", control);
    std::vector<NamedFile> files;
    {
        // keep is declared first and so destroyed last, once the analysis and its host are gone.
        // The block ends before remove_all, so the old current folder is back before the scratch
        // folder is deleted.
        Surroundings keep(dir + "/config");
        WindowHost host;
        Analysis a{host};
        // No graph program beside it: the hand-over is written, none is started.
        a.programfolder = dir + "/program";
        runanalysis(a, {dir + "/essays.txt", dir + "/out.txt", "Xtraask=N"});
        for (const auto& [name, facet] : entries) {
            // The file with curves comes first, so entry n (from 0) lands at 2n with curves and at
            // 2n + 1 without. labelledessays() relies on this order when it takes element 1.
            for (const bool curves : {true, false}) {
                kelvor::GraphData g;
                const std::string path = graphmenurequest(a, g, enhancedgraphs, facet, curves ? "Y" : "YN");
                if (path.empty()) {
                    // An empty path means the request gave no file. The messages the host recorded
                    // go into the exception, so the failure shows what the analysis said.
                    std::string shown;
                    for (const auto& line : host.lines) shown += "\n" + line.second;
                    throw std::runtime_error("no hand-over file for essays " + name + shown);
                }
                files.push_back({"essays-" + name + (curves ? "" : "-nocurves"), test::readlines(path)});
            }
        }
        // The lines were read into `files` above, so the temporary files are no longer needed.
        a.temp.removeAll();
    }
    fs::remove_all(dir);
    return files;
}

// Thresholds, anchors and labels are indexed by category, so each takes top + 1 entries: top 2
// needs three, with a 0 in front of the two real thresholds. Fields not passed here, such as
// modeltype or stepoffset, keep their defaults until the caller sets them.
HandoverItem item(std::int16_t top, float measure, const std::string& description, std::vector<float> thresholds,
                  std::vector<std::int16_t> anchors, std::vector<std::string> labels) {
    HandoverItem i;
    i.top = top;
    i.measure = measure;
    i.description = description;
    i.thresholds = std::move(thresholds);
    i.anchors = std::move(anchors);
    i.labels = std::move(labels);
    return i;
}

// All six arguments are floats, so a swapped pair still compiles; keep the order x, observed
// total, count, z², W, y².
EmpiricalBin bin(float x, float observed, float count, float zsquared, float variance, float sqresidual) {
    EmpiricalBin b;
    b.x = x;
    b.observed = observed;
    b.count = count;
    b.zsquared = zsquared;
    b.variance = variance;
    b.sqresidual = sqresidual;
    return b;
}

}  // namespace

// Four entries with two files each give eight. If the first call throws, the static stays
// uninitialised and the next call tries again.
const std::vector<NamedFile>& essaysfiles() {
    static const std::vector<NamedFile> files =
        makeessays(test::readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt"),
                   {{"scales", 0}, {"facet1", 1}, {"facet2", 2}, {"facet3", 3}});
    return files;
}

// Below "Data =" the digit right after a row's last comma is lowered by one, so the element
// numbers in front of it stay: "1,2,3,5" becomes "1,2,3,4".
std::string countessays(const std::string& model) {
    // The ratings 1..5 become counts 0..4.
    std::string text = test::readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    const std::size_t models = text.find("Models = ?,?,?,R5");
    // 17 is the length of the searched text, so the rest of the line survives. If the text were
    // absent, models would be npos and replace would throw std::out_of_range.
    text.replace(models, 17, "Models = ?,?,?," + model);
    std::size_t line = text.find("Data =\n");
    // 7 is the length of "Data =" with its line feed; everything through that line is copied
    // before the rows are handled.
    std::string out = text.substr(0, line + 7);
    for (std::size_t at = line + 7; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A last row without a line feed runs to the end of the text and is written back without
        // one.
        std::string row = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t comma = row.rfind(',');
        // Rows without a comma, with nothing after it, or with another character there pass
        // through unchanged; a 0 is therefore not lowered.
        if (comma != std::string::npos && comma + 1 < row.size() && row[comma + 1] >= '1' && row[comma + 1] <= '5')
            row[comma + 1] = static_cast<char>(row[comma + 1] - 1);
        out += row + (end == std::string::npos ? "" : "\n");
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

const std::vector<NamedFile>& countfiles() {
    static const std::vector<NamedFile> files = [] {
        std::vector<NamedFile> both;
        for (const auto& [model, name] : {std::pair{"B4", "binomial"}, {"P", "poisson"}}) {
            // The temporary vector lives until the loop ends, so its files can be moved out.
            for (NamedFile& f : makeessays(countessays(model), {{"scales", 0}})) {
                // The first 6 characters are "essays", so "essays-scales-nocurves" becomes
                // "count-binomial-scales-nocurves".
                f.name.replace(0, 6, "count-" + std::string(name));
                both.push_back(std::move(f));
            }
        }
        return both;
    }();
    return files;
}

// The reference points into the static list, so callers may keep it. An unknown name throws
// instead of giving an empty file.
const Lines& countscales(const std::string& name) {
    for (const NamedFile& f : countfiles())
        if (f.name == name) return f.lines;
    throw std::runtime_error("no count-model hand-over named " + name);
}

const Lines& labelledessays() {
    static const Lines lines = [] {
        std::string text = test::readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
        const std::size_t models = text.find("Models = ?,?,?,R5");
        // The inserted text ends in ";", so whatever followed R5 on the original line now comes
        // after that sign.
        text.replace(models, 17,
                     "Models = ?,?,?,Quality\nRating scale = Quality, R5\n1 = weak\n2 = fair\n3 = good\n"
                     "4 = strong\n5 = excellent\n*\n;");
        return makeessays(text, {{"scales", 0}})[1].lines;
    }();
    return lines;
}

const Lines& essays(const std::string& name) {
    for (const NamedFile& f : essaysfiles())
        if (f.name == name) return f.lines;
    throw std::runtime_error("no essays hand-over named " + name);
}

Lines written(const HandoverInput& in, const GraphData& g) { return handoverlines(in, g); }

namespace {

// Shared base of onescale() and onescalecurves(), which differ just in their bins. The lists in
// GraphData::items count from 1, hence the empty one in front, while HandoverInput::items counts
// from 0.
Lines scaleofthree(std::vector<EmpiricalBin> bins) {
    HandoverInput in;
    in.umean = 0;
    in.uscale = 1;
    in.hardware = 80;
    in.maxcategory = 2;
    in.items.push_back(item(2, 0, "Agreement", {0, -1, 1}, {0, 1, 1}, {"0 Disagree", "1 Neutral", "2 Agree"}));
    GraphData g;
    g.items = {{}, std::move(bins)};
    g.xaxislow = -4;
    g.xaxishigh = 4;
    return written(in, g);
}

}  // namespace

Lines onescale() { return scaleofthree({}); }

Lines countscale(std::int16_t modeltype, float discrimination, std::int16_t top) {
    HandoverInput in;
    in.uscale = 1;
    in.hardware = 80;
    in.maxcategory = top;
    HandoverItem counts = item(top, 0, "Counts", std::vector<float>(std::size_t(top) + 1, 0.0f),
                               std::vector<std::int16_t>(std::size_t(top) + 1, 1), {});
    // With top 3 the labels are "0 n0", "", "2 n2" and "3 n3", one per category like the
    // thresholds and anchors.
    for (std::int16_t k = 0; k <= top; ++k)
        counts.labels.push_back(k == 1 ? "" : std::to_string(k) + " n" + std::to_string(k));
    counts.modeltype = modeltype;
    counts.discrimination = discrimination;
    in.items.push_back(counts);
    GraphData g;
    g.xaxislow = -3;
    g.xaxishigh = 3;
    return written(in, g);
}

Lines onescalecurves() {
    // The writer lists a bin's sums as z², W, y²: the outfit, infit
    // denominator and numerator sums.
    return scaleofthree({bin(.1f, 1, 2, .8f, .5f, .4f), bin(.2f, 2, 2, 1, 1, 1), bin(1.5f, 8, 4, 4, 2, 2)});
}

// The category cells run on from one element to the next: three for top 2 and two for top 1 make
// categorycells 5. A change to an item's top must be carried into catfreq and categorycells as
// well.
Lines twoelements() {
    HandoverInput in;
    in.umean = 50;
    in.uscale = 2;
    in.hardware = 80;
    in.elements = true;
    in.maxcategory = 2;
    in.items.push_back(item(2, .5f, "7. Élément 7", {0, -1, 1}, {0, 1, 2}, {"0 low", " 1 mid ", "2 high"}));
    in.items.push_back(item(1, -1.25f, "8.  Zed ", {0, 0}, {0, 1}, {"0", "1"}));
    in.items[0].stepoffset = 1;
    // The pair is the same for any element and measure, so the hand-worked totals do not depend on
    // the point.
    in.expectinfo = [](std::size_t, double) { return std::pair<double, double>(.5, .125); };
    GraphData g;
    g.items = {{},
               {bin(-1, 1.5f, 3, 9, .75f, .25f), bin(0, 2, 4, 1, 1, .5f)},
               {bin(.5f, 0, 0, 0, 0, 0), bin(1, 1, 2, 0, .5f, .25f)}};
    g.catfreq = {{{-1, 1}}, {{0, 2}, {1, 3}}, {}, {{.5f, 1}}, {{1, 2}}};
    g.categorycells = 5;
    g.test = {bin(0, 0, 5, 10, 1, .5f)};
    g.xaxislow = -1;
    g.xaxishigh = 1;
    return written(in, g);
}

// Four elements lie at .25, .5, .75 and 1. GraphData::items gets count + 1 empty lists because
// slot 0 belongs to no element.
Lines dichotomies(int count) {
    HandoverInput in;
    in.uscale = 1;
    in.hardware = 80;
    in.elements = true;
    in.maxcategory = 1;
    for (int k = 1; k <= count; ++k)
        in.items.push_back(item(1, .25f * float(k), "Item " + std::to_string(k), {0, 0}, {0, 1}, {"0", "1"}));
    GraphData g;
    g.items.resize(std::size_t(count) + 1);
    g.xaxislow = -3;
    g.xaxishigh = 3;
    return written(in, g);
}

// rfind from position 0 can match just at the start of a line, so "3*" does not find "13*". A
// missing marker throws, so callers can use the index unchecked.
std::size_t markerline(const Lines& lines, const std::string& marker) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(marker, 0) == 0) return i;
    throw std::runtime_error("no line " + marker);
}

// at() throws std::out_of_range for an index past the end, so a wrong index cannot pass unnoticed.
Lines replaced(Lines lines, std::size_t index, const std::string& text) {
    lines.at(index) = text;
    return lines;
}

// A count past the end gives all the lines.
Lines firstlines(const Lines& lines, std::size_t count) {
    return Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())));
}

Lines withoptions(Lines lines) {
    const std::size_t at = markerline(lines, "14*") + 1;  // its count "0"
    // After the five sizes and the code line (3 × 2 = 6 characters, the last blank included) come
    // the rows, each closed by "*": (-1.5, 4) and (.5, 6), then the empty row 2, then (2, 7).
    const Lines section = {"2", "3", "2", "3", "2", "A B C ", "-1.5", "4", "0.5", "6", "*", "*", "2", "7", "*"};
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), section.begin(), section.end());
    return lines;
}

// Lines through "17*" are kept, so options spliced in at "14*" survive. The counts of classes and
// rows come from the lists themselves; the uniform values carry no count, so the caller must
// supply items × classes of them.
Lines withdif(Lines lines, const DifSections& dif) {
    const std::size_t at = markerline(lines, "17*") + 1;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
    auto append = [&lines](const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    lines.push_back(std::to_string(dif.classes.size()));
    append(dif.classes);
    append({dif.title, "18* END OF PDIF CODE LIST", std::to_string(dif.rows.size()), dif.bdmin, dif.bdslot});
    append(dif.rows);
    lines.push_back("19* END OF PDIF VALUE LIST");
    append(dif.uniform);
    lines.push_back("20*");
    return lines;
}

Lines withdif(Lines lines) {
    // The line after "3*" holds the number of items. With two classes, two items get the uniform
    // values 1.5, 2.5, 3.5 and 4.5.
    const std::size_t items = static_cast<std::size_t>(std::stoll(lines.at(markerline(lines, "3*") + 1)));
    DifSections dif{
        {" \"Girls\" ", "'Boys'"}, "  Gender  ", "-2", "0.5", {"1\t1\t4\t10\t7", "1\t2\t6\t5\t3", "1\t1\t5\t2\t1"}, {}};
    for (std::size_t v = 1; v <= items * 2; ++v) dif.uniform.push_back(std::to_string(v) + ".5");
    return withdif(std::move(lines), dif);
}

// A slot's measure is bdmin + slot × bdslot: slot 2 is -2 + 2 × .5 = -1 and slot 6 is 1. One item
// and two classes need two uniform values.
Lines onescaledif() {
    return withdif(onescalecurves(), {{"A", "B"},
                                      "Gender",
                                      "-2",
                                      "0.5",
                                      {"1\t1\t2\t3\t2", "1\t1\t6\t2\t3", "1\t2\t3\t4\t2", "1\t2\t5\t1\t1"},
                                      {"0.3", "-0.3"}});
}

std::string filetext(const Lines& lines, const std::string& lineend) {
    std::string text;
    for (const std::string& l : lines) text += l + lineend;
    return text;
}

void writehandover(const std::string& path, const Lines& lines, const std::string& lineend) {
    // Binary mode writes the line ends as given on any platform. The test after the write also
    // catches a file that did not open.
    std::ofstream out(path, std::ios::binary);
    out << filetext(lines, lineend);
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The cached lists are copied, then the small files added: 8 + 4 + 5 = 17.
std::vector<NamedFile> allfiles() {
    std::vector<NamedFile> files = essaysfiles();
    for (const NamedFile& f : countfiles()) files.push_back(f);
    files.push_back({"onescale", onescale()});
    files.push_back({"onescale-curves", onescalecurves()});
    files.push_back({"twoelements", twoelements()});
    files.push_back({"twoelements-options-dif", withdif(withoptions(twoelements()))});
    files.push_back({"onescale-dif", onescaledif()});
    return files;
}

}  // namespace kelvor::graphtest
