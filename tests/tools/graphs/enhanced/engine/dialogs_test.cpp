// What the right-hand buttons ask of the chart, and the rules of the item
// list, the colour dialog, the margin dialog, the customize dialog and the
// message window with its drawn button row.
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

#include "tests/tools/graphs/enhanced/engine/engineplot.h"
#include "tools/graphs/enhanced/engine/customize.h"
#include "tools/graphs/enhanced/engine/itemlist.h"
#include "tools/graphs/enhanced/engine/margins.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/model/guards.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;
using kelvor::graphmodel::whenidle;

namespace {

// Every assembly sets the title first, so a title set tells a rebuild from
// a redraw even when the assembly then finds nothing to draw.
struct RecordingWindow : HeadlessWindow {
    using HeadlessWindow::HeadlessWindow;
    // Calls in order of arrival. Each override notes the call and then passes it to the base, so
    // titles and captions can still be read from the window.
    std::vector<std::string> calls;
    void settitle(const std::string& text) override {
        calls.push_back("title");
        HeadlessWindow::settitle(text);
    }
    void buttonvisible(RightButton button, bool visible) override {
        // Visibility changes of other buttons leave no entry, so an empty list does not rule them
        // out.
        if (button == RightButton::flipcurves) calls.push_back(visible ? "show 13" : "hide 13");
        HeadlessWindow::buttonvisible(button, visible);
    }
    void render() override {
        calls.push_back("render");
        HeadlessWindow::render();
    }
};

struct RecordingPlot {
    // Members are built in the order declared: the window needs the state, and the engine needs
    // the data, the state and the window, so e has to stay last.
    GraphData g = EnginePlot(twoelements()).g;
    DisplayState s;
    RecordingWindow w{s};
    GraphEngine e{g, s, w};
    RecordingPlot() {
        initialflags(1, s);
        e.buildaxes();
        e.opening();
        // Whatever the opening logged is dropped, so a test counts from its first press.
        w.calls.clear();
    }
    bool rebuilt() const { return std::find(w.calls.begin(), w.calls.end(), "title") != w.calls.end(); }
    int renders() const { return int(std::count(w.calls.begin(), w.calls.end(), "render")); }
};

// A grid held as rows of cells; a missing row or cell reads "".
CellReader grid(const std::vector<std::vector<std::string>>& rows) {
    // The rows are captured by value because the reader outlives the temporary vectors that the
    // tests pass in.
    return [rows](std::int64_t row, int column) {
        // The sign is tested before the cast to size_t, where a negative row would turn into a
        // huge index.
        if (row < 0 || row >= std::int64_t(rows.size())) return std::string();
        const auto& cells = rows[std::size_t(row)];
        return column >= 0 && column < int(cells.size()) ? cells[std::size_t(column)] : std::string();
    };
}

}  // namespace

TEST(RightButtons, RebuildRedrawOrNeither) {
    enum Asks { rebuild, redraw, neither };
    std::map<int, Asks> want;
    for (int b : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) want[b] = rebuild;
    want[12] = want[30] = redraw;
    for (int b : {18, 31, 32, 33}) want[b] = neither;
    for (const auto& [button, asks] : want) {
        SCOPED_TRACE(button);
        // A new plot for each button keeps the flags set by one press from changing what the next
        // one asks for.
        RecordingPlot p;
        const WindowTask task = p.e.doRightButtonAction(button);
        // Button 30 does not draw by itself: its press returns a task, and the redraw comes when
        // setplotcolour gets the answer, even an empty one. Without this call the count of one
        // render below would fail.
        if (task == WindowTask::choosecolor) p.e.setplotcolour(std::nullopt);  // cancelled
        EXPECT_EQ(p.rebuilt(), asks == rebuild);
        if (asks == redraw) {
            EXPECT_EQ(p.renders(), 1);
        }
        if (asks == neither) {
            EXPECT_TRUE(p.w.calls.empty());
        }
    }
    // For these buttons the engine just names the task; carrying it out is left to the caller.
    const std::pair<int, WindowTask> tasks[] = {{18, WindowTask::showitemlist},
                                                {30, WindowTask::choosecolor},
                                                {31, WindowTask::help},
                                                {32, WindowTask::showmargins},
                                                {33, WindowTask::showcustomize}};
    for (const auto& [button, task] : tasks) {
        RecordingPlot p;
        EXPECT_EQ(p.e.doRightButtonAction(button), task) << button;
    }
}

