// The table, file and specification forms offscreen: caption, buttons and
// defaults from the menu, and one click-through per family with a scripted
// save dialog and recording services.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "analysis/core/defaults.h"
#include "analysis/core/keypoll.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/fileforms.h"
#include "analysis/dialogs/requestmenu.h"
#include "analysis/dialogs/specform.h"
#include "analysis/dialogs/tableforms.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/formtest.h"

using namespace kelvor;

namespace {

class FormsTest : public test::OffscreenFormTest {
protected:
    // Parent of the forms opened through the menu, so Qt deletes them with it. As a member of this
    // class it is destroyed before the base class's members, and the forms go before the run and
    // the services they were opened with.
    QWidget owner;
    // The form the menu opened for `request`, by the name it was given.
    QWidget* opened(RequestCommand request, const char* name) {
        if (!openrequestform(request, run.a, state, services, &owner)) return nullptr;
        // Only direct children are searched, so a widget inside a form that has the same name
        // cannot be taken for the form.
        return owner.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
    // Matches the whole caption and returns null if no button has it, which lets a test report a
    // missing button instead of stopping on it.
    static QPushButton* buttonof(QWidget* form, const QString& caption) {
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == caption) return b;
        return nullptr;
    }
};

// One menu request and what its form must show. The name finds the form among the owner's
// children. The title leaves out the ": F1 for Help" ending, which the test adds, and the buttons
// are those beyond the shared frame.
struct MenuCase {
    RequestCommand request;  // as the menu hands it over
    const char* name;        // the form's key
    const char* title;
    std::vector<const char*> buttons;
};

TEST_F(FormsTest, MenuOpensEachFormWithItsCaptionAndButtons) {
    // Buttons that every form in the table below must have, so the rows list only their own.
    const std::vector<const char*> frame = {"Permanent Output File", "Temporary Output File", "Output to Screen",
                                            "Cancel / End", "Modify Specifications"};
    const std::vector<const char*> more = {"Output to Webpage", "Output to SPSS", "Output to Excel",
                                           "Output to R Statistics"};
    const MenuCase cases[] = {
        {RequestCommand::unexpectedtable,
         "Table 4",
         "Table 4 Request",
         {"Help: Table 4", "Help: Unexpected=", "Help: Usort=", "Help: T4max="}},
        {RequestCommand::rulerstable, "Table 6", "Table 6 Request", {"Help", "Vertical= Help", "Yardstick= Help"}},
        {RequestCommand::scalestructurestable, "Table 8", "Table 8 Request", {"Help"}},
        {RequestCommand::biastables, "Tables 12-13-14", "Bias/Interaction Request", {"Help"}},
        {RequestCommand::graphfile, "Graph output file", "Graph output file Request", more},
        {RequestCommand::residualfile, "Residuals/Responses file", "Residual output file Request", more},
        {RequestCommand::scorefile, "Score and Measure files", "Score file Request", more},
        {RequestCommand::simulatedfile, "Simulated data file", "Simulation data file= Request", {"Help"}},
        {RequestCommand::subsetfile, "Subset group-anchor file", "Subsetfile= Request", {"Help"}},
        {RequestCommand::quillmarfiles, "Quillmar control", "Quillmar Control, Data & Anchor File Creation", {"Help"}},
        {RequestCommand::specificationsettings,
         "Specification settings",
         "Specification Settings file= Request",
         {"Help"}},
    };
    for (const MenuCase& c : cases) {
        QWidget* form = opened(c.request, c.name);
        // A missing form ends the whole test here, because the lines below use the pointer.
        ASSERT_NE(form, nullptr) << c.name;
        EXPECT_EQ(form->windowTitle().toStdString(), std::string(c.title) + ": F1 for Help");
        for (const char* b : frame) EXPECT_NE(buttonof(form, b), nullptr) << c.name << " / " << b;
        for (const char* b : c.buttons) EXPECT_NE(buttonof(form, b), nullptr) << c.name << " / " << b;
        form->close();
    }
    // Checked apart from the table because only its caption is compared, without the frame
    // buttons.
    QWidget* spec = opened(RequestCommand::modifyspecifications, "Modify specifications");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->windowTitle(), "Modify Output Specifications: F1 for Help");
    // A number that matches no request opens nothing and returns false.
    EXPECT_FALSE(openrequestform(static_cast<RequestCommand>(99), run.a, state, services, &owner));
}

