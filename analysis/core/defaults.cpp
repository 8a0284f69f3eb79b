/*
 * Puts a run into its starting state. The Analysis overload first fills the settings through the
 * Settings overload, then resets report texts, the field list, control flags and model counts.
 * Values are assigned outright, so a call after settings have been read would overwrite them. One
 * default depends on the machine: iteration bars follow the user's language.
 */
#include "analysis/core/defaults.h"

#include <cmath>

#include "analysis/state/analysis.h"
#include "common/platform/userlocale.h"

namespace kelvor {

// The whole code must match, so "zh" gives no but a longer tag such as "zh-TW" would give yes.
YesNo iterationbarsfor(const std::string& language) {
    // Arabic, Chinese, Greek, Hebrew, Japanese, Korean, Thai, Persian, Vietnamese
    // ("iw" is the older code for Hebrew).
    static const char* const noBars[] = {"ar", "zh", "el", "he", "iw", "ja", "ko", "th", "fa", "vi"};
    for (const char* l : noBars)
        if (language == l) return YesNo::no;
    return YesNo::yes;
}

void setdefaults(Settings& s) {
    s.iterationbars = iterationbarsfor(platform::userLanguage());
    s.altseparator = std::string(1, static_cast<char>(255));
    s.closeonexit = YesNoAsk::ask;
    s.graphempirical = YesNoAsk::ask;
    s.outputask = YesNo::yes;
    s.xtraask = YesNo::yes;
    s.webpagefonts = "Lucida Console, Andale Mono, Courier New";
    s.webpagebold = " ";
    s.scorefields = std::string(29, 'Y');
    s.residualfields = std::string(11, 'Y') + "2YYYY";
    s.editor.clear();  // found at start-up from the desktop's settings
    s.csvalues = " ";
    s.omitunobserved = YesNo::yes;
    s.fairscore = "M";
    s.hlines = YesNo::yes;
    s.qm.clear();
    s.shiftdelta = 0.5f;
    s.convergescore = 0.5f;
    s.convergelogit = 0.01f;
    s.iterations = 0;
    s.unexpected = 3;
    s.t3onscreen = YesNo::yes;
    s.t4max = 100;
    s.t7lgs = "LGS";
    s.t8nbc = "NBC";
    s.tables = "Y";
    s.usort = "u";
    s.xtreme = 0.3f;
    s.xtremebias = 0.5f;
    s.biasdirection = 1;
    s.arrange = "mN,fN,N";
    s.biasmode = 0;
    s.interrater.assign(1, 0);
    s.verticalon = -1;
    s.hardware = 80;
    s.zscoresize = 0;
    s.zscoresig = 0;
    // Derived from hardware, so it must be set after it: exp(-80) is about 1.8e-35.
    s.minexp = std::exp(-s.hardware);
    s.keepzero = 0;
    s.umean = 0;
    s.uscale = 1;
    s.udecimals = 2;
    s.barchart = 1;
    s.subsetmode = 1;
    s.subsets = 0;
    s.baselinetable = 1;
    s.pairwisetable = -1;
    s.whexact = YesNo::yes;
    s.ascii = TextForm::ascii;
    s.tableformat = TextForm::ascii;
    s.boxshow = YesNo::yes;
    s.progresswidth = 59;
    s.ptbiserial = PointCorrelation::measure;
    s.totalscore = -1;
    s.replication = "R";
    s.utf8encoded = "?";
    s.utf8sub = ".";
    s.reversedsum = -1;
}

void setdefaults(Analysis& a) {
    setdefaults(a.settings);
    a.report.residualtext.clear();
    a.report.changetext.clear();
    a.report.sharetext.clear();
    // One empty entry, so that index 0 exists before a message is added.
    a.report.messages.assign(1, std::string());
    a.spec.nfields = 255;
    // One slot more than nfields, so that an index of 255 is still valid.
    a.spec.fields.assign(256, std::string());
    a.spec.specused = std::string(70, ' ');
    // Holds the warning from the start, so a run that never replaces the note still carries it.
    a.subsetnote = "Warning (5)! Subset connection not verified";

    RunControl& r = a.run;
    r.batch = false;
    r.iterating = false;
    r.fastforward = false;
    r.stepfactor = 1;

    ModelArrays& m = a.arrays;
    m.nfacets = 0;
    m.datafacets = 0;
    m.activepositions = 0;
    m.maxdatacode = -1;
    m.nratingscales = -1;
    m.elemslots = 0;
    m.ninstances = -1;
    m.nmodels = -1;
    m.nscales = -1;
}

}  // namespace kelvor