TEST(RightButtons, ButtonThirteenBeforeTheRebuildAndTheTitle) {
    RecordingPlot p;
    p.e.doRightButtonAction(8);
    EXPECT_EQ(p.w.calls.at(0), "show 13");  // the press's own, before the assembly's
    EXPECT_TRUE(p.rebuilt());
    p.w.calls.clear();
    p.e.doRightButtonAction(24);
    EXPECT_EQ(p.w.calls.at(0), "hide 13");
    // Button 7 turns on the expected curve, the empirical curve and the bands together, and the
    // title names both curves.
    p.e.doRightButtonAction(7);
    EXPECT_EQ(p.s.ytype, 2);
    EXPECT_TRUE(p.s.expectedcurve && p.s.empiricalcurve && p.s.bands);
    EXPECT_EQ(p.w.title, "Expected + Empirical ICC");
    // Button 28 names the other axis each press.
    p.e.doRightButtonAction(28);
    EXPECT_EQ(p.w.caption(RightButton::xaxis), "Relative\nx-axis");
    p.e.doRightButtonAction(28);
    EXPECT_EQ(p.w.caption(RightButton::xaxis), "Absolute\nx-axis");
    // The legend switch: caption and legend, a redraw each.
    p.w.calls.clear();
    p.e.doRightButtonAction(12);
    // The caption names what the next press will do, so it reads "Hide" while the legend is
    // visible.
    EXPECT_EQ(p.w.caption(RightButton::legend), "Hide\nLegend");
    EXPECT_TRUE(p.e.chart.MBSLegendVisible);
    p.e.doRightButtonAction(12);
    EXPECT_EQ(p.w.caption(RightButton::legend), "Display\nLegend");
    EXPECT_FALSE(p.e.chart.MBSLegendVisible);
    // Two renders and no title entry: switching the legend redraws without reassembling the chart.
    EXPECT_EQ(p.w.calls, (std::vector<std::string>{"render", "render"}));
}