TEST_F(FormsTest, MenuBringsBackTheFormAlreadyLoaded) {
    QWidget* first = opened(RequestCommand::scalestructurestable, "Table 8");
    ASSERT_NE(first, nullptr);
    // Hiding keeps the form alive under the owner. The menu has to find it by name and show it
    // again. A second form would lose what the user had entered and would make the count below 2.
    first->hide();  // as after a request that stopped early
    QWidget* again = opened(RequestCommand::scalestructurestable, "Table 8");
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(owner.findChildren<ScaleStatisticsForm*>().size(), 1);
}

TEST_F(FormsTest, LayoutDefaultsAndLoadedSettings) {
    Settings& s = run.a.settings;
    s.csvalues = " ";
    s.hlines = YesNo::yes;
    s.qm = "";
    {
        // The controls are filled when the form is built. The settings must therefore be in place
        // before this line, and the second set below needs new forms.
        ResidualFileForm form(context);
        EXPECT_TRUE(form.layout.fixed->isChecked());
        EXPECT_TRUE(form.layout.headings->isChecked());
        EXPECT_FALSE(form.layout.quote->isChecked());
        // A blank separator selects fixed fields and is not copied into the box, which keeps its
        // starting comma. In the same way an empty qm leaves the quote character as it was.
        EXPECT_EQ(form.layout.separator->text(), ",");
        EXPECT_EQ(form.layout.quotechar->text(), "\"");
        EXPECT_TRUE(form.used->isChecked());
        EXPECT_FALSE(form.unused->isChecked());
    }
    s.csvalues = ";";
    s.hlines = YesNo::unset;
    s.qm = "'";
    ScoreFileForm score(context);
    GraphForm graph(context);
    // The braces copy the two sets of controls, but the copies hold pointers to the same widgets,
    // so the checks read the real forms.
    for (const LayoutControls& layout : {score.layout, graph.layout}) {
        EXPECT_TRUE(layout.character->isChecked());
        EXPECT_EQ(layout.separator->text(), ";");
        EXPECT_FALSE(layout.headings->isChecked());
        EXPECT_TRUE(layout.quote->isChecked());
        EXPECT_EQ(layout.quotechar->text(), "'");
    }
}

