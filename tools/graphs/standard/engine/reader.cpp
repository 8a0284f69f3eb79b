#include "tools/graphs/standard/engine/reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numbertext.h"
#include "common/supportsite.h"
#include "common/textutil.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/numbers.h"
#include "tools/graphs/handover/sections.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

namespace sections = graphs::sections;

// The file ended where a line was needed.
struct NotEnoughData {};

// The highest category a rating scale can have.
constexpr std::int32_t kLargestCategory = 32767;

// One bin of an item's empirical ICC as listed in kEmpiricalIcc.
struct IccBin {
    float x = 0, observed = 0, count = 0, a = 0, b = 0, c = 0;
};

class Reader {
public:
    Reader(graphs::LineSource& lines, EngineHost& host, GraphState& s) : lines_(lines), host_(host), s_(s) {}

    void read();

private:
    bool atend() const { return lines_.atend(); }
    void next() {
        if (!lines_.next(line_)) throw NotEnoughData{};
    }
    bool begins(const char* text) const { return line_.rfind(text, 0) == 0; }
    // The next line must begin with `marker`, case and all.
    void marker(const char* marker) {
        marker_ = marker;
        next();
        if (!begins(marker)) mismatch();
    }
    [[noreturn]] void mismatch() const {
        host_.message("Mismatch at " + marker_ + " l$=" + trimblanks(line_), exenameversion(s_.exename));
        throw EndProgram{1};
    }

    // The current line's leading number as a float; beyond a float it is no
    // number the graphs can use.
    float value() const {
        const float v = static_cast<float>(leadingnumber(line_));
        if (!std::isfinite(v)) mismatch();
        return v;
    }
    float nextvalue() {
        next();
        return value();
    }
    // The next line's number rounded half to even: a code or a count.
    std::int32_t nextwhole() {
        next();
        std::int32_t n = 0;
        if (!fitslong(leadingnumber(line_), n)) mismatch();
        return n;
    }
    // A count that sizes storage: not negative, and no more things than the
    // lines left can hold when each takes `linesper` lines (more is a file
    // that ends early).
    std::int32_t nextcount(std::size_t linesper = 1) {
        const std::int32_t n = nextwhole();
        if (n < 0) mismatch();
        fits(n, lines_.linesleft() / linesper);
        return n;
    }
    // A count that may also be below 1 for "none".
    std::int32_t nextcountornone(std::size_t linesper = 1) {
        const std::int32_t n = nextwhole();
        if (n >= 1) fits(n, lines_.linesleft() / linesper);
        return n;
    }
    // A count of things the rest of the file must hold: the file has ended
    // early when it cannot.
    static void fits(std::int32_t count, std::size_t available) {
        if (!graphs::countfits(count, available)) throw NotEnoughData{};
    }
    // The largest category of kThresholds and kAnchors: no top category above it.
    std::int32_t nextlargestcategory() {
        const std::int32_t m = nextwhole();
        if (m < 0 || m > kLargestCategory) mismatch();
        for (std::int32_t i = 1; i <= s_.catmaxIj.bound(); ++i)
            if (s_.catmaxIj[i] > m) mismatch();
        return m;
    }
    // The comma line "a,b,c" of a bin: a the line's number, b and c those
    // behind the first and the second comma, 0 where a comma is missing.
    void commaline(float& a, float& b, float& c) {
        next();
        a = value();
        const std::size_t first = line_.find(',');
        const std::size_t second = first == std::string::npos ? first : line_.find(',', first + 1);
        b = first == std::string::npos ? 0.0f : static_cast<float>(leadingnumber(line_.substr(first + 1)));
        c = second == std::string::npos ? 0.0f : static_cast<float>(leadingnumber(line_.substr(second + 1)));
        if (!std::isfinite(b) || !std::isfinite(c)) mismatch();
    }
    [[noreturn]] void outofrange(std::int32_t step) const {
        throw Fault{"onlyonce", step, kOutOfRange, "Subscript out of range"};
    }

    float headervalue() {
        next();
        return static_cast<float>(leadingnumber(line_));
    }
    // A header number the axes are built from: none beyond what they can count.
    float headermeasure() {
        next();
        const double v = leadingnumber(line_);
        if (!graphs::headerfits(v)) mismatch();
        return static_cast<float>(v);
    }

    // The test graphs' buttons go together: without test points none of them.
    void notestcurves() {
        s_.controls.TCCButtonVisible = false;
        s_.controls.TIFButtonVisible = false;
        s_.controls.TRanButtonVisible = false;
        s_.tgraphpresent = 0;
    }

