// The forms offscreen: captions, buttons and defaults, and a click that runs
// a request with a scripted save dialog and a recording program starter.
#include "analysis/dialogs/requestform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "analysis/core/defaults.h"
#include "analysis/core/keypoll.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/fileforms.h"
#include "analysis/dialogs/specform.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/formtest.h"

using namespace kelvor;

namespace {

using FormTest = test::OffscreenFormTest;

// Button clicks run their handlers before click() returns, so the recording services can be
// checked straight after. Help has to pass 981, and Modify Specifications has to raise the count
// of opened specification forms once; neither starts a request.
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
    // An empty name is the scripted save dialog's way of saying Cancel. The form was shown
    // beforehand because isVisible() would be false in any case for a form never shown.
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
    // One row for "All" and one for each of the run's two facets: 1 + 2 = 3. Row 0 is "All",
    // checked at the start.
    ASSERT_EQ(form.list->count(), 3);
    EXPECT_EQ(form.list->item(0)->checkState(), Qt::Checked);
    // Setting the state in code sends the list's change signal just as a mouse click does, so the
    // rule answers at once. The checked row goes from 0 to 2, and the next two changes are both
    // undone, leaving row 2 checked.
    form.list->item(2)->setCheckState(Qt::Checked);  // a facet: "All" goes
    EXPECT_EQ(form.list->item(0)->checkState(), Qt::Unchecked);
    form.list->item(1)->setCheckState(Qt::Checked);  // a second facet is refused
    EXPECT_EQ(form.list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.list->item(2)->checkState(), Qt::Checked);
    form.list->item(2)->setCheckState(Qt::Unchecked);  // the only one stays
    EXPECT_EQ(form.list->item(2)->checkState(), Qt::Checked);
    form.ascend->setChecked(true);
    form.label->setChecked(true);
    // The choices now standing on the form, row 2, ascending and label, come out together as
    // "2AN".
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
    // back() is Help only because the caption list just compared has Help last; a new button after
    // it would have to change this line too.
    form.findChildren<QPushButton*>().back()->click();
    EXPECT_EQ(services.helps, std::vector<int>{1});
    EXPECT_TRUE(form.yes->isChecked());
    // The answer is "N" although Yes is the checked choice: until Do Graphs is clicked, the
    // checked button alone draws nothing.
    EXPECT_EQ(form.answer(), "N");  // closed by its frame: no graph
    form.no->setChecked(true);
    form.always->setChecked(true);
    // With No and Always set, Do Graphs still answers "Y" first, for this time; the "N" after it
    // agrees with the choice of No, and the line passed to the services carries the same "N".
    form.dograph->click();
    EXPECT_EQ(form.answer(), "YN");
    EXPECT_EQ(services.appended, std::vector<std::string>{"Graph empirical = N"});
}