TEST_F(FormsTest, TableFormDefaults) {
    // An empty yardstick must still give a usable form: labels at the ends and a width of 0.
    run.a.settings.yardstick = "";
    RulersForm ends(context);
    EXPECT_TRUE(ends.atends->isChecked());
    EXPECT_EQ(ends.width->text(), "0");
    // The form itself is not shown here, so isVisible would be false for any of its controls.
    // isVisibleTo asks whether the control would appear if the form were shown.
    EXPECT_FALSE(ends.subsetreport->isVisibleTo(&ends));
    // The places are width, height, lowest, highest and the labelling word. The brackets are
    // dropped when the text is read.
    run.a.settings.yardstick = "(3,4,-2,5,Measure)";
    RulersForm measure(context);
    EXPECT_EQ(measure.width->text(), "3");
    EXPECT_EQ(measure.height->text(), "4");
    EXPECT_EQ(measure.lowest->text(), "-2");
    EXPECT_EQ(measure.highest->text(), "5");
    EXPECT_TRUE(measure.bymeasure->isChecked());
    measure.width->clear();
    measure.height->clear();
    measure.lowest->clear();
    measure.highest->clear();
    measure.atends->setChecked(true);
    t6options(run.a.settings, measure.choices());
    // Empty boxes keep their commas, so the word stays in fifth place. Without them "End" would be
    // read as the width.
    EXPECT_EQ(run.a.settings.yardstick, ",,,,End");

    run.a.settings.t4max = 40;
    UnexpectedTableForm t4(context);
    // The cases build on each other. The empty box keeps the 40 set above, so it has to come
    // first. After it -7 loses its sign and 2.5 its fraction.
    const std::pair<const char*, std::int32_t> limits[] = {{"", 40}, {"-7", 7}, {"2.5", 2}};
    for (const auto& [typed, kept] : limits) {
        t4.limit->setText(typed);
        t4options(run.a.settings, t4.choices());
        EXPECT_EQ(run.a.settings.t4max, kept) << typed;
    }

    // This run has two facets, so each list has two entries: facet 1 starts ticked above and facet
    // 2 below.
    BiasForm bias(context);
    EXPECT_TRUE(bias.descend->isChecked());
    EXPECT_TRUE(bias.measure->isChecked());
    EXPECT_FALSE(bias.ascend->isChecked());
    EXPECT_EQ(checkedof(bias.upper), (std::vector<bool>{true, false}));
    EXPECT_EQ(checkedof(bias.lower), (std::vector<bool>{false, true}));
    EXPECT_EQ(bias.facetnumber->text(), "1");
    // The form's controls and the choices behind them must agree: an untouched form gives the same
    // codes as choices fresh from biasload.
    EXPECT_EQ(biasoptions(run.a.settings, run.a.arrays, state, bias.choices()).codes, "mN");
}

// The text boxes of the Table 4 and bias forms stand in one column, one
// width, whatever their captions and the buttons or notes after them.
TEST_F(FormsTest, TextBoxesLineUp) {
    // The two functions of a row belong together: make builds one kind of form, and boxes casts to
    // that same kind without a check. A new row must keep the pair in step.
    struct Case {
        const char* form;
        std::function<RequestForm*(DialogContext&)> make;
        std::function<std::vector<QLineEdit*>(RequestForm*)> boxes;
    };
    const Case cases[] = {
        {"Table 4", [](DialogContext& c) { return new UnexpectedTableForm(c); },
         [](RequestForm* f) {
             auto* t4 = static_cast<UnexpectedTableForm*>(f);
             return std::vector<QLineEdit*>{t4->unexpected, t4->usort, t4->limit};
         }},
        {"bias", [](DialogContext& c) { return new BiasForm(c); },
         [](RequestForm* f) {
             auto* bias = static_cast<BiasForm*>(f);
             return std::vector<QLineEdit*>{bias->zsize, bias->zsig, bias->iterations, bias->element};
         }},
    };
    for (const Case& c : cases) {
        // make returns a bare new form without a parent, so the test owns it and deletes it at the
        // end of each round.
        std::unique_ptr<RequestForm> form(c.make(context));
        form->show();
        // Positions and widths are settled only once the form is shown and its pending layout
        // events have run. Measured earlier, the boxes could still have their initial geometry.
        QApplication::processEvents();
        const std::vector<QLineEdit*> boxes = c.boxes(form.get());
        // The boxes may sit in different containers, where each x counts from its own parent.
        // Mapping them all to the form makes the left edges comparable.
        const QRect first(boxes.front()->mapTo(form.get(), QPoint(0, 0)), boxes.front()->size());
        for (const QLineEdit* box : boxes) {
            EXPECT_EQ(box->mapTo(form.get(), QPoint(0, 0)).x(), first.left()) << c.form;
            EXPECT_EQ(box->width(), first.width()) << c.form;
        }
    }
}