    void header();
    bool items();
    void middle();
    void tail();
    void models();
    void testcurves();
    void categorylabels();
    void empiricalicc();
    void categorycurves();
    void optioncurves();
    void testrandomness();
    void difclasses();
    void difbins();

    // Poisson counts spread their probabilities beyond the top category.
    std::int32_t poissonlast() const {
        for (std::int32_t i = 1; i <= s_.modeltypeIj.bound(); ++i)
            if (s_.modeltypeIj[i] == 2) return graphmodel::poissonLastCategory;
        return 0;
    }

    graphs::LineSource& lines_;
    EngineHost& host_;
    GraphState& s_;
    std::string line_;
    std::string marker_;
    std::vector<float> discrimination_;  // kModels: per item, from 1
};

void Reader::header() {
    // The header lines have no marker of their own.
    marker_ = "header";
    s_.umeanSj = headermeasure();
    s_.uscaleSj = headermeasure();
    s_.maxexpSj = headervalue();
    next();
    s_.byitem = asciiupper(trimblanks(line_));
    for (float* x : {&s_.rlowvalueRel, &s_.rhighvalueRel, &s_.rlowvalueAbs, &s_.rhighvalueAbs})
        *x = headermeasure();
    // As the writer counts it: no user scale is one unit per logit.
    if (s_.uscaleSj == 0 || !std::isfinite(s_.uscaleSj)) s_.uscaleSj = 1;
}

// kModels and kDifficulties; false when the file ends right after kDifficulties.
bool Reader::items() {
    marker(sections::kModels);
    const std::int32_t n = nextcount();
    s_.modeltypeIj.resize(n);
    s_.cratemij.resize(n);
    discrimination_.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    for (std::int32_t i = 1; i <= n; ++i) {
        s_.modeltypeIj.set(i, nextwhole());
        // A count model's discrimination follows its type after a comma;
        // without one it is 1. Other models keep none.
        const std::size_t comma = line_.find(',');
        const bool counts = s_.modeltypeIj[i] == 1 || s_.modeltypeIj[i] == 2;
        if (counts) discrimination_[static_cast<std::size_t>(i)] = 1.0f;
        if (counts && comma != std::string::npos) {
            const double c0 = leadingnumber(line_.substr(comma + 1));
            if (!std::isfinite(static_cast<float>(c0))) mismatch();
            discrimination_[static_cast<std::size_t>(i)] = static_cast<float>(c0);
        }
        s_.cratemij.set(i, i);
    }
    marker(sections::kDifficulties);
    if (atend()) {
        s_.dlogit.resize(0);
        return false;
    }
    const std::int32_t measures = nextcount();
    s_.dlogit.resize(measures);
    for (std::int32_t i = 1; i <= measures; ++i) s_.dlogit.set(i, nextvalue());
    return true;
}

// kTopCategories to kDescriptions.
void Reader::models() {
    marker(sections::kTopCategories);
    {
        const std::int32_t n = nextwhole();
        if (n != s_.cratemij.bound()) {
            auto number = [](std::int32_t v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); };
            host_.message("cratemij: " + number(s_.cratemij.bound()) + " catmaxij: " + number(n),
                          std::string("Please report this bug to ") + kSupportsite);
            throw EndProgram{1};
        }
        s_.catmaxIj.resize(n);
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::int32_t top = nextwhole();
            if (top < 0 || top > kLargestCategory) mismatch();
            s_.catmaxIj.set(i, top);
        }
    }
    marker(sections::kThresholds);
    {
        const std::int32_t n = nextcount();
        const std::int32_t m = nextlargestcategory();
        s_.eSj.assign(static_cast<std::size_t>(std::max(m, poissonlast())) + 1, 0.0);
        s_.catlogitSj.resize(n, m);
        s_.catnamesj.resize(n, m);
        for (std::int32_t i = 1; i <= n; ++i) {
            // Category 0 keeps the count models' discrimination.
            if (static_cast<std::size_t>(i) < discrimination_.size())
                s_.catlogitSj.set(i, 0, discrimination_[static_cast<std::size_t>(i)]);
            for (std::int32_t k = 1; k <= s_.catmaxIj[i]; ++k) s_.catlogitSj.set(i, k, nextvalue());
        }
    }
    marker(sections::kAnchors);
    {
        const std::int32_t n = nextcount();
        const std::int32_t m = nextlargestcategory();
        s_.catanchorIj.resize(n, m);
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t k = 1; k <= s_.catmaxIj[i]; ++k) s_.catanchorIj.set(i, k, nextwhole());
    }
    marker(sections::kCategoryOrder);
    {
        const std::int32_t n = nextcount();
        s_.Catbottomj.resize(n);
        for (std::int32_t i = 1; i <= n; ++i) s_.Catbottomj.set(i, nextwhole());
    }
    marker(sections::kDescriptions);
    {
        const std::int32_t n = nextcount();
        s_.descCj.resize(n);
        for (std::int32_t i = 1; i <= n; ++i) {
            next();
            s_.descCj.set(i, graphs::shownlabel(line_));
        }
    }
}

