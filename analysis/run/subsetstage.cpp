#include "analysis/run/subsetstage.h"

#include "analysis/state/analysis.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/subsets.h"
#include "analysis/run/facetmeans.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// The consolidation's progress line: ">." at the start, "<" at the end.
class ConsolidationProgress : public SubsetProgress {
public:
    explicit ConsolidationProgress(Analysis& a) : a_(a) {}
    bool start() override {
        showmark(a_, ">.");
        return !stopping(a_);
    }
    bool tick() override {
        keypoll(a_);
        return !stopping(a_);
    }
    void end() override { colourline(a_, "<"); }

private:
    Analysis& a_;
};

std::string withoutblank(std::string text) {
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

void subsetstart(const Settings& s, SubsetTable& t, ModelArrays& m) {
    t.nsubsets = 0;
    t.unassigned = 0;
    subsetsize(t, 0);
    if (s.subsetmode != 0) singletongroups(m);
}

void subsetstage(Analysis& a) {
    SubsetTable& t = a.estim.subsets;
    ModelArrays& m = a.arrays;
    if (a.settings.subsetmode == 0) return;
    subsetcount(t, m);
    if (t.nsubsets > 1 || t.unassigned > 0) {
        std::string line = "Consolidating" + numbertext(t.nsubsets) + " subsets";
        if (t.unassigned > 0) line += " and" + numbertext(t.unassigned) + " unassigned data points";
        showline(a, line);
        ConsolidationProgress progress(a);
        subsetcheck(t, m, progress);
    }
    if (t.nsubsets > 1 || t.unassigned != 0) {
        a.subsetnote = "Warning (6)! There may be" + numbertext(t.nsubsets) + " disjoint subsets";
        if (t.unassigned > 0)
            a.subsetnote += " and " + withoutblank(numbertext(t.unassigned)) + " data points not assigned to subsets";
    } else {
        t.nsubsets = 0;
        t.subsetchanged = 0;
        subsetsize(t, 0);
        a.subsetnote = "Subset connection O.K.";
        a.report.outputline = a.subsetnote;
    }
    countsubsetroots(t);
    if (t.subsetchanged == 0 || a.run.fastforward) {
        if (t.nsubsets > 1 || t.unassigned != 0) {
            subsetnumber(t, m);
        } else {
            for (std::u16string& code : m.elemsubsetcode) code.clear();
            for (std::int16_t& flag : m.elemsubsetflag) flag = 0;
        }
        a.settings.subsetmode = 0;
        showline(a, a.subsetnote);
    }
    countsubsetroots(t);
}

}  // namespace kelvor