TEST_F(FormsTest, FileFormDefaults) {
    SimulatedFileForm simul(context);
    EXPECT_TRUE(simul.matching->isChecked());
    EXPECT_FALSE(simul.crossed->isVisibleTo(&simul));
    QuillmarForm quillmar(context);
    EXPECT_TRUE(quillmar.first->isChecked());
    // The form starts with facet 1 as the row and facet 2 as the column, so it can be sent without
    // touching the lists.
    EXPECT_EQ(checkedof(quillmar.rows), (std::vector<bool>{true, false}));
    EXPECT_EQ(checkedof(quillmar.columns), (std::vector<bool>{false, true}));
    EXPECT_FALSE(quillmar.rowanchor->isChecked());
    // The same three choices as in the letters' own test, made here through the widgets, so
    // choices() has to carry each of them over.
    quillmar.rowanchor->setChecked(true);
    quillmar.columnanchor->setChecked(true);
    quillmar.sum->setChecked(true);
    EXPECT_EQ(quillmaroptions(quillmar.choices()).text, "YRCT");
    ScoreFileForm score(context);
    // "All" stands first and is ticked, with the run's two facets after it.
    EXPECT_EQ(checkedof(score.list), (std::vector<bool>{true, false, false}));
    SubsetForm subset(context);
    // The note has no member of its own, so it is looked up among the form's labels by how its
    // text begins.
    bool note = false;
    for (QLabel* l : subset.findChildren<QLabel*>())
        note = note || l->text().startsWith("Copy-and-paste the relevant piece");
    EXPECT_TRUE(note);
}

// Each message stops the button with the form still showing and nothing
// written or started.
struct MessageCase {
    const char* what;
    std::function<RequestForm*(DialogContext&)> make;
    std::function<void(RequestForm*)> spoil;
    const char* message;
};

TEST_F(FormsTest, OptionMessagesKeepTheFormOpen) {
    // Forms start with valid choices, so one change is enough. In the bias row facet 1 is already
    // ticked above, and ticking it below as well makes the clash.
    const MessageCase cases[] = {
        {"T8 no structure", [](DialogContext& c) { return new ScaleStatisticsForm(c); },
         [](RequestForm* f) {
             auto* t8 = static_cast<ScaleStatisticsForm*>(f);
             const QSignalBlocker quiet(t8->list);  // the list's own rule never leaves it empty
             t8->list->item(0)->setCheckState(Qt::Unchecked);
         },
         "Please choose structure"},
        {"T8 no subtable", [](DialogContext& c) { return new ScaleStatisticsForm(c); },
         [](RequestForm* f) {
             auto* t8 = static_cast<ScaleStatisticsForm*>(f);
             for (QCheckBox* b : {t8->numbers, t8->barcharts, t8->curves}) b->setChecked(false);
         },
         "Please select numbers/barcharts/curves"},
        {"bias same facet", [](DialogContext& c) { return new BiasForm(c); },
         [](RequestForm* f) { static_cast<BiasForm*>(f)->lower->item(0)->setCheckState(Qt::Checked); },
         "Please check different facets in upper and lower list"},
        {"Quillmar no row", [](DialogContext& c) { return new QuillmarForm(c); },
         [](RequestForm* f) { static_cast<QuillmarForm*>(f)->rows->item(0)->setCheckState(Qt::Unchecked); },
         "Please check a Facet in upper list"},
    };
    for (const MessageCase& c : cases) {
        // The services are shared by all cases, so the messages start afresh for an exact count.
        // Saves and started programs are not cleared, since they must stay empty throughout.
        services.messages.clear();
        std::unique_ptr<RequestForm> form(c.make(context));
        form->show();
        c.spoil(form.get());
        // All three outputs have to check the options before they do anything else. The form stays
        // visible after each click, so one form serves for all three.
        for (const char* output : {"Output to Screen", "Temporary Output File", "Permanent Output File"}) {
            form->button(output)->click();
            EXPECT_TRUE(form->isVisible()) << c.what << " / " << output;
        }
        // One message for each button: a repeated or skipped check would change the count.
        EXPECT_EQ(services.messages, std::vector<std::string>(3, c.message)) << c.what;
        EXPECT_TRUE(services.saves.empty()) << c.what;
        EXPECT_TRUE(services.started.empty()) << c.what;
    }
}