// kTestCurves after its marker, the file not at its end.
void Reader::testcurves() {
    const std::int32_t p = nextcount(3);
    if (p == 0) {
        notestcurves();
        return;
    }
    s_.tgraphpresent = 1;
    s_.tgraphlow = {0, 2, 3};
    s_.tgraphhigh = {0, 2, 3};
    s_.tgraphdataj.resize(p, 3);
    s_.maxtinfo = 1;
    for (std::int32_t i = 1; i <= p; ++i) {
        for (std::int32_t column = 1; column <= 3; ++column) s_.tgraphdataj.set(i, column, nextvalue());
        s_.maxtinfo = std::max(s_.maxtinfo, s_.tgraphdataj(i, 3));
    }
    s_.maxtinfo = std::ceil(s_.maxtinfo);
}

void Reader::categorylabels() {
    marker(sections::kCategoryLabels);
    for (std::int32_t i = 1; i <= s_.catnamesj.rows(); ++i)
        for (std::int32_t k = 0; k <= s_.catmaxIj[i]; ++k) {
            next();
            // An empty label shows the category's raw value.
            const std::string label = graphs::shownlabel(trimblanks(line_));
            s_.catnamesj.set(i, k, label.empty() ? std::to_string(static_cast<long long>(s_.Catbottomj[i]) + k) : label);
        }
}

// kEmpiricalIcc after its count's line: each item's bins up to a line that is exactly
// "*". An item listing more bins than the count raises it.
void Reader::empiricalicc() {
    std::int32_t bins = nextcountornone(3);
    const std::int32_t items = s_.catmaxIj.bound();
    for (BinGrid<float>* e : {&s_.edata4j, &s_.edata4j1, &s_.edata4j2}) e->resize(0, 0);
    s_.empranpresent = false;
    if (bins < 1) {
        for (BinGrid<float>* e : {&s_.edata1j, &s_.edata2j, &s_.edata3j}) e->resize(bins, items);
        // The writer still ends each item's empty list with "*".
        marker_ = sections::kEmpiricalEnd;
        next();
        for (std::int32_t i = 1; i <= items && line_ == sections::kListEnd; ++i) next();
        if (!begins(sections::kEmpiricalEnd)) mismatch();
        return;
    }
    std::vector<std::vector<IccBin>> listed(static_cast<std::size_t>(std::max(items, 0)) + 1);
    for (std::int32_t i = 1; i <= items; ++i) {
        std::vector<IccBin>& own = listed[static_cast<std::size_t>(i)];
        next();
        while (line_ != sections::kListEnd) {
            IccBin bin;
            bin.x = value();
            bin.observed = nextvalue();
            bin.count = nextvalue();
            if (bin.count > 0) {
                s_.empranpresent = true;
                commaline(bin.a, bin.b, bin.c);
                if (static_cast<double>(s_.maxrinfo) * bin.count < bin.a)
                    s_.maxrinfo = static_cast<float>(static_cast<double>(bin.a) / bin.count);
            }
            own.push_back(bin);
            next();
        }
        bins = std::max(bins, static_cast<std::int32_t>(own.size()));
    }
    for (BinGrid<float>* e : {&s_.edata1j, &s_.edata2j, &s_.edata3j}) e->resize(bins, items);
    if (s_.empranpresent)
        for (BinGrid<float>* e : {&s_.edata4j, &s_.edata4j1, &s_.edata4j2}) e->resize(bins, items);
    for (std::int32_t i = 1; i <= items; ++i) {
        std::int32_t k = 0;
        for (const IccBin& bin : listed[static_cast<std::size_t>(i)]) {
            ++k;
            s_.edata1j.set(k, i, bin.x);
            s_.edata2j.set(k, i, bin.observed);
            if (bin.count > 0) {
                s_.edata3j.set(k, i, bin.count);
                s_.edata4j.set(k, i, bin.a);
                s_.edata4j1.set(k, i, bin.b);
                s_.edata4j2.set(k, i, bin.c);
            }
        }
    }
    marker(sections::kEmpiricalEnd);
}

