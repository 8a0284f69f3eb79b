#pragma once
// The bias/interaction dialog's choices: filled from the bias settings when
// it loads, written back and turned into arrangement codes and the analysis
// selection when an output button is pressed.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"
#include "analysis/dialogs/tablechoices.h"

namespace kelvor {

struct DialogState;
struct ModelArrays;
struct Settings;

struct BiasChoices {
    std::vector<std::string> facets;  // the items of both lists
    std::vector<bool> upper, lower;   // checked items
    std::int32_t reportfacet = 1;     // the facet of "Only report for facet:"
    bool ascend = false, descend = false;
    bool measure = false, fit = false, number = false, label = false;
    bool barchart = false, table13 = false, table14 = false, excel13 = false, excel14 = false;
    bool ability = false;  // "(+) Ability", else "(-) Difficulty"
    std::string zsize, zsig, iterations, element;
};

// The choices as the settings, the facets and the dialog's memory leave them.
BiasChoices biasload(const Settings& s, const ModelArrays& m, const DialogState& d);
// The rule of both lists: the clicked item alone is checked. A click in the
// upper list makes its facet the report facet.
void biaslistclick(BiasChoices& c, bool upperlist, std::size_t clicked);

// What an output button hands to the analysis.
struct BiasRequest {
    std::string codes;  // arrangement codes; empty after a message
    OptionMessage message;
    BiasSelection selection;  // facets and element target
};
// Checks the choices, writes the settings and builds the codes.
BiasRequest biasoptions(Settings& s, const ModelArrays& m, DialogState& d, const BiasChoices& c);

}  // namespace kelvor