TEST_F(FormsTest, BiasUpperListMovesTheReportFacet) {
    BiasForm form(context);
    // The upper list holds one tick at a time: ticking facet 2 releases facet 1, and the facet
    // number shown follows it.
    form.upper->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(checkedof(form.upper), (std::vector<bool>{false, true}));
    EXPECT_EQ(form.facetnumber->text(), "2");
    form.upper->item(1)->setCheckState(Qt::Unchecked);  // the only one stays
    EXPECT_EQ(checkedof(form.upper), (std::vector<bool>{false, true}));
    EXPECT_EQ(form.choices().reportfacet, 2);
}

TEST_F(FormsTest, ScoreFieldSelectionDefaultAndOk) {
    // Set before the form is built, because the caption of field 10 checked below depends on it.
    run.a.settings.ptbiserial = PointCorrelation::exclude;
    ScoreFileForm form(context);
    form.show();
    form.button("Select fields to output")->click();
    ASSERT_FALSE(form.selection.isNull());
    // Kept as a plain pointer up to the end of the test. OK only hides the selection, so it can
    // still be asked whether it is visible.
    ScoreFieldsForm* sel = form.selection;
    EXPECT_TRUE(sel->isVisible());
    EXPECT_EQ(sel->windowTitle(), "Score Output File Field Selection: F1 for Help");
    ASSERT_EQ(sel->fields.size(), 29u);
    EXPECT_EQ(sel->fields[10]->text(), "Point-biserial");
    form.button("Select fields to output")->click();  // the same one, brought to the front
    EXPECT_EQ(form.selection.data(), sel);
    // All fields go off first, so the default line is all N and cannot be mistaken for the all-Y
    // list that OK sends later.
    sel->uncheckall->click();
    sel->makedefault->click();
    const std::string none(29, 'N');
    EXPECT_EQ(services.appended, std::vector<std::string>{"Score selection = " + none});
    EXPECT_EQ(sel->makedefault->text(), "Default done");
    // Making a default leaves the selection open for further changes, while OK closes it.
    EXPECT_TRUE(sel->isVisible());
    sel->checkall->click();
    sel->done->click();
    takecommands(run.a);  // the run's next key poll takes what the form posted
    EXPECT_EQ(run.a.settings.scorefields, std::string(29, 'Y'));
    EXPECT_FALSE(sel->isVisible());
}

// Unticks every field of a new selection and posts the list by OK or by
// "Make this the default"; returns the ticks a selection opened right after
// shows.
template <class Form>
std::vector<bool> uncheckandpost(Settings& s, HostCommands& q, DialogServices& services, bool makedefault) {
    // The last argument offers the default button, which this helper may need to click.
    Form form(s, q, services, true);
    form.uncheckall->click();
    (makedefault ? form.makedefault : form.done)->click();
    // Built while the first list is still waiting in the queue. Its ticks must come from that
    // waiting list, since the settings still hold the old one.
    Form again(s, q, services, true);
    std::vector<bool> ticks;
    for (const QCheckBox* box : again.fields) ticks.push_back(box->isChecked());
    return ticks;
}