TEST(RightButtons, HandlersWaitForTheOthers) {
    RecordingPlot p;
    std::int64_t during = 0;
    // whenidle raises the count to 1 while the action runs, puts it back to 0 afterwards and
    // returns true to say that it ran.
    EXPECT_TRUE(whenidle(p.s.subactive, [&] {
        during = p.s.subactive;
        p.e.doRightButtonAction(13);
    }));
    EXPECT_EQ(during, 1);
    // The press took effect although the count was 1, so doRightButtonAction does not test the
    // count itself; callers have to go through whenidle.
    EXPECT_EQ(p.s.flipped, 1);
    EXPECT_EQ(p.s.subactive, 0);
    // Another handler at work: no press, no look, nothing changed.
    p.s.subactive = 1;
    bool ran = false;
    // With the count already at 1 the action is dropped, not queued, and the false result is the
    // caller's sign of that.
    EXPECT_FALSE(whenidle(p.s.subactive, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    p.s.subactive = 0;
    // A failing action leaves the count as it found it.
    EXPECT_THROW(whenidle(p.s.subactive, [] { throw std::runtime_error("failed"); }), std::runtime_error);
    EXPECT_EQ(p.s.subactive, 0);
}

TEST(RightButtons, PlotColourChosenOrCancelled) {
    RecordingPlot p;
    EXPECT_EQ(p.s.plotareacolour, 0xFFFFFFu);
    p.e.setplotcolour(0x808080);
    EXPECT_EQ(p.s.plotareacolour, 0x808080u);
    // An empty choice means cancelled: the colour stays, yet the chart is still redrawn, which
    // makes the second of the two renders counted below.
    p.e.setplotcolour(std::nullopt);
    EXPECT_EQ(p.s.plotareacolour, 0x808080u);
    EXPECT_EQ(p.renders(), 2);
    EXPECT_FALSE(p.rebuilt());
    EXPECT_STREQ(kColourPrompt, "Select a color please");
}

TEST(ItemList, PlaceRowsAndChoice) {
    // The list takes three quarters of the window and is centred, with fractions dropped: 650 * 3
    // / 4 = 487.5 gives 487, and (650 - 487) / 2 = 81.5 gives 81.
    const ListPlace place = itemlistplace(650, 600);
    EXPECT_EQ(place.width, 487);
    EXPECT_EQ(place.height, 450);
    EXPECT_EQ(place.left, 81);
    EXPECT_EQ(place.top, 75);
    // A negative or zero window size gives a list of size 0, not a negative one.
    const ListPlace none = itemlistplace(-5, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.left, 0);

    EnginePlot two(twoelements(), 1);
    // Descriptions count from 1, so the first list row shows description 1.
    EXPECT_EQ(itemlistrows(two.g), (std::vector<std::string>{two.g.descriptions[1], two.g.descriptions[2]}));
    // chooseitem takes the list row counted from 0, hence row 1 selects item 2.
    two.e.chooseitem(1);
    EXPECT_EQ(two.s.currentitem, 2);
    EXPECT_EQ(two.e.chart.mbstitle, "8.  Zed");
    // The busy flag must be down again once the choice is done.
    EXPECT_FALSE(two.s.busypointerprocess);

    EnginePlot many(essays("essays-facet1"), 1);
    // ASSERT, not EXPECT: row 2 is chosen below and needs a third item to exist.
    ASSERT_GE(itemlistrows(many.g).size(), 3u);
    EXPECT_EQ(itemlistrows(many.g).size(), std::size_t(many.g.descriptions.bound()));
    many.e.chooseitem(2);
    EXPECT_EQ(many.s.currentitem, 3);
    EXPECT_STREQ(kItemListHeading, "Click on Item to Select it. Click here to exit without selection");
    EXPECT_EQ(kItemListBackground, 0x080808u);
    EXPECT_EQ(kItemCellFocus, 0x300000u);
    EXPECT_EQ(kItemCellClicked, 0x404040u);
}

TEST(MarginDialog, ListsPositionsAndAcceptance) {
    // Both lists are indexed by the same positions, so they need equal lengths. The left margins
    // run from 30 to 100 and the legend heights from 0 to 280.
    for (int k = 0; k < kMarginChoices; ++k) {
        EXPECT_EQ(kLeftMargins[std::size_t(k)], 30 + 5 * k);
        EXPECT_EQ(kLegendHeights[std::size_t(k)], 20 * k);
    }
    RecordingPlot p;
    // The dialog opens on positions, not on margin values: 55 is position 5 (30 + 5 * 5) and 40 is
    // position 2 (20 * 2).
    const MarginPositions first = storedmargins(p.s);
    EXPECT_EQ(kLeftMargins[std::size_t(first.left)], 55);
    EXPECT_EQ(kLegendHeights[std::size_t(first.bottom)], 40);
    EXPECT_EQ(p.s.leftmargin, 55);
    EXPECT_EQ(p.s.bottommargin, 40);

    // Accepting stores the positions as well as the margins they stand for: 30 + 5 * 14 = 100 and
    // 20 * 14 = 280. One redraw is enough, with no rebuild.
    acceptmargins(p.e, 14, 14);
    EXPECT_EQ(p.s.leftmargin, 100);
    EXPECT_EQ(p.s.bottommargin, 280);
    EXPECT_EQ(p.s.leftmarginselect, 14);
    EXPECT_EQ(p.s.bottommarginselect, 14);
    EXPECT_EQ(p.renders(), 1);
    EXPECT_FALSE(p.rebuilt());
    EXPECT_EQ(storedmargins(p.s).left, 14);  // coming back selects the stored choice

    acceptmargins(p.e, 0, 0);
    EXPECT_EQ(p.s.leftmargin, 30);
    EXPECT_EQ(p.s.bottommargin, 0);
    // -3 is held to position 0, giving 30, and 99 to the last position, 14, giving 280.
    acceptmargins(p.e, -3, 99);  // positions off the lists: held to them
    EXPECT_EQ(p.s.leftmargin, 30);
    EXPECT_EQ(p.s.bottommargin, 280);
    EXPECT_STREQ(kMarginTitle, "Adjust left margin and legend height");
}

TEST(CustomizeDialog, RowsAsOpened) {
    EnginePlot p(onescale(), 1);
    // mbsline is indexed by layer number from 1 while the dialog rows count from 0, so this change
    // to layer 2 shows up in rows[1].
    p.e.chart.mbsline[2].mbsdisplay = false;
    p.e.chart.mbsline[3].mbscurvenames = "  2 Agree ";
    const auto rows = customizerows(p.e.chart, p.s);
    ASSERT_EQ(rows.size(), 3u);  // columns 1-6: three layers
    EXPECT_EQ(rows[0].layer, "1");
    EXPECT_EQ(rows[0].display, "Yes");
    EXPECT_EQ(rows[0].colour, "1");
    // The row carries the colour number as text and also the colour itself, looked up in the
    // state's table for the preview.
    EXPECT_EQ(rows[0].colourvalue, 0xFF0000u);
    EXPECT_EQ(rows[0].label, "0 Disagree");
    EXPECT_EQ(rows[1].display, "No");
    // The label is shown without its surrounding spaces.
    EXPECT_EQ(rows[2].label, "2 Agree");
    EXPECT_TRUE(customizerows(ChartTables(), p.s).empty());
}

TEST(CustomizeDialog, CellRules) {
    // Fractions are cut toward zero, text that is no number gives 0, and a value too large is
    // capped at 1000000000.
    const std::pair<const char*, std::int64_t> numbers[] = {{"3.9", 3},   {"abc", 0}, {"20", 20},           {"99", 99},
                                                            {"-2.7", -2}, {"", 0},    {"1e999", 1000000000}};
    for (const auto& [text, n] : numbers) EXPECT_EQ(colournumber(text), n) << text;
    DisplayState s;
    fillcolortable(s);
    EXPECT_EQ(previewcolour(s, 3), 0x6A0DADu);
    // Numbers without a colour of their own, or off the table on either side, preview as black.
    for (std::int64_t black : {0, 20, 99, -1}) EXPECT_EQ(previewcolour(s, black), 0u) << black;
    // Case does not matter and a single "y" is enough, but the cell is not trimmed: " Yes" with
    // its leading space counts as hidden.
    for (const char* drawn : {"yes", "YES", "y", "Yes"}) EXPECT_TRUE(displayflag(drawn)) << drawn;
    for (const char* hidden : {"no", "", " Yes", "x"}) EXPECT_FALSE(displayflag(hidden)) << hidden;
}

TEST(CustomizeDialog, OkWritesTheGridByPosition) {
    EnginePlot p(onescale(), 1);
    // Opening the plot may already have rendered, so the check below compares against this count.
    const int renders = p.w.renders;
    const std::string longlabel = std::string(79, 'a') + "é";  // 81 bytes: the "é" cannot be cut in two
    // The cells are layer number, display, colour and label. "3.9" is stored as 3, while "abc"
    // reads as 0, which leaves the old colour in place.
    acceptcustomize(p.e, grid({{"1", "no", "3.9", ""}, {"2", "YES", "abc", longlabel}, {"3", "y", "20", "Top"}}));
    EXPECT_FALSE(p.layer(1).mbsdisplay);
    EXPECT_EQ(p.layer(1).mbscolorcode, 3);
    EXPECT_EQ(p.layer(1).mbscurvenames, "");
    EXPECT_TRUE(p.layer(2).mbsdisplay);
    EXPECT_EQ(p.layer(2).mbscolorcode, 2);  // no number: the colour stays
    EXPECT_EQ(p.layer(2).mbscurvenames, std::string(79, 'a'));
    // 20 is stored as typed, although its preview is black.
    EXPECT_EQ(p.layer(3).mbscolorcode, 20);
    EXPECT_EQ(p.layer(3).mbscurvenames, "Top");
    // The whole grid costs a single redraw, not one for each layer.
    EXPECT_EQ(p.w.renders, renders + 1);

    // Fewer rows than layers: the rest read empty cells, hidden and unnamed,
    // their colours kept; rows past the last layer are ignored.
    EnginePlot q(onescale(), 1);
    docustomize(q.e.chart, grid({{"1", "Yes", "5", "One"}}));
    EXPECT_TRUE(q.layer(1).mbsdisplay);
    EXPECT_FALSE(q.layer(2).mbsdisplay || q.layer(3).mbsdisplay);
    EXPECT_EQ(q.layer(3).mbscolorcode, 3);
    EXPECT_EQ(q.layer(3).mbscurvenames, "");
    // Six rows for three layers, with the layer number left empty: a row finds its layer by
    // position, and the surplus rows must not add layers.
    docustomize(q.e.chart, grid(std::vector<std::vector<std::string>>(6, {"", "Y", "4", "x"})));
    EXPECT_EQ(q.layers(), 3);
    EXPECT_EQ(q.layer(3).mbscolorcode, 4);

    // The next rebuild brings every layer back as the graph type gives it.
    q.e.replotgraph(0);
    EXPECT_TRUE(q.layer(2).mbsdisplay);
    EXPECT_EQ(q.layer(2).mbscurvenames, "1 Neutral");
    EXPECT_EQ(q.layer(2).mbscolorcode, 2);
}

TEST(MessageWindow, ButtonsTitleAndActions) {
    struct Case {
        std::int64_t buttons;
        bool ok, cancel;
    };
    // Code 1 asks for OK alone and 2 for Cancel alone; 0 and 3 both show the pair, and 4 shows
    // neither.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true},
                          Case{4, false, false}}) {
        const MessageButtons shown = messagebuttons(c.buttons, kNoticeHelp, true);
        EXPECT_EQ(shown.ok, c.ok) << c.buttons;
        EXPECT_EQ(shown.cancel, c.cancel) << c.buttons;
        EXPECT_FALSE(shown.hidehelp);
    }
    // A help number of 0 hides the help button. The last argument is a separate switch: false
    // leaves the button disabled.
    EXPECT_TRUE(messagebuttons(1, 0, true).hidehelp);
    EXPECT_FALSE(messagebuttons(1, kNoticeHelp, false).helpenabled);
    EXPECT_EQ(messagetitle(kNoticeTitle), "Graphing ... ");
    EXPECT_EQ(kNoticeButtons, 1);

    EXPECT_EQ(messageaction(1), MessageAction::ok);
    EXPECT_EQ(messageresult(MessageAction::ok), 1);
    EXPECT_EQ(messageaction(2), MessageAction::cancel);
    EXPECT_EQ(messageresult(MessageAction::cancel), 0);
    EXPECT_EQ(messageaction(3), MessageAction::help);
    // Help has no result at all, which keeps it apart from Cancel, whose result is 0.
    EXPECT_EQ(messageresult(MessageAction::help), std::nullopt);
    EXPECT_EQ(messageaction(4), MessageAction::none);
}

