// The focus frame and the Tab stops of every window, offscreen: the frame
// follows the focus into each kind of control, coloured or not, and Tab
// reaches a radio group at its checked button.
#include "common/widgets/focusframe.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "common/widgets/dialogkeys.h"
#include "tests/common/widgets/widgetsapp.h"

namespace kelvor::widgets {
namespace {

constexpr QRgb kFrame = qRgb(0x00, 0x00, 0xc0);

void showactive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Where the user's Tab goes: to the focused control of the active window.
void presstab(QWidget& window, bool back = false) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &window, back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ShiftModifier : Qt::NoModifier);
}

TEST(FocusFrame, FollowsTheFocusIntoEveryKindOfControl) {
    test::widgetsapp();
    QMainWindow window;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* list = new QListWidget;
    list->addItems({"All", "1", "2"});
    auto* plain = new QPushButton("OK");
    // A coloured button as the graph programs draw them: the style's own
    // focus look is lost under the colour.
    auto* coloured = new QPushButton("Next Curve");
    coloured->setStyleSheet("QPushButton { background-color: #80ff80; border: 1px solid #808080; }");
    auto* box = new QLineEdit("1");
    auto* radio = new QRadioButton("Ascending");
    auto* slider = new QSlider(Qt::Horizontal);
    for (QWidget* w : std::initializer_list<QWidget*>{list, plain, coloured, box, radio, slider}) column->addWidget(w);
    window.setCentralWidget(body);
    // A small button in the menu bar's corner, as the run's pause button.
    auto* corner = new QToolButton;
    corner->setText("||");
    corner->setFixedSize(24, 24);
    window.menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
    markfocus(&window);
    markfocus(&window);  // once is enough; again changes nothing
    showactive(window);

    const struct {
        const char* name;
        QWidget* control;
    } cases[] = {{"list", list},   {"button", plain},  {"coloured button", coloured}, {"text box", box},
                 {"radio", radio}, {"slider", slider}, {"tool button", corner}};
    for (const auto& c : cases) {
        c.control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.control) << c.name;
        const QWidget* frame = focusframe(&window);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->parentWidget(), c.control) << c.name;
        EXPECT_EQ(frame->geometry(), c.control->rect()) << c.name;
        // Drawn over the control's edge, in one colour whatever the control's.
        const QImage seen = c.control->grab().toImage();
        for (const QPoint& p : {QPoint(0, seen.height() / 2), QPoint(seen.width() - 1, seen.height() / 2),
                                QPoint(seen.width() / 2, 0), QPoint(seen.width() / 2, seen.height() - 1)})
            EXPECT_EQ(seen.pixel(p) & 0xffffff, kFrame & 0xffffff) << c.name << " at " << p.x() << "," << p.y();
    }
    // A control made larger keeps its frame round its edge.
    list->setFocus();
    list->setMinimumHeight(list->height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(focusframe(&window)->geometry(), list->rect());
    // The focus in another window takes the frame away from this one.
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    markfocus(&other);
    showactive(other);
    elsewhere->setFocus();
    EXPECT_EQ(focusframe(&window), nullptr);
    ASSERT_NE(focusframe(&other), nullptr);
    EXPECT_EQ(focusframe(&other)->parentWidget(), elsewhere);
}

TEST(FocusFrame, MarksTheWindowsShownAfterTheCall) {
    test::widgetsapp();
    markfocusinallwindows();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* button = new QPushButton("Help");
    row->addWidget(button);
    showactive(window);
    button->setFocus();
    ASSERT_NE(focusframe(&window), nullptr);
    EXPECT_EQ(focusframe(&window)->parentWidget(), button);
}

// A form as the request forms are: a box, a sort order of two radio buttons
// in a group (the second checked), a group of two outside a button group,
// then OK.
struct SortForm {
    QWidget window;
    QLineEdit* box = new QLineEdit;
    QRadioButton* ascending = new QRadioButton("Ascending");
    QRadioButton* descending = new QRadioButton("Descending");
    QWidget* panel = new QWidget;
    QRadioButton* real = new QRadioButton("Real", panel);
    QRadioButton* model = new QRadioButton("Model", panel);
    QPushButton* ok = new QPushButton("OK");

    explicit SortForm(bool boxfirst) {
        auto* column = new QVBoxLayout(&window);
        if (boxfirst) column->addWidget(box);
        auto* group = new QButtonGroup(&window);
        group->addButton(ascending);
        group->addButton(descending);
        column->addWidget(ascending);
        column->addWidget(descending);
        auto* pair = new QHBoxLayout(panel);
        pair->addWidget(real);
        pair->addWidget(model);
        column->addWidget(panel);
        if (!boxfirst) column->addWidget(box);
        column->addWidget(ok);
        descending->setChecked(true);
        real->setChecked(true);
    }
};

TEST(RadioGroups, TabStopsOnTheCheckedButton) {
    test::widgetsapp();
    struct Case {
        bool boxfirst;
        std::function<QWidget*(const SortForm&)> first;
    };
    const Case cases[] = {{true, [](const SortForm& f) { return f.box; }},
                          {false, [](const SortForm& f) { return f.descending; }}};
    for (const Case& c : cases) {
        SortForm form(c.boxfirst);
        setdialogkeys(&form.window, form.ok);
        showactive(form.window);
        // The first focus is the first input; in a radio group its checked button.
        EXPECT_EQ(QApplication::focusWidget(), c.first(form)) << c.boxfirst;
        form.box->setFocus();
        if (c.boxfirst) {
            presstab(form.window);
            EXPECT_EQ(QApplication::focusWidget(), form.descending);
            presstab(form.window);
            EXPECT_EQ(QApplication::focusWidget(), form.real);
            presstab(form.window);
            EXPECT_EQ(QApplication::focusWidget(), form.ok);
            presstab(form.window, true);
            presstab(form.window, true);
            EXPECT_EQ(QApplication::focusWidget(), form.descending);
        }
        // Another choice moves the stop with it.
        form.ascending->setChecked(true);
        form.model->setChecked(true);
        form.box->setFocus();
        presstab(form.window, c.boxfirst);
        presstab(form.window, c.boxfirst);
        EXPECT_EQ(QApplication::focusWidget(), c.boxfirst ? form.model : form.ascending) << c.boxfirst;
    }
}

}  // namespace
}  // namespace kelvor::widgets
