#pragma once
// The axis controls around the chart: the eight sliders, eight spinners and
// eight text boxes that set the shown x and y range, the divisions of both
// axes, the empirical bin width and the smoothing. Each control's procedure
// works on the `Controls` record, the axis records and the chart model; the
// window only forwards the user's moves, clicks and typed text to it and
// mirrors the record afterwards. The axes change in place through
// `setaxes`, the empirical curves are recomputed in place, nothing is
// replotted.
//
// The guard `busyvaluechanged` is held for the whole of a procedure and
// released on every path: a procedure called while it is held does nothing,
// so a slider the program moves runs no procedure of its own (a partner
// moved by a gap rule keeps its old shown value). The empirical-divisions
// slider and the smoothing controls only read it or ignore it. A fault is
// reported once per procedure through `graphfailure`; a refused value
// leaves its record unchanged.
//
// The analysis program's built-in form guards by each slider's own tag
// instead (see `ProgramMove`), ranges its minimum and maximum sliders over
// the natural range itself, has no partner rule on the x sliders, and its
// y spinners move their slider one position.
#include <cstdint>
#include <string>

#include "common/typednumber.h"

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// What the controls set off: the axes' crossings re-applied from the shown
// ranges with the chart repainted, and the four recomputations of the
// empirical curves, each with its from-slider flag (1: the bin width is
// taken again from `SliderEmp`; 0: `binwidth` stays).
class AxisActions {
public:
    virtual ~AxisActions() = default;
    virtual void setaxes() = 0;
    virtual void computeempirical(std::int32_t fromslider) = 0;
    virtual void categoryshares(std::int32_t fromslider) = 0;
    virtual void optionshares(std::int32_t fromslider) = 0;
    virtual void computefitcurves(std::int32_t fromslider) = 0;
};

// `setaxes`: the axes' crossings follow the shown ranges: the x axis crosses
// at the shown y minimum (on the randomness graphs 8 and 11 where the chart
// chooses), the y axis at the shown x minimum. The window repaints the chart.
void setaxes(GraphState& s);

// The engine's own actions: `setaxes` on the chart model and the empirical
// routines on the state. The window adds its repaint.
class EngineActions : public AxisActions {
public:
    EngineActions(EngineHost& host, GraphState& s) : host_(host), s_(s) {}
    void setaxes() override;
    void computeempirical(std::int32_t fromslider) override;
    // With option curves as well, the category block stands before the
    // option block, where the replot leaves `emplowcolumn`.
    void categoryshares(std::int32_t fromslider) override;
    void optionshares(std::int32_t fromslider) override;
    void computefitcurves(std::int32_t fromslider) override;

protected:
    EngineHost& host_;
    GraphState& s_;
};

// Who asks: the smoothing controls recompute the item curves of the "other"
// row only on graph types 2, 12 and 13.
enum class RecomputeCaller { divisions, smoothing };
void recomputeempirical(AxisActions& actions, const GraphState& s, std::int32_t fromslider,
                        RecomputeCaller caller = RecomputeCaller::divisions);

// The smoothing slider's range.
inline constexpr std::int32_t kSmoothingMin = 0, kSmoothingMax = 10;

class AxisControls {
public:
    AxisControls(EngineHost& host, AxisActions& actions, GraphState& s) : host_(host), actions_(actions), s_(s) {}

    // A slider moved to `position` by the user: a change of the minimum and
    // maximum sliders and of `SliderEmp` and `SmoothingSlider`, a click or
    // the end of a drag of the two division sliders.
    void xminslide(std::int32_t position);
    void xmaxslide(std::int32_t position);
    void yminslide(std::int32_t position);
    void ymaxslide(std::int32_t position);
    void xdivslide(std::int32_t position);
    void ydivslide(std::int32_t position);
    void empdivslide(std::int32_t position);
    void smoothingslide(std::int32_t position);

    // A spinner's arrow: ±0.1 on a shown end, ±1 division, the empirical bin
    // width one step of two significant digits, the smoothing slider one
    // position.
    void xmindown();
    void xminup();
    void xmaxdown();
    void xmaxup();
    void ymindown();
    void yminup();
    void ymaxdown();
    void ymaxup();
    void xdivdown();
    void xdivup();
    void ydivdown();
    void ydivup();
    void empdivdown();
    void empdivup();
    void smoothingdown();
    void smoothingup();

    // A box that lost the focus with `text` in it; the box keeps the text
    // unless its procedure rewrites it. Numbers are read locale-free with
    // `valuenumber`, the smoothing box's whole number by `separators`. Text
    // the box cannot take is refused with a plain message naming the box and
    // what it takes; the setting and the box keep the value they had.
    void ydivisionsentered(const std::string& text);
    void xdivisionsentered(const std::string& text);
    void xlowentered(const std::string& text);
    void xhighentered(const std::string& text);
    void ylowentered(const std::string& text);
    void yhighentered(const std::string& text);
    void binwidthentered(const std::string& text);
    void smoothingentered(const std::string& text, const NumberSeparators& separators = userseparators());

private:
    struct Trap;
    // A procedure's frame: skipped while plotmill32's busy flag is held, that
    // flag held for the work, a fault reported once. The built-in form's tag
    // guards stand in the procedures themselves.
    template <typename Work>
    void framed(const char* source, Work work);
    void minmaxslide(const char* source, int end, std::int32_t position);
    void spinend(const char* source);
    void rangebox(const char* source, int end, const std::string& text);
    // A typing mistake: the message, and `boxtext` back to `kept`.
    void refuse(const char* box, const std::string& typed, const std::string& takes, std::string& boxtext,
                const std::string& kept);
    void empdivstep(const char* source, bool down);

    EngineHost& host_;
    AxisActions& actions_;
    GraphState& s_;
};

}  // namespace kelvor::plotmill32
