/*
 * Drives the check of whether the data hang together as one connected set, pass by pass.
 * subsetstart empties the table once; subsetstage then counts, consolidates and words the note,
 * until it clears `checking` and later calls return at once.
 */
#include "analysis/run/subsetstage.h"

#include "analysis/core/reportsink.h"
#include "analysis/data/subsets.h"
#include "analysis/run/facetmeans.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// The messages are joined without a blank before numbertext, so the number has to bring its own;
// here it is dropped where the text already ends in one.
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

void subsetstage(const SubsetStage& stage, ReportSink& report, ProgressControl& progress) {
    SubsetTable& t = stage.subsets;
    ModelArrays& m = stage.arrays;
    if (stage.checking == 0) return;
    subsetcount(t, m);
    if (t.nsubsets > 1 || t.unassigned > 0) {
        std::string line = "Consolidating" + numbertext(t.nsubsets) + " subsets";
        if (t.unassigned > 0) line += " and" + numbertext(t.unassigned) + " unassigned data points";
        report.show(line);
        subsetcheck(t, m, progress);
    }
    // Tested again because the consolidation above works on the same table and may have changed
    // the counts.
    if (t.nsubsets > 1 || t.unassigned != 0) {
        stage.note = "Warning (6)! There may be" + numbertext(t.nsubsets) + " disjoint subsets";
        if (t.unassigned > 0)
            stage.note += " and " + withoutblank(numbertext(t.unassigned)) + " data points not assigned to subsets";
    } else {
        t.nsubsets = 0;
        t.subsetchanged = 0;
        subsetsize(t, 0);
        stage.note = "Subset connection O.K.";
        stage.outputline = stage.note;
    }
    countsubsetroots(t);
    // The connected case has just set subsetchanged to 0 and so settles in this same call. With
    // several subsets, checking stays on until a pass changes nothing or a Finish request cuts it
    // short.
    if (t.subsetchanged == 0 || stage.run.fastforward) {
        if (t.nsubsets > 1 || t.unassigned != 0) {
            subsetnumber(t, m);
        } else {
            for (std::u16string& code : m.elemsubsetcode) code.clear();
            for (std::int16_t& flag : m.elemsubsetflag) flag = 0;
        }
        stage.checking = 0;
        report.show(stage.note);
    }
    countsubsetroots(t);
}

}  // namespace kelvor
