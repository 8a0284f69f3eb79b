/*
 * Holds the two fixed descriptions of the graph window's forms and the lookups that read them.
 * Callers take a form from one of the two accessors and pass it to the lookups, which translate
 * between the form's graph numbers and the engine's, or find captions and control names. The
 * tables are constant, so the lookups share no changing state and can be called in any order. A
 * name or type that a table does not list gives a fallback, 0 or false.
 */
#include "tools/graphs/standard/engine/variant.h"

#include <array>
#include <cstring>

#include "tools/graphs/standard/engine/graphtypes.h"

namespace kelvor::plotmill32 {

namespace {

// The index is the form's own type and the value the engine's; here the two are equal.
constexpr std::array<std::int32_t, 14> kPlotmill32Types{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The built-in window has no cumulative-threshold graph: its 7 and on are
// plotmill32's 8 and on.
constexpr std::array<std::int32_t, 13> kBuiltinTypes{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};

constexpr std::array<CaptionOverride, 1> kBuiltinCaptions{{{4, "Information Function"}}};

constexpr std::array<LabelCaption, 6> kBuiltinLabels{{
    {"Label1", "Adjust maximum X-value"},
    {"Label31", "Adjust minimum X-value"},
    {"LabelDiv0", "Adjust X-axis divisions"},
    {"Label14", "Adjust Y-axis divisions"},
    {"Label30", "Adjust minimum Y-value"},
    {"Label10", "Adjust maximum Y-value"},
}};

constexpr std::array<ControlPlace, 3> kBuiltinPlaces{{
    {"MSChart1", -12, -12, 10032, 9228},
    {"List1", 3360, 3240, 0, 0},
    {"NonUniformDIF", 11244, 2628, 0, 0},
}};

// The analysis program hands no test curves, multiple-item or option data
// and no absolute axis to its window.
constexpr std::array<const char*, 8> kBuiltinHidden{"TCCButton", "TIFButton",   "MultICCButton",   "TRanButton",
                                                    "Command7",  "Command1Opt", "Command1ProbOpt", "XscaleButton"};
constexpr std::array<const char*, 10> kBuiltinAbsent{"ThurstoneProb", "CopyDataToRStatistics",
                                                     "textyh",        "textyl",
                                                     "textydiv",      "textxl",
                                                     "textxdiv",      "textemp",
                                                     "textsmooth",    "textxh"};

// lasttype is the last index of the type table, 13 for 14 entries. A new type needs both changed
// together, since enginetype checks against both.
const GraphVariant kPlotmill32{
    .name = "plotmill32",
    .version = "5.3.3",
    .lasttype = 13,
    .engineoftype = kPlotmill32Types,
    .captions = {},
    .labels = {},
    .hidden = {},
    .absent = {},
    .places = {},
    .textboxes = true,
    .guard = SliderGuard::busyflag,
    .xpartnerrule = true,
    .spinnerpositions = false,
    .tooltips = true,
    .thresholdrows = true,
    .flippednames = true,
    .empiricalcolorsgoon = true,
    .consistencymessage = true,
    .legendcaption = true,
    .setcolorbackdrop = true,
    .centrelist = true,
    .ownstartup = true,
    .chartpicture = false,
    .services = GraphServices::program,
};

const GraphVariant kBuiltin{
    .name = "minikel",
    .version = "3.87.0",
    .lasttype = 12,
    .engineoftype = kBuiltinTypes,
    .captions = kBuiltinCaptions,
    .labels = kBuiltinLabels,
    .hidden = kBuiltinHidden,
    .absent = kBuiltinAbsent,
    .places = kBuiltinPlaces,
    .textboxes = false,
    .guard = SliderGuard::tags,
    .xpartnerrule = false,
    .spinnerpositions = true,
    .tooltips = false,
    .thresholdrows = false,
    .flippednames = false,
    .empiricalcolorsgoon = false,
    .consistencymessage = false,
    .legendcaption = false,
    .setcolorbackdrop = false,
    .centrelist = false,
    .ownstartup = false,
    .chartpicture = true,
    .services = GraphServices::analysis,
};

// Compares the characters, not the pointers, so a name built elsewhere matches too. An empty list
// gives false.
bool listed(std::span<const char* const> names, const char* control) {
    for (const char* n : names)
        if (std::strcmp(n, control) == 0) return true;
    return false;
}

}  // namespace

const GraphVariant& plotmill32variant() { return kPlotmill32; }
const GraphVariant& builtinvariant() { return kBuiltin; }

std::int32_t enginetype(const GraphVariant& v, std::int32_t own) {
    // The sign is tested before the cast, as a negative number would turn into a huge index. For
    // the built-in form 7 gives 8 and 12 gives 13, while 13 is past lasttype and gives 0.
    if (own < 0 || own > v.lasttype || static_cast<std::size_t>(own) >= v.engineoftype.size()) return 0;
    return v.engineoftype[static_cast<std::size_t>(own)];
}

std::int32_t owntype(const GraphVariant& v, std::int32_t type) {
    if (type <= 0) return 0;
    // Searches the table backwards by trying each own type from 1 up. In the built-in form engine
    // type 8 is found at 7; engine type 7 is not found and gives 0.
    for (std::int32_t own = 1; own <= v.lasttype; ++own)
        if (enginetype(v, own) == type) return own;
    return 0;
}

std::int32_t startingtype(const GraphVariant& v, std::int32_t code) {
    // The clamp works on the form's own numbers, before the conversion. In the built-in form a
    // code of 20 becomes 12 and so engine type 13; a code of 0 becomes 1.
    if (code > v.lasttype) code = v.lasttype;
    if (code < 1) code = 1;
    return enginetype(v, code);
}

const char* typecaption(const GraphVariant& v, std::int32_t type) {
    // The overrides are keyed by engine type, so an own type must go through enginetype first.
    for (const CaptionOverride& c : v.captions)
        if (c.type == type) return c.caption;
    return graphtypenames(type).ycaption;
}

const char* labelcaption(const GraphVariant& v, const char* label, const char* fallback) {
    for (const LabelCaption& l : v.labels)
        if (std::strcmp(l.label, label) == 0) return l.caption;
    return fallback;
}

bool ishidden(const GraphVariant& v, const char* control) { return listed(v.hidden, control); }
bool isabsent(const GraphVariant& v, const char* control) { return listed(v.absent, control); }

}  // namespace kelvor::plotmill32
