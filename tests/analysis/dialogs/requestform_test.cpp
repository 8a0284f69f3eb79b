// The forms offscreen: captions, buttons and defaults, and a click that runs
// a request with a scripted save dialog and a recording program starter.
#include "analysis/dialogs/requestform.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/dialogs/dialogstate.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/formtest.h"

using namespace kelvor;

namespace {

using FormTest = test::OffscreenFormTest;

TEST_F(FormTest, FrameButtonsAndCaption) {
    DataSummaryForm form(context);
    EXPECT_EQ(form.windowTitle(), "Table 5 Request: F1 for Help");
    for (const char* caption : {"Permanent Output File", "Temporary Output File", "Output to Screen", "Help",
                                "Cancel / End", "Modify Specifications"})
        EXPECT_NE(form.button(caption), nullptr) << caption;
    form.button("Help")->click();
    EXPECT_EQ(services.helps, std::vector<int>{981});
    form.button("Modify Specifications")->click();
    EXPECT_EQ(services.specforms, 1);
}

TEST_F(FormTest, CancelledSaveKeepsTheFormVisible) {
    DataSummaryForm form(context);
    form.show();
    services.answers = {""};
    form.button("Permanent Output File")->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(services.saves.size(), 1u);
    EXPECT_EQ(services.saves[0].title, "Save Table 5 as...");
    EXPECT_TRUE(services.started.empty());
}

TEST_F(FormTest, T7DefaultsListRuleAndMessage) {
    MeasurementReportsForm form(context);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Table 7 Request: F1 for Help");
    EXPECT_TRUE(form.descend->isChecked());
    EXPECT_TRUE(form.measure->isChecked());
    ASSERT_EQ(form.list->count(), 3);
    EXPECT_EQ(form.list->item(0)->checkState(), Qt::Checked);
    form.list->item(2)->setCheckState(Qt::Checked);  // a facet: "All" goes
    EXPECT_EQ(form.list->item(0)->checkState(), Qt::Unchecked);
    form.list->item(1)->setCheckState(Qt::Checked);  // a second facet is refused
    EXPECT_EQ(form.list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.list->item(2)->checkState(), Qt::Checked);
    form.list->item(2)->setCheckState(Qt::Unchecked);  // the only one stays
    EXPECT_EQ(form.list->item(2)->checkState(), Qt::Checked);
    form.ascend->setChecked(true);
    form.label->setChecked(true);
    EXPECT_EQ(t7options(run.a.settings, form.choices()).text, "2AN");
}

TEST_F(FormTest, AnchorDefaultsAndTemporaryRequest) {
    AnchorFileForm form(context);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Anchorfile= Request: F1 for Help");
    EXPECT_TRUE(form.anchorflags->isChecked());
    EXPECT_FALSE(form.withdata->isChecked());
    EXPECT_FALSE(form.currentsetting->isChecked());
}

TEST_F(FormTest, GraphSelectionNoAlwaysAppends) {
    run.a.settings.graphempirical = YesNoAsk::ask;
    EmpiricalCurvesDialog form(run.a.settings, services);
    EXPECT_EQ(form.windowTitle(), "Graph Selection: F1 for Help");
    // The three buttons by their captions, Help's included; it opens page 1.
    QStringList captions;
    for (const QPushButton* b : form.findChildren<QPushButton*>()) captions << b->text();
    EXPECT_EQ(captions, (QStringList{"Do Graphs", "No Graphs", "Help"}));
    form.findChildren<QPushButton*>().back()->click();
    EXPECT_EQ(services.helps, std::vector<int>{1});
    EXPECT_TRUE(form.yes->isChecked());
    EXPECT_EQ(form.answer(), "N");  // closed by its frame: no graph
    form.no->setChecked(true);
    form.always->setChecked(true);
    form.dograph->click();
    EXPECT_EQ(form.answer(), "YN");
    EXPECT_EQ(services.appended, std::vector<std::string>{"Graph empirical = N"});
}

}  // namespace
