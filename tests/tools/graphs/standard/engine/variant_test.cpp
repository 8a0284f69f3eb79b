// The two forms of the graph window differ only through their table: every
// type number, caption and control difference is pinned here.
#include "tools/graphs/standard/engine/variant.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kelvor::plotmill32;

TEST(Variant, TypeNumbersBothWays) {
    // Built-in 1-6 are plotmill32's 1-6; it has no cumulative-threshold
    // graph (7), so its 7..12 are plotmill32's 8..13.
    const std::vector<std::int32_t> builtin = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    const GraphVariant& b = builtinvariant();
    const GraphVariant& p = plotmill32variant();
    EXPECT_EQ(b.lasttype, 12);
    EXPECT_EQ(p.lasttype, 13);
    for (std::int32_t own = 1; own <= 12; ++own) {
        SCOPED_TRACE(own);
        EXPECT_EQ(enginetype(b, own), builtin[static_cast<std::size_t>(own)]);
        EXPECT_EQ(owntype(b, builtin[static_cast<std::size_t>(own)]), own);
    }
    EXPECT_EQ(owntype(b, 7), 0);  // no cumulative thresholds
    EXPECT_EQ(enginetype(b, 13), 0);
    EXPECT_EQ(enginetype(b, 0), 0);
    for (std::int32_t t = 1; t <= 13; ++t) {
        EXPECT_EQ(enginetype(p, t), t);
        EXPECT_EQ(owntype(p, t), t);
    }
    // The start type is clamped into the form's own range first.
    EXPECT_EQ(startingtype(b, 0), 1);
    EXPECT_EQ(startingtype(b, 7), 8);
    EXPECT_EQ(startingtype(b, 99), 13);
    EXPECT_EQ(startingtype(p, 7), 7);
    EXPECT_EQ(startingtype(p, -5), 1);
}

TEST(Variant, CaptionsAndControls) {
    const GraphVariant& b = builtinvariant();
    const GraphVariant& p = plotmill32variant();
    EXPECT_STREQ(typecaption(b, 4), "Information Function");
    EXPECT_STREQ(typecaption(p, 4), "Item Information Function");
    EXPECT_STREQ(typecaption(b, 1), "Category Probability Curves");
    EXPECT_STREQ(b.version, "3.87.0");
    EXPECT_STREQ(p.version, "5.3.3");

    const std::vector<std::pair<std::string, std::string>> labels = {
        {"Label1", "Adjust maximum X-value"},     {"Label31", "Adjust minimum X-value"},
        {"LabelDiv0", "Adjust X-axis divisions"}, {"Label14", "Adjust Y-axis divisions"},
        {"Label30", "Adjust minimum Y-value"},    {"Label10", "Adjust maximum Y-value"},
    };
    for (const auto& [label, caption] : labels) {
        EXPECT_EQ(labelcaption(b, label.c_str(), "x"), caption);
        EXPECT_STREQ(labelcaption(p, label.c_str(), "x"), "x");
    }

    for (const char* c : {"TCCButton", "TIFButton", "MultICCButton", "TRanButton", "Command7", "Command1Opt",
                          "Command1ProbOpt", "XscaleButton"}) {
        EXPECT_TRUE(ishidden(b, c)) << c;
        EXPECT_FALSE(ishidden(p, c)) << c;
    }
    for (const char* c : {"ThurstoneProb", "CopyDataToRStatistics", "textyh", "textyl", "textydiv", "textxl",
                          "textxdiv", "textemp", "textsmooth", "textxh"}) {
        EXPECT_TRUE(isabsent(b, c)) << c;
        EXPECT_FALSE(isabsent(p, c)) << c;
    }
    EXPECT_FALSE(ishidden(b, "Command1Prob"));
    EXPECT_FALSE(isabsent(b, "Command1Prob"));
}

TEST(Variant, BehaviourFlags) {
    // One row per difference: plotmill32's value, then the built-in window's.
    struct Row {
        const char* what;
        bool GraphVariant::*flag;
        bool plotmill32, builtin;
    };
    const std::vector<Row> rows = {
        {"textboxes", &GraphVariant::textboxes, true, false},
        {"xpartnerrule", &GraphVariant::xpartnerrule, true, false},
        {"spinnerpositions", &GraphVariant::spinnerpositions, false, true},
        {"tooltips", &GraphVariant::tooltips, true, false},
        {"thresholdrows", &GraphVariant::thresholdrows, true, false},
        {"flippednames", &GraphVariant::flippednames, true, false},
        {"empiricalcolorsgoon", &GraphVariant::empiricalcolorsgoon, true, false},
        {"consistencymessage", &GraphVariant::consistencymessage, true, false},
        {"legendcaption", &GraphVariant::legendcaption, true, false},
        {"setcolorbackdrop", &GraphVariant::setcolorbackdrop, true, false},
        {"centrelist", &GraphVariant::centrelist, true, false},
        {"ownstartup", &GraphVariant::ownstartup, true, false},
        {"chartpicture", &GraphVariant::chartpicture, false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(plotmill32variant().*r.flag, r.plotmill32) << r.what;
        EXPECT_EQ(builtinvariant().*r.flag, r.builtin) << r.what;
    }
    EXPECT_EQ(plotmill32variant().guard, SliderGuard::busyflag);
    EXPECT_EQ(builtinvariant().guard, SliderGuard::tags);
    EXPECT_EQ(plotmill32variant().services, GraphServices::program);
    EXPECT_EQ(builtinvariant().services, GraphServices::analysis);
    // The built-in places, in twips; a size of 0 keeps the control's own.
    EXPECT_TRUE(plotmill32variant().places.empty());
    ASSERT_EQ(builtinvariant().places.size(), 3u);
    const ControlPlace& chart = builtinvariant().places[0];
    EXPECT_EQ(std::string(chart.control), "MSChart1");
    EXPECT_EQ(std::vector<int>({chart.left, chart.top, chart.width, chart.height}),
              std::vector<int>({-12, -12, 10032, 9228}));
    const ControlPlace& list = builtinvariant().places[1];
    EXPECT_EQ(std::string(list.control), "List1");
    EXPECT_EQ(std::vector<int>({list.left, list.top, list.width, list.height}), std::vector<int>({3360, 3240, 0, 0}));
}
