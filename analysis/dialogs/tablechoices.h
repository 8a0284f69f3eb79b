#pragma once
// The choices of the Table 4, 6, 7 and 8 request dialogs: how the settings
// fill them when a dialog loads, and how they become settings or the table
// writer's argument when an output button is pressed.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct ModelTables;
struct Settings;

// A facet as the dialogs list it: its number, a blank and its label as the
// UTF8encoded= setting shows it ("2 Judges").
std::string facetitem(const Settings& s, const ModelArrays& m, std::int32_t f);

// A message an option routine shows instead of going on.
struct OptionMessage {
    std::string text;
    int flags = 0;
    std::string caption;
    int helpcontext = 0;
};

// The result of an option routine: the writer's text, or empty with a message.
struct OptionResult {
    std::string text;
    OptionMessage message;
};

// Table 4.
struct UnexpectedTableChoices {
    std::string unexpected;  // threshold box
    std::string usort;
    std::string limit;  // T4maximum box
};
UnexpectedTableChoices loadunexpectedchoices(const Settings& s);
void t4options(Settings& s, const UnexpectedTableChoices& c);

// Table 6.
struct RulersChoices {
    bool showunobserved = false;
    bool subsetsvisible = false, subsetreport = false;
    bool barchart = false, barchartall = false;
    std::string vertical;
    std::string width, height, lowest, highest;  // the four Yardstick= boxes
    bool bymeasure = false;                      // "By measure", else "At ends"
};
RulersChoices loadrulerschoices(const Settings& s, int nsubsets);
void t6options(Settings& s, const RulersChoices& c);

// A check-box list whose first item is "All".
struct CheckList {
    std::vector<std::string> items;
    std::vector<bool> checked;
};
// The click rule of the Table 7 and 8 lists; `clicked` has already been
// toggled by the click. A facet can be checked only while no other is, and
// a checked one cannot be unchecked by clicking it.
void tablelistclick(CheckList& list, std::size_t clicked);

// Table 7.
struct MeasurementReportsChoices {
    CheckList facets;
    bool ascend = false, descend = true;
    bool measure = true, number = false, label = false, fit = false;
    bool showunobserved = false;
};
MeasurementReportsChoices loadmeasurementchoices(const Settings& s, const ModelArrays& m);
// The arrangement codes (mN, 2AN, ...), or empty with a message.
OptionResult t7options(Settings& s, const MeasurementReportsChoices& c);

// Table 8.
struct ScaleStatisticsChoices {
    CheckList structures;
    bool numbers = true, barcharts = true, curves = true;
};
ScaleStatisticsChoices loadscalechoices(const Settings& s, const ModelArrays& r, const ModelTables& models);
// The option text (NBC, NB+,2, ...), or empty with a message.
OptionResult t8options(const ScaleStatisticsChoices& c);

}  // namespace kelvor