// A field selection's OK and "Make this the default" post the list to the
// host's queue: the run's settings have it only once the run takes the
// queue, and a selection opened meanwhile shows it already.
TEST_F(FormsTest, FieldSelectionsPostTheirListsThroughTheHostQueue) {
    const struct {
        const char* name;
        bool score, makedefault;
    } cases[] = {{"score OK", true, false},
                 {"score default", true, true},
                 {"residual OK", false, false},
                 {"residual default", false, true}};
    for (const auto& c : cases) {
        // Both lists are set again for each case, because the case before has already turned one
        // of them to N.
        run.a.settings.scorefields = std::string(29, 'Y');
        run.a.settings.residualfields = "YYYYYYYYYYY2YYYY";
        // A reference, so it shows the setting as it is at each check. The copy below keeps the
        // text from before the posting.
        const std::string& field = c.score ? run.a.settings.scorefields : run.a.settings.residualfields;
        const std::string before = field;
        HostCommands& q = run.a.host.commands();
        const std::vector<bool> shown =
            c.score ? uncheckandpost<ScoreFieldsForm>(run.a.settings, q, services, c.makedefault)
                    : uncheckandpost<ResidualFieldsForm>(run.a.settings, q, services, c.makedefault);
        EXPECT_EQ(field, before) << c.name;
        // Together with the unchanged field above, this shows that the list was posted and not
        // lost or written straight away.
        EXPECT_TRUE(q.waiting(HostCommandKind::settings)) << c.name;
        // Every field off; the residual's twelfth place is the decimals digit.
        std::vector<bool> none(c.score ? 29 : 16, false);
        if (!c.score) none[11] = true;
        EXPECT_EQ(shown, none) << c.name;
        // Stands in for the run's next key poll, the moment when the posted list reaches the
        // settings.
        takecommands(run.a);
        // Unticking everything does not touch the decimals: the residual list keeps its 2 in the
        // twelfth place.
        EXPECT_EQ(field, c.score ? std::string(29, 'N') : "NNNNNNNNNNN2NNNN") << c.name;
    }
}

TEST_F(FormsTest, ResidualFieldSelectionDecimalsAndTwoDefaults) {
    run.a.settings.residualfields = "NNNNNNNNNNN2NNNN";
    ResidualFieldsForm sel(run.a.settings, run.a.host.commands(), services, true);
    EXPECT_EQ(sel.windowTitle(), "Response Output File Field Selection: F1 for Help");
    EXPECT_EQ(sel.decimals->text(), "2");
    // Place 11 is the decimals digit and has no box for the user: its check box stays ticked and
    // hidden, and the text box stands for it.
    EXPECT_TRUE(sel.fields[11]->isChecked());
    EXPECT_FALSE(sel.fields[11]->isVisibleTo(&sel));
    // Only the first digit counts, so 12 gives 1 below, and -3 gives 3 once its sign is dropped.
    sel.decimals->setText("12");
    sel.makedefault->click();
    sel.decimals->setText("-3");
    // The button still works after its caption has changed to "Default done", and each click
    // appends a line of its own.
    sel.makedefault->click();
    EXPECT_EQ(services.appended,
              (std::vector<std::string>{"yni selection = NNNNNNNNNNN1NNNN", "yni selection = NNNNNNNNNNN3NNNN"}));
    EXPECT_EQ(sel.makedefault->text(), "Default done");
    ResidualFieldsForm editor(run.a.settings, run.a.host.commands(), services,
                              false);  // the settings editor's: no default button
    EXPECT_FALSE(editor.makedefault->isVisibleTo(&editor));
}

TEST_F(FormsTest, CancelledFileDialogsLeaveTheFormVisible) {
    const std::pair<const char*, const char*> cases[] = {{"Permanent Output File", "Save Score Files as..."},
                                                         {"Output to Excel", "Save Excel Scorefile as..."},
                                                         {"Output to SPSS", "Save SPSS Score File as..."}};
    for (const auto& [button, title] : cases) {
        // No answers are scripted, so the save dialog returns an empty name, which counts as
        // Cancel. The list is cleared so that each button must ask exactly once.
        services.saves.clear();
        ScoreFileForm form(context);
        form.show();
        form.button(button)->click();
        // A cancelled dialog must leave the form up, so the user can pick another output without
        // entering the choices again.
        EXPECT_TRUE(form.isVisible()) << button;
        ASSERT_EQ(services.saves.size(), 1u) << button;
        EXPECT_EQ(services.saves[0].title, title);
    }
    GraphForm graph(context);
    graph.show();
    services.saves.clear();
    graph.button("Output to Excel")->click();
    EXPECT_TRUE(graph.isVisible());
    ASSERT_EQ(services.saves.size(), 1u);
    EXPECT_EQ(services.saves[0].title, "Save Excel Graph File as...");
}

