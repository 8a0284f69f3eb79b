#pragma once
// The choices of the Table 4, 6, 7 and 8 request dialogs: how the settings
// fill them when a dialog loads, and how they become settings or the table
// writer's argument when an output button is pressed.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;
struct Settings;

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
struct T4Choices {
    std::string unexpected;  // threshold box
    std::string usort;
    std::string limit;       // T4maximum box
};
T4Choices t4load(const Settings& s);
void t4options(Settings& s, const T4Choices& c);

// Table 6.
struct T6Choices {
    bool showunobserved = false;
    bool subsetsvisible = false, subsetreport = false;
    bool barchart = false, barchartall = false;
    std::string vertical;
    std::string width, height, lowest, highest;  // the four Yardstick= boxes
    bool bymeasure = false;                      // "By measure", else "At ends"
};
T6Choices t6load(const Settings& s, int nsubsets);
void t6options(Settings& s, const T6Choices& c);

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
struct T7Choices {
    CheckList facets;
    bool ascend = false, descend = true;
    bool measure = true, number = false, label = false, fit = false;
    bool showunobserved = false;
};
T7Choices t7load(const Analysis& a);
// The arrangement codes (mN, 2AN, ...), or empty with a message.
OptionResult t7options(Settings& s, const T7Choices& c);

// Table 8.
struct T8Choices {
    CheckList structures;
    bool numbers = true, barcharts = true, curves = true;
};
T8Choices t8load(Analysis& a);
// The option text (NBC, NB+,2, ...), or empty with a message.
OptionResult t8options(const T8Choices& c);

}  // namespace kelvor
