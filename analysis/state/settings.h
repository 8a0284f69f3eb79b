#pragma once
// The settings of one analysis: specification keywords and settings-file
// values, with the starting values a fresh run has before setdefaults().
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/choices.h"

namespace kelvor {

struct Settings {
    // Settings-file values (kelvor.ini)
    YesNoAsk closeonexit = YesNoAsk::unset;
    YesNoAsk graphempirical = YesNoAsk::unset;
    YesNo outputask = YesNo::unset;
    YesNo xtraask = YesNo::unset;
    std::string webpagefonts;
    std::string webpagebold;
    std::string scorefields;     // 29 flags
    std::string residualfields;  // 16 characters, the twelfth a decimals digit
    std::string editor;          // text editor command
    YesNo iterationbars = YesNo::unset;
    std::string folder;  // Folder= of the settings file

    // Specification keywords
    std::string csvalues;  // CSV=: " " fixed fields
    YesNo omitunobserved = YesNo::unset;
    std::string fairscore;
    YesNo hlines = YesNo::unset;
    std::string qm;
    float shiftdelta = 0;
    float convergescore = 0, convergelogit = 0;
    float convergecategoryscore = 0, convergecategorylogit = 0;  // third and fourth Convergence= criteria
    std::int32_t iterations = 0;
    float unexpected = 0;
    YesNo t3onscreen = YesNo::unset;
    std::int32_t t4max = 0;
    std::string t7lgs;
    std::string t8nbc;
    std::string tables;
    std::string usort;
    float xtreme = 0, xtremebias = 0;
    std::int16_t biasdirection = 0;
    std::string arrange;
    std::int16_t biasmode = 0;

    std::int16_t verticalon = 0;
    float hardware = 0;
    float zscoresize = 0, zscoresig = 0;
    float minexp = 0;  // exp(-hardware): floor of counts, variances, log arguments
    std::int32_t keepzero = 0;
    float umean = 0, uscale = 0;
    std::int16_t udecimals = 0;
    std::int16_t barchart = 0;
    std::int16_t subsetmode = 0, subsets = 0;
    std::int16_t baselinetable = 0, pairwisetable = 0;
    YesNo whexact = YesNo::unset;
    TextForm ascii = TextForm::unset;
    TextForm tableformat = TextForm::unset;
    YesNo boxshow = YesNo::unset;
    std::int32_t progresswidth = 0;
    PointCorrelation ptbiserial = PointCorrelation::unset;
    std::int16_t totalscore = 0;
    std::string replication;
    std::string utf8encoded;
    std::string utf8sub;
    std::int16_t reversedsum = 0;
    std::string altseparator;
    std::vector<std::int16_t> interrater;  // 0..0: no inter-rater facet

    // Starting values that setdefaults leaves alone
    std::string title, anchorfilename, graphfilename, residualfilename;
    std::string scorefilename, simulatedfilename, missing, dvalues, yardstick, glabel;
    std::int16_t standarderror = 0;
    std::int16_t lefthand = 0, juxtapose = 0, writeiteration = 0;
    std::string beep;  // the BEL character when Beep= is Y
    std::int16_t query = 0;
    std::string vertical;  // Vertical= codes joined by ","
    std::string delements;
    std::int16_t dataerrormode = 0;
};

}  // namespace kelvor