TEST_F(FormsTest, SpecificationSettingsTemporaryFileOpensInTheEditor) {
    SpecificationFileForm form(context);
    // The form is shown first, so that the check at the end can tell that the button closed it.
    form.show();
    form.button("Temporary Output File")->click();
    ASSERT_EQ(services.started.size(), 1u);
    // The file's path is the last argument given to the program. The count checked above makes it
    // sure that there is an entry to read.
    const std::string path = services.started[0].args.back();
    EXPECT_EQ(services.started[0].program, "/usr/bin/editor");
    EXPECT_EQ(services.editentries, std::vector<std::string>{"Edit Specification Settings = " + path});
    // The file is already written when the editor is started, so it can be read here at once.
    EXPECT_NE(test::readfile(path).find("; Specifications for"), std::string::npos);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormsTest, SpecFormLoadsAndWritesBack) {
    Settings& s = run.a.settings;
    s.juxtapose = 5;
    s.uscale = 1.0f;
    s.ascii = TextForm::web;
    // Entry 0 is a filler. The -1 marks facet 1 as positive and the 0 leaves facet 2 negative, so
    // the form splits one list into two texts.
    run.a.arrays.positive = {0, -1, 0};
    SpecForm form(run.a.settings, run.a.report, run.a.arrays, services);
    EXPECT_EQ(form.juxtapose->text(), "5");
    EXPECT_TRUE(form.asciiweb->isChecked());
    EXPECT_EQ(form.positive->text(), "1");
    EXPECT_EQ(form.negative->text(), "2");
    // Stored without sign and fraction, so -2.5 becomes 2.
    form.juxtapose->setText("-2.5");
    // Zero is not accepted as a scale: the setting keeps its 1.0, and the form still closes
    // without holding up the other values.
    form.uscale->setText("0");
    form.asciino->setChecked(true);
    form.show();
    form.ok->click();
    // s refers to the run's own settings, and OK writes to them directly. No takecommands is
    // needed here, unlike for the field selections.
    EXPECT_EQ(s.juxtapose, 2);
    EXPECT_FLOAT_EQ(s.uscale, 1.0f);
    EXPECT_EQ(lettertext(s.ascii), "N");
    EXPECT_FALSE(form.isVisible());
}

// A title longer than its box shows from its start, with the form's first
// focus on it.
TEST_F(FormsTest, SpecFormShowsALongTitleFromItsStart) {
    // The 80 letters make the title longer than its box, and END marks the part that would show if
    // the text were scrolled to its end.
    run.a.settings.title = "Essays of the spring term, rated by three raters on two tasks, second marking " +
                           std::string(80, 'x') + " END";
    SpecForm form(run.a.settings, run.a.report, run.a.arrays, services);
    form.show();
    form.activateWindow();
    // The checks below depend on the title having the focus in an active window, and activation
    // arrives through the event loop, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A condition for the rest: if the title fitted its box, it would show from its start in any
    // case and the test would prove nothing.
    ASSERT_LT(form.title->width(), form.title->fontMetrics().horizontalAdvance(form.title->text()));
    EXPECT_EQ(form.focusWidget(), form.title);
    EXPECT_EQ(form.title->cursorPosition(), 0);
    // Position 0 alone does not tell where the text is drawn. The cursor's rectangle near the left
    // edge shows that the start of the title is in view.
    EXPECT_LT(form.title->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10);
}

}  // namespace