// kCategoryCounts after its marker, the file not at its end; then the kOptionCounts marker.
void Reader::categorycurves() {
    const std::int32_t pairs = nextcount(2);
    s_.allcats = nextcount();
    next();  // read and not used
    s_.empcatmeas.resize(s_.allcats, pairs);
    s_.empcatcnt.resize(s_.allcats, pairs);
    for (std::int32_t j = 1; j <= s_.allcats; ++j) {
        next();
        for (std::int32_t k = 1; !begins(sections::kListEnd); ++k) {
            if (k > pairs) outofrange(13);
            s_.empcatmeas.set(j, k, value());
            s_.empcatcnt.set(j, k, nextvalue());
            next();
        }
    }
    marker(sections::kOptionCounts);
}

// kOptionCounts after its marker, the file not at its end; then the kTestRandomness marker.
void Reader::optioncurves() {
    const std::int32_t pairs = nextcountornone(2);
    if (pairs >= 1) {
        const std::int32_t rows = nextcount();
        const std::int32_t blocks = nextcount();
        const std::int32_t codes = nextwhole();
        const std::int32_t width = nextwhole();
        if (width < 0) mismatch();
        next();
        const std::string codeline = line_;
        // No more codes than the code line and the rest of the file could hold.
        if (codes < 0) mismatch();
        fits(codes, codeline.size() + lines_.linesleft());
        s_.categs = codes;
        s_.catcodes.resize(codes);
        for (std::int32_t i = 1; i <= codes; ++i) {
            const std::size_t from = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(width);
            s_.catcodes.set(i, from < codeline.size() ? codeline.substr(from, static_cast<std::size_t>(width)) : "");
        }
        s_.alloptref.resize(rows);
        s_.empoptmeas.resize(blocks, pairs);
        s_.empoptcnt.resize(blocks, pairs);
        std::int32_t block = 0;
        for (std::int32_t j = 1; j <= rows; ++j) {
            next();
            if (begins(sections::kListEnd)) {
                s_.alloptref.set(j, 0);
                continue;
            }
            if (++block > blocks) outofrange(14);
            s_.alloptref.set(j, block);
            for (std::int32_t k = 1; !begins(sections::kListEnd); ++k) {
                if (k > pairs) outofrange(14);
                s_.empoptmeas.set(block, k, value());
                s_.empoptcnt.set(block, k, nextvalue());
                next();
            }
        }
    }
    marker(sections::kTestRandomness);
}

// kTestRandomness after its marker, the file not at its end: bins up to the line that
// holds a "*".
void Reader::testrandomness() {
    const std::int32_t bins = nextcountornone(3);
    for (List<float>* t : {&s_.trdata1j, &s_.trdata3j, &s_.trdata4j, &s_.trdata4j1, &s_.trdata4j2}) t->resize(bins);
    if (bins < 1) {
        marker(sections::kRandomnessEnd);
        return;
    }
    next();
    for (std::int32_t b = 1; line_.find('*') == std::string::npos; ++b) {
        if (b > bins) outofrange(15);
        const float x = value();
        s_.trdata1j.set(b, x);
        s_.trehighSj = b == 1 ? x : std::max(s_.trehighSj, x);
        s_.trelowSj = b == 1 ? x : std::min(s_.trelowSj, x);
        const float count = nextvalue();
        s_.trdata3j.set(b, count);
        float a = 0, second = 0, third = 0;
        commaline(a, second, third);
        s_.trdata4j.set(b, a);
        s_.trdata4j1.set(b, second);
        s_.trdata4j2.set(b, third);
        // A bin without a count has no mean-square.
        if (count > 0 && static_cast<double>(s_.trmaxrinfo) * count < a)
            s_.trmaxrinfo = static_cast<float>(static_cast<double>(a) / count);
        next();
    }
}

// kDifClasses after its count: the class lines and the title.
void Reader::difclasses() {
    const std::int32_t d = s_.difnumber;
    for (List<std::string>* t : {&s_.diflabel, &s_.difcode}) t->resize(d + 2);
    s_.difcurveselect.resize(d + 2);
    for (std::int32_t i = 1; i <= d; ++i) {
        next();
        std::string text = graphs::shownlabel(trimblanks(line_));
        if (text.empty()) text = "\" \"";
        s_.diflabel.set(i, stripquotes(text));
        // A code in double quotes loses them when no blank stands inside them.
        if (text.size() > 2 && text.front() == '"' && text.back() == '"' && text[1] != ' ' &&
            text[text.size() - 2] != ' ')
            text = text.substr(1, text.size() - 2);
        s_.difcode.set(i, text);
        s_.difcurveselect.set(i, true);
    }
    s_.diflabel.set(d + 2, "Model curve");
    s_.difcode.set(d + 2, "Model");
    s_.diflabel.set(d + 1, "Empirical: All");
    s_.difcode.set(d + 1, "All");
    s_.difcurveselect.set(d + 1, true);
    s_.difcurveselect.set(d + 2, true);
    next();
    s_.pdif = graphs::shownlabel(trimblanks(line_));
}

