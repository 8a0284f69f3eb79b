// plotmill32's message dialog: which answer buttons the flags show, Help by
// the help context, the caption with the version, the F1 mark; and the
// failure report the window gives.
#include "tools/graphs/standard/window/messageform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/analysis/app/offscreenapp.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;

// Each row gives the flags and help context passed to the form, then whether YesButton, NoButton
// and Help should show. Flags 0 and 3 both give the two answers, 1 gives YesButton alone, 2
// NoButton alone and 4 neither; the last row, flags 1 with context 0, shows that Help depends on
// the context and not on the flags.
TEST(MessageForm, FlagsChooseTheAnswerButtons) {
    kelvor::test::offscreenapp();
    struct Case {
        std::int32_t flags, help;
        bool yes, no, helpbutton;
    };
    const Case cases[] = {
        {0, 25, true, true, true},  {3, 25, true, true, true},   {1, 25, true, false, true},
        {2, 25, false, true, true}, {4, 25, false, false, true}, {1, 0, true, false, false},
    };
    for (const Case& c : cases) {
        MsgForm form("Graph copied to clipboard.  You may paste it elsewhere.", c.flags, "Graphing ...", c.help);
        // A child widget counts as visible once its window is shown, so without this each expected
        // true below would fail.
        form.show();
        EXPECT_EQ(form.findChild<QPushButton*>("YesButton")->isVisible(), c.yes) << c.flags;
        EXPECT_EQ(form.findChild<QPushButton*>("NoButton")->isVisible(), c.no) << c.flags;
        EXPECT_EQ(form.findChild<QPushButton*>("Help")->isVisible(), c.helpbutton) << c.help;
        EXPECT_EQ(form.windowTitle().toStdString(), "Graphing ... 5.3.3");
        EXPECT_EQ(form.findChild<QLabel*>("Label1")->text().toStdString(),
                  "Graph copied to clipboard.  You may paste it elsewhere.");
    }
}

// The answer is read back through cancelled(): it is still false after YesButton and true after
// NoButton.
TEST(MessageForm, CancelIsTheOnlyAnswerThatEnds) {
    kelvor::test::offscreenapp();
    // Starts at a value no help context here uses, so a callback that never ran cannot pass for
    // 25.
    std::int32_t helped = -1;
    MsgForm form("x", 3, "Graphing...", 25, [&helped](std::int32_t context) { helped = context; });
    EXPECT_EQ(form.windowTitle().toStdString(), "Graphing... 5.3.3");
    form.findChild<QPushButton*>("Help")->click();
    EXPECT_EQ(helped, 25);
    form.findChild<QPushButton*>("YesButton")->click();
    EXPECT_FALSE(form.cancelled());
    // A second form, so that the answer already given to the first cannot colour this one.
    MsgForm other("x", 3, "Graphing...", 25);
    other.findChild<QPushButton*>("NoButton")->click();
    EXPECT_TRUE(other.cancelled());
}

TEST(MessageForm, EnterContinuesAndEscapeCancels) {
    kelvor::test::offscreenapp();
    struct Case {
        std::int32_t flags;
        Qt::Key key;
        bool cancelled;
    };
    // Without a Cancel button Escape closes as the close box does.
    for (const Case& c : {Case{3, Qt::Key_Return, false}, Case{3, Qt::Key_Escape, true}, Case{1, Qt::Key_Escape, false},
                          Case{2, Qt::Key_Escape, true}}) {
        MsgForm form("x", c.flags, "Graphing...", 25);
        form.show();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the form has already closed and settled
        // its answer when the checks run.
        QApplication::sendEvent(&form, &press);
        EXPECT_FALSE(form.isVisible()) << c.flags << " " << c.key;
        EXPECT_EQ(form.cancelled(), c.cancelled) << c.flags << " " << c.key;
    }
}

// The mark is added unless the caption already has it; the lower-case "f1" in the third caption
// does not count, so that one gets the mark too.
TEST(MessageForm, TheF1MarkAndTheFailureText) {
    EXPECT_EQ(withhelpcaption("Multiple ICCs"), "Multiple ICCs: F1 for Help");
    EXPECT_EQ(withhelpcaption("Non-Uniform DIF: F1 for Help"), "Non-Uniform DIF: F1 for Help");
    EXPECT_EQ(withhelpcaption("only f1 here"), "only f1 here: F1 for Help");
    EXPECT_EQ(messagecaption("Graphing ..."), "Graphing ... 5.3.3");
    // The failure report through a host that answers "Cancel" ends with 2.
    struct Host : EngineHost {
        void message(const std::string&, const std::string&) override {}
        bool failure(const std::string& text) override {
            seen = text;
            return false;
        }
        void redrawgraph(GraphState&, std::int32_t) override {}
        std::string seen;
    } host;
    GraphState s;
    try {
        graphfailure(host, s, "Recharj 20 : 6 Overflow");
        // graphfailure must leave by throwing EndProgram; coming back normally is itself a
        // failure.
        ADD_FAILURE() << "no end";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.status, 2);
    }
    // The host stands outside the try block, so the text it was given outlives the throw. The
    // caller's words appear in the middle, between the program's version and the request to
    // report.
    EXPECT_EQ(host.seen,
              "Quillmar Graphing failed at plotmill32 5.3.3 Recharj 20 : 6 Overflow - Please report this to the Kelvor "
              "developers");
}
