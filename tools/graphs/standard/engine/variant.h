#pragma once
// The two forms of the graph window and its engine: plotmill32 on its own,
// and the analysis program's built-in graph window. They differ only through
// this table: the graph-type numbers each form shows, captions, which
// controls it offers, how its axis controls guard against their own writes,
// and whose message and failure services it uses. The engine works in
// plotmill32's type numbers throughout; a form's own numbers are converted at
// its edges (the start type, the buttons, the dialogs' OK, the dispatch).
#include <cstdint>
#include <span>

namespace kelvor::plotmill32 {

// How the axis controls tell their own moves from the user's: one busy flag
// for all, or each slider's own tag text.
enum class SliderGuard { busyflag, tags };

// Where messages and failures go: plotmill32's own dialog and failure report
// (Cancel ends the program), or the analysis program's message window and
// internal-failure message (the run stops).
enum class GraphServices { program, analysis };

struct LabelCaption {
    const char* label;  // the label control's name
    const char* caption;
};

// A control the form places elsewhere, in twips; a width or height of 0
// keeps the control's own.
struct ControlPlace {
    const char* control;
    std::int32_t left, top, width, height;
};

struct CaptionOverride {
    std::int32_t type;  // engine type
    const char* caption;
};

struct GraphVariant {
    const char* name;
    const char* version;                         // shown in `Version`
    std::int32_t lasttype;                       // the form's highest graph type
    std::span<const std::int32_t> engineoftype;  // own type 0..lasttype -> engine type (0 -> 0)
    std::span<const CaptionOverride> captions;   // graph captions that differ from the engine's
    std::span<const LabelCaption> labels;        // slider-group labels that differ
    std::span<const char* const> hidden;         // always hidden buttons
    std::span<const char* const> absent;         // controls the form does not have
    std::span<const ControlPlace> places;        // controls placed elsewhere
    bool textboxes;                              // the eight axis text boxes and `textemp`
    SliderGuard guard;
    bool xpartnerrule;  // the x min/max sliders keep their partner off the end
    // The min/max sliders range over the record's own values with the shown
    // value as position; x spinners step it by .1, y spinners move the slider.
    bool spinnerpositions;
    bool tooltips;  // the slider position tip is detached, ticks every 2
    // Engine differences.
    bool thresholdrows;        // kind-7 (cumulative threshold) rows of the model curves
    bool flippednames;         // type 3 names its curves "up to"/"above" by the flip
    bool empiricalcolorsgoon;  // empirical category curves alone keep the chart's colours (else `nextcolor` from "000")
    // Tables that disagree with the current item: the report-this-bug box
    // that ends the program, or (without it) a subscript fault.
    bool consistencymessage;
    // Window differences.
    bool legendcaption;     // a legend click changes `LegendButton`'s caption
    bool setcolorbackdrop;  // "Set Color" without a curve colours the chart's backdrop (else the window)
    bool centrelist;        // `SelectionButton` centres the list over the chart
    bool ownstartup;        // sizes, colours, caption and version are set at load
    bool chartpicture;      // the copied picture is the chart's own extent (else up to the slider labels)
    GraphServices services;
};

const GraphVariant& plotmill32variant();
const GraphVariant& builtinvariant();

// The engine's type of the form's type `own` (0 when the form has no such
// type), and the form's type of engine type `type` (0 when the form lacks it).
std::int32_t enginetype(const GraphVariant& v, std::int32_t own);
std::int32_t owntype(const GraphVariant& v, std::int32_t type);

// A start type clamped into the form's 1..lasttype, as an engine type.
std::int32_t startingtype(const GraphVariant& v, std::int32_t code);

// The caption of engine type `type` in this form.
const char* typecaption(const GraphVariant& v, std::int32_t type);

// The caption of a slider group's label in this form; `fallback` unless it differs.
const char* labelcaption(const GraphVariant& v, const char* label, const char* fallback);

bool ishidden(const GraphVariant& v, const char* control);
bool isabsent(const GraphVariant& v, const char* control);

}  // namespace kelvor::plotmill32