// kDifBins after its marker, with DIF classes: rows of group, class, bin, count
// and score, tab-separated.
void Reader::difbins() {
    const std::int32_t rows = nextcount();
    s_.bdmin = nextvalue();
    s_.bdslot = nextvalue();
    s_.bdcount.resize(rows);
    s_.bdscore.resize(rows);
    s_.bdmeas.resize(rows);
    s_.bdplaceitems = 0;
    s_.bdplacerows.clear();
    const std::int32_t items = s_.cratemij.bound();
    for (std::int32_t r = 1; r <= rows; ++r) {
        next();
        std::int32_t field[5] = {};
        std::size_t start = 0;
        for (int f = 0; f < 5; ++f) {
            const std::size_t tab = f < 4 ? line_.find('\t', start) : line_.size();
            if (tab == std::string::npos) mismatch();
            if (!fitslong(leadingnumber(line_.substr(start, tab - start)), field[f])) mismatch();
            start = tab + 1;
        }
        const std::int32_t g = field[0], c = field[1];
        if (g < 1 || g > items || c < 1 || c > s_.difnumber) mismatch();
        auto& place = s_.bdplacerows[{g, c}];
        if (place.first == 0) place.first = r;
        place.second = r;
        s_.bdplaceitems = std::max(s_.bdplaceitems, g);
        s_.bdmeas.set(r, static_cast<float>(static_cast<double>(s_.bdslot) * field[2] + s_.bdmin));
        s_.bdcount.set(r, field[3]);
        s_.bdscore.set(r, field[4]);
    }
}

void Reader::read() {
    header();
    if (items()) middle();
    tail();
}

// From kTopCategories to the kTestRandomness marker; the file may end after kCategoryCounts or kOptionCounts.
void Reader::middle() {
    models();
    marker(sections::kTestCurves);
    if (atend()) {
        notestcurves();
        s_.maxrinfo = 1;
        marker(sections::kCategoryCounts);  // meets the end of the file
    }
    testcurves();
    categorylabels();
    marker(sections::kEmpiricalIcc);
    s_.maxrinfo = 1;
    if (atend()) marker(sections::kCategoryCounts);
    empiricalicc();
    marker(sections::kCategoryCounts);
    if (atend()) return;
    categorycurves();
    if (atend()) return;
    optioncurves();
}

// From the test randomness on; the file may end before each section.
void Reader::tail() {
    s_.trehighSj = -1;
    s_.trelowSj = 0;
    s_.trmaxrinfo = 1;
    if (atend()) return;
    testrandomness();
    if (atend()) return;
    marker(sections::kDifClasses);
    if (atend()) return;
    s_.difnumber = nextwhole();
    if (s_.difnumber >= 1) {
        fits(s_.difnumber, lines_.linesleft());
        difclasses();
    }
    marker(sections::kDifBins);
    if (s_.difnumber >= 1) difbins();
    marker(sections::kUniformDif);
}

}  // namespace

void repairranges(GraphState& s) {
    if (s.rhighvalueAbs <= s.rlowvalueAbs) s.rhighvalueAbs = s.rlowvalueAbs + 1;
    if (s.rhighvalueRel <= s.rlowvalueRel) s.rhighvalueRel = s.rlowvalueRel + 1;
    if (s.rhighvalueAbs > 0 && s.rlowvalueAbs < 0 && std::fabs(s.rhighvalueAbs + s.rlowvalueAbs) <= 1) {
        if (-s.rlowvalueAbs >= s.rhighvalueAbs) s.rhighvalueAbs = -s.rlowvalueAbs;
        else s.rlowvalueAbs = -s.rhighvalueAbs;
    }
    if (-s.rlowvalueRel >= s.rhighvalueRel) s.rhighvalueRel = -s.rlowvalueRel;
    else s.rlowvalueRel = -s.rhighvalueRel;
}

void onlyonce(graphs::LineSource& lines, EngineHost& host, GraphState& s) {
    try {
        Reader(lines, host, s).read();
    } catch (const NotEnoughData&) {
        host.message("Graphs: Not enough data in " + s.bignamef + " - please email your control and data file to " +
                         kSupportsite,
                     s.apptitle);
        return;
    }
    repairranges(s);
}

}  // namespace kelvor::plotmill32
