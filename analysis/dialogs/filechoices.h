#pragma once
// The choices of the file request dialogs: the field layout shared by the
// score, residual and graph requests, the score facets and file names, the
// field selections, the Quillmar letters, the anchor-file flags and the
// empirical-curves question.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/dialogs/tablechoices.h"
#include "analysis/state/choices.h"

namespace kelvor {

struct ModelArrays;
struct ModelTables;
struct Settings;
class DialogServices;

// Field layout: the run-wide CSV=, heading-line and QM= settings. The
// designed defaults are fixed fields, headings, "," and a double quote.
struct LayoutChoices {
    enum class Kind { tab, character, fixed } kind = Kind::fixed;
    std::string character = ",";
    bool headings = true;
    bool quote = false;
    std::string quotechar = "\"";
};
LayoutChoices layoutload(const Settings& s);
void layoutoptions(Settings& s, const LayoutChoices& c);

// Score files: the facet list ("All", then one item per facet) and the layout.
struct ScoreChoices {
    CheckList facets;
    LayoutChoices layout;
    bool showunobserved = false;
};
ScoreChoices scoreload(const Settings& s, const ModelArrays& m);
// Ticking a facet unticks "All"; ticking "All" unticks every facet.
void scorelistclick(CheckList& list, std::size_t clicked);
// Writes the settings; returns the selection text, "1" per chosen facet
// (every facet when none is ticked, which then ticks "All").
std::string scoreoptions(Settings& s, ScoreChoices& c);
// The chosen facets of a selection text, ascending.
std::vector<std::int32_t> chosenfacets(const std::string& selection);

// File names.
// `name` with "." + facet before its extension (at the end when it has none).
std::string facetfilename(const std::string& name, std::int32_t facet);
// The permanent score name: ".txt" added when the name has no extension.
std::string scorebasename(const std::string& chosen);
// A workbook name: ".xls" added unless it ends ".xls" or ".xlsx" in any case.
std::string excelbasename(const std::string& chosen);
// An SPSS name: ".sav" added unless it ends ".sav" in any case.
std::string spssname(const std::string& chosen);
// The R stem: the name up to its extension dot, then ".".
std::string rworkspacestem(const std::string& chosen);
// `chosen` with `extension` added when it has none.
std::string withextension(const std::string& chosen, const std::string& extension);

// Field selections.
// The 29 score-field flags from the ticked boxes (1..29 at 0..28).
std::string scorefieldsfrom(const std::vector<bool>& ticked);
std::vector<bool> scorefieldticks(const std::string& scorefields);
// The caption of score field 11 by Pt-biserial=.
std::string pointfieldcaption(PointCorrelation ptbiserial);
// "Make this the default": appends the score selection to the settings
// file and returns it, for the run's settings.
std::string scoredefault(const std::vector<bool>& ticked, DialogServices& services);

// The 16-character residual selection: the fields ticked and, at the
// twelfth place, the first digit of the typed decimals (2 for a non-number).
std::string residualfieldsfrom(const std::vector<bool>& ticked, const std::string& decimals);
std::vector<bool> residualfieldticks(const std::string& residualfields);
std::string residualfielddecimals(const std::string& residualfields);
// "Make this the default": appends the residual selection, and returns it.
std::string residualdefault(const std::vector<bool>& ticked, const std::string& decimals, DialogServices& services);
// The response selection of the residual writers: 2 x used + unused.
std::int16_t responseselection(bool used, bool unused);

// Quillmar.
struct QuillmarChoices {
    std::vector<std::string> items;
    std::vector<std::int32_t> facets;  // the facet of each item
    std::vector<bool> rows, columns;
    bool rowanchor = false, columnanchor = false, structureanchor = false;
    bool structureenabled = false;
    int data = 1;  // 1 first, 2 last, 3 sum of datapoints, 4 no data; 0 none chosen
};
QuillmarChoices quillmarload(const Settings& s, const ModelArrays& m, const ModelTables& models);
OptionResult quillmaroptions(const QuillmarChoices& c);

// Anchor file: flag, data and current-settings texts for anchorsout.
struct AnchorChoices {
    bool anchorflags = true, currentsettings = false, withdata = false;
};
struct AnchorTexts {
    std::string flag, data, current;
};
AnchorTexts anchoroptions(const AnchorChoices& c);

// The empirical-curves decision before a graph request: "YY", "YN", "N" or
// "ask" when the question is to be shown.
std::string graphdecision(std::int64_t obscount, YesNoAsk graphempirical);
// "Do Graphs": the answer, changing and appending the setting when `always`.
std::string graphselanswer(Settings& s, bool yes, bool always, DialogServices& services);

}  // namespace kelvor
