/*
 * Holds the names of the graph types and brings the state to its first graph. `Starting` takes the
 * captions from the state's variant but the y-axis titles straight from the table here.
 */
#include "tools/graphs/standard/engine/graphtypes.h"

#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

// Row 0 is the pair of empty texts that an unknown type gets, so a caller always receives usable
// strings.
constexpr GraphTypeNames kNames[kGraphTypes + 1] = {
    {"", ""},
    {"Category Probability Curves", "Category Probability"},
    {"Expected Score ICC", "Score on Item"},
    {"Cumulative Probability Plot", "Cumulative Probability"},
    {"Item Information Function", "Information"},
    {"Category Information Function", "Category Information"},
    {"Conditional Probability Plot", "Conditional Probability"},
    {"Cumulative Probabilities Plot", "Cumulative Probabilities"},
    {"Empirical Randomness Plot", "Mean-square (Logarithmic)"},
    {"Test Characteristic Curve", "Expected Score on Test"},
    {"Test Information Function", "Information"},
    {"Test Randomness Distribution", "Mean-square (Logarithmic)"},
    {"Item Characteristic Curves", "Score on Item"},
    {"Non-uniform DIF Curves", "Score on Item"},
};

}  // namespace

GraphTypeNames graphtypenames(std::int32_t type) { return type >= 1 && type <= kGraphTypes ? kNames[type] : kNames[0]; }

void Starting(GraphState& s) {
    if (s.actiontype > kGraphTypes) s.actiontype = kGraphTypes;
    if (s.actiontype < 1) s.actiontype = 1;
    // Relies on the clamping above: a starting type of 20 has become 13 and takes x record 2, the
    // absolute one, while 0 has become 1 and takes record 1.
    s.xtype = s.actiontype > 8 ? 2 : 1;
    s.currentitem = 1;
    for (std::int32_t type = 1; type <= kGraphTypes; ++type) {
        s.yhold[static_cast<std::size_t>(type)].ycaption = typecaption(*s.variant, type);
        s.yhold[static_cast<std::size_t>(type)].ytitle = kNames[type].ytitle;
    }
}

}  // namespace kelvor::plotmill32