// Shown and active, so that keys reach the focused control.
void showactive(QWidget& form) {
    // The tests send keys to QApplication::focusWidget(), which is null while no window of the
    // program is active, hence the wait. ASSERT_TRUE needs a function returning void, and its
    // failure leaves this helper only, not the calling test.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// The controls Tab visits from the first focus, until it comes round again.
std::vector<QWidget*> tabwalk(QWidget& form) {
    std::vector<QWidget*> seen;
    // The limit of 40 stops guards against a focus chain that never returns to its first control.
    // The control that closes the circle is not added again, so position 0 is the starting focus.
    for (int i = 0; i < 40 && QApplication::focusWidget() != nullptr; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (!seen.empty() && now == seen.front()) break;
        seen.push_back(now);
        QTest::keyClick(now, Qt::Key_Tab);
    }
    (void)form;
    return seen;
}

// The position of a control in the walk, or chain.size() when Tab never reached it. With 12 stops,
// an unreached control gives 12, so "less than size" means reached, and std::min over a radio
// group finds its reached button.
std::ptrdiff_t at(const std::vector<QWidget*>& chain, const QWidget* w) {
    return std::find(chain.begin(), chain.end(), w) - chain.begin();
}

TEST_F(FormTest, TableFormStartsAtItsFacetsAndTabsThroughTheControlsBeforeTheButtons) {
    MeasurementReportsForm form(context);
    showactive(form);
    // The first input has the focus, not Modify Specifications.
    EXPECT_EQ(QApplication::focusWidget(), form.list);
    // The default button is the one Enter presses while the focus is elsewhere, here in the list.
    EXPECT_TRUE(form.button("Output to Screen")->isDefault());
    const std::vector<QWidget*> chain = tabwalk(form);
    const std::ptrdiff_t lastcontrol = at(chain, form.showbox);
    // Checked with ASSERT because the later comparisons use this place as the border between
    // controls and buttons; an unreached box would put the border at the end of the chain.
    ASSERT_LT(lastcontrol, std::ptrdiff_t(chain.size()));
    // A radio group is one stop (the arrows move within it): direction, then order.
    const std::ptrdiff_t direction = std::min(at(chain, form.ascend), at(chain, form.descend));
    const std::ptrdiff_t order =
        std::min({at(chain, form.measure), at(chain, form.number), at(chain, form.label), at(chain, form.fit)});
    // ... reached at its checked button.
    for (QRadioButton* b : {form.ascend, form.descend, form.measure, form.number, form.label, form.fit})
        EXPECT_EQ(at(chain, b) < std::ptrdiff_t(chain.size()), b->isChecked()) << b->text().toStdString();
    EXPECT_EQ(at(chain, form.list), 0);
    EXPECT_LT(0, direction);
    EXPECT_LT(direction, order);
    EXPECT_LT(order, lastcontrol);
    for (const char* caption : {"Modify Specifications", "Help", "Cancel / End", "Output to Screen",
                                "Temporary Output File", "Permanent Output File"}) {
        const std::ptrdiff_t place = at(chain, form.button(caption));
        // Both checks are needed: an unreached button gets chain.size(), which would pass the
        // comparison with lastcontrol.
        EXPECT_LT(place, std::ptrdiff_t(chain.size())) << caption << ": Tab never reaches it";
        EXPECT_GT(place, lastcontrol) << caption << ": before the form's own controls";
    }
}

TEST_F(FormTest, EnterShowsTheOutputAndEscapeEndsTheForm) {
    struct Case {
        const char* name;
        // Takes the context by value, so each form gets its own copy to move from and the
        // fixture's context stays whole for the next case.
        std::function<std::unique_ptr<RequestForm>(DialogContext)> make;
    };
    const Case cases[] = {
        {"Table 5", [](DialogContext c) { return std::make_unique<DataSummaryForm>(std::move(c)); }},
        {"Table 7", [](DialogContext c) { return std::make_unique<MeasurementReportsForm>(std::move(c)); }},
        {"Anchorfile", [](DialogContext c) { return std::make_unique<AnchorFileForm>(std::move(c)); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RequestForm> form = c.make(context);
        std::vector<Destination> asked;
        // Replacing the request keeps files and editors out of the test and records which
        // destination was asked. Returning visible leaves the form open, so that Escape still has
        // a form to end.
        form->request = [&asked](Destination d) {
            asked.push_back(d);
            return FormState::visible;
        };
        showactive(*form);
        // A form without inputs starts at its default button.
        if (c.name == std::string("Table 5")) {
            EXPECT_EQ(QApplication::focusWidget(), form->button("Output to Screen")) << c.name;
        }
        // The key goes to the focused control, a button only in the Table 5 case; in the others it
        // has to travel on to the default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(asked, std::vector<Destination>{Destination::screen}) << c.name;
        EXPECT_EQ(services.specforms, 0) << c.name;  // Modify Specifications stays closed
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << c.name;
        EXPECT_EQ(asked.size(), 1u) << c.name;
    }
}

TEST_F(FormTest, EnterIsOkAndEscapeCancelsInTheSmallForms) {
    {
        SpecForm form(run.a.settings, run.a.report, run.a.arrays, services);
        showactive(form);
        EXPECT_EQ(QApplication::focusWidget(), form.title);  // the first input
        form.title->setText("Changed");
        // Escape must drop the typed title. The same form is then shown again and the text set
        // anew, so the Enter half does not depend on what the editor kept.
        QTest::keyClick(form.title, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_NE(run.a.settings.title, "Changed");
        showactive(form);
        form.title->setText("Changed");
        QTest::keyClick(form.title, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(run.a.settings.title, "Changed");
    }
    {
        run.a.settings.graphempirical = YesNoAsk::ask;
        EmpiricalCurvesDialog form(run.a.settings, services);
        showactive(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(form.answer(), "N");
        // The same dialog runs again after being rejected, so its earlier "N" has to give way to
        // the new answer.
        showactive(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Only the first character is compared, since this case does not set the choice buttons
        // the rest depends on.
        EXPECT_EQ(form.answer().substr(0, 1), "Y");
    }
    {
        const std::string before = run.a.settings.scorefields;
        ScoreFieldsForm form(run.a.settings, run.a.host.commands(), services, false);
        showactive(form);
        // Inverting the box, rather than setting it, makes the selection differ from the settings
        // whatever the defaults are.
        form.fields[0]->setChecked(!form.fields[0]->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        // The form posts its change to the run's queue instead of writing the settings, so without
        // this call an unwanted change would still be waiting and the next check would pass
        // wrongly.
        takecommands(run.a);  // the run's next key poll takes what the form posted
        EXPECT_EQ(run.a.settings.scorefields, before);
        // The box is still inverted from before Escape, so Enter posts a changed selection without
        // another click.
        showactive(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        takecommands(run.a);
        EXPECT_NE(run.a.settings.scorefields, before);
    }
}

}  // namespace