TEST(MessageWindow, DrawnButtonRows) {
    struct Case {
        ButtonRow row;
        int index;
        std::int64_t xabsolute;
        const char* caption;
        std::uint32_t face;
    };
    // Button numbers belong to their row: 5 is "Select All" in one and "All Model" in another. The
    // x-axis button changes its caption with the axis setting: 0 offers "Absolute x", while 1 and
    // 2 offer "Relative x".
    const Case cases[] = {
        {ButtonRow::message, 1, 0, "OK", 0x80FF80},
        {ButtonRow::message, 2, 0, "Cancel", 0xFF80C0},
        {ButtonRow::message, 3, 0, "Help", 0xFFFF80},
        {ButtonRow::dif, 4, 0, "Clear", 0x80FFFF},
        {ButtonRow::dif, 5, 0, "Select All", 0x80FFFF},
        {ButtonRow::dif, 6, 0, "Absolute x", 0xFF8000},
        {ButtonRow::dif, 6, 1, "Relative x", 0xFF8000},
        {ButtonRow::multipleitems, 5, 0, "All Model", 0xC040F0},
        {ButtonRow::multipleitems, 6, 0, "All Empir.", 0xFF80C0},
        {ButtonRow::multipleitems, 7, 0, "All IIFs", 0xFF80C0},
        {ButtonRow::multipleitems, 8, 2, "Relative x", 0xFF8000},
    };
    for (const Case& c : cases) {
        const auto button = drawnbutton(c.row, c.index, c.xabsolute);
        // ASSERT stops the test here, because reading an empty optional in the next checks would
        // be undefined.
        ASSERT_TRUE(button.has_value()) << c.caption;
        EXPECT_EQ(button->caption, c.caption);
        EXPECT_EQ(button->face, c.face) << c.caption;
    }
    // A number outside its row gives no button: the message row ends at 3, and 0 and 9 belong to
    // neither of the other two.
    EXPECT_FALSE(drawnbutton(ButtonRow::message, 4, 0));
    EXPECT_FALSE(drawnbutton(ButtonRow::dif, 0, 0));
    EXPECT_FALSE(drawnbutton(ButtonRow::multipleitems, 9, 0));
    // When a button is both pressed and focused, the press ring wins.
    EXPECT_EQ(ringfor(true, true), Ring::press);
    EXPECT_EQ(ringfor(false, true), Ring::focus);
    EXPECT_EQ(ringfor(false, false), Ring::none);
    EXPECT_EQ(kPressRing, 0xFF0000u);
    EXPECT_EQ(kFocusRing, 0x0000FFu);
}
