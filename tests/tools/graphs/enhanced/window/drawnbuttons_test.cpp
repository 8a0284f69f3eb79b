// The drawn button row offscreen: faces and captions per index, the press
// and focus rings, and what reaches the window's action routine.
#include "tools/graphs/enhanced/window/drawnbuttons.h"

#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/analysis/app/offscreenapp.h"

using namespace kelvor::plotmill64;

namespace {

QRgb rgb(std::uint32_t c) { return qRgb(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

struct Row {
    QApplication& app = kelvor::test::offscreenapp();
    QWidget window;
    std::int64_t xabsolute = 0;
    std::vector<int> pressed;
    DrawnButtonRow row;
    explicit Row(ButtonRow kind) : row(kind, &window, xabsolute, [this](int i) { pressed.push_back(i); }) {
        window.resize(700, 100);
        for (int i = 1; i <= row.count(); ++i) row.CanvasTest(i)->move(10 + 80 * (i - 1), 10);
    }
    QImage paint(int i) { return row.CanvasTest(i)->grab().toImage(); }
};

}  // namespace

TEST(DrawnButtons, FacesCaptionsAndRings) {
    Row dif(ButtonRow::dif);
    ASSERT_EQ(dif.row.count(), 6);
    EXPECT_EQ(dif.row.CanvasTest(7), nullptr);
    EXPECT_EQ(dif.row.CanvasTest(0), nullptr);
    DrawnButtonCanvas* ok = dif.row.CanvasTest(1);
    EXPECT_EQ(ok->size(), QSize(76, 34));
    EXPECT_EQ(ok->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ok->caption(), "OK");
    EXPECT_EQ(dif.row.CanvasTest(5)->caption(), "Select All");

    // The face fills inside a 1-pixel margin; no ring without a mark.
    QImage face = dif.paint(1);
    EXPECT_EQ(face.pixel(70, 28), rgb(0x80FF80));
    EXPECT_EQ(dif.row.CanvasTest(1)->lastring(), Ring::none);
    EXPECT_EQ(dif.paint(6).pixel(70, 28), rgb(0xFF8000));

    // The caption: black, bold, on the baseline 20 from x 10 onwards.
    int black = 0;
    for (int y = 8; y <= 21; ++y)
        for (int x = 10; x < 30; ++x) black += face.pixel(x, y) == rgb(0x000000) ? 1 : 0;
    EXPECT_GT(black, 10);
    EXPECT_TRUE(QFontDatabase::families().contains("Liberation Sans"));

    // A press mark draws the red ring (pen 5 on the edge) and the paint clears
    // it; the focus mark the blue one, on every button that paints.
    dif.row.downclick = true;
    dif.row.onfocus = true;
    QImage pressed = dif.paint(2);
    EXPECT_EQ(pressed.pixel(1, 17), rgb(0xFF0000));
    EXPECT_FALSE(dif.row.downclick);
    EXPECT_EQ(dif.paint(3).pixel(1, 17), rgb(0x0000FF));
    EXPECT_EQ(dif.paint(4).pixel(1, 17), rgb(0x0000FF));
    dif.row.onfocus = false;
    EXPECT_NE(dif.paint(4).pixel(1, 17), rgb(0x0000FF));
}

TEST(DrawnButtons, TheXAxisCaptionFollowsTheDisplayState) {
    Row multi(ButtonRow::multipleitems);
    ASSERT_EQ(multi.row.count(), 8);
    EXPECT_EQ(multi.row.CanvasTest(8)->caption(), "Absolute x");
    multi.xabsolute = 1;
    EXPECT_EQ(multi.row.CanvasTest(8)->caption(), "Relative x");
    EXPECT_EQ(multi.row.CanvasTest(5)->caption(), "All Model");
}

TEST(DrawnButtons, ReleaseAndKeysPressTheButton) {
    Row message(ButtonRow::message);
    ASSERT_EQ(message.row.count(), 3);
    message.window.show();
    DrawnButtonCanvas* cancel = message.row.CanvasTest(2);
    // The press only marks; the release presses, wherever it happens.
    QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(message.row.downclick);
    EXPECT_TRUE(message.pressed.empty());
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(300, 80));
    EXPECT_EQ(message.pressed, std::vector<int>{2});
    // Any key presses a focused button once, and is not taken.
    message.pressed.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(message.row.CanvasTest(3), &key);
    EXPECT_EQ(message.pressed, std::vector<int>{3});
    EXPECT_FALSE(key.isAccepted());
    // Focus marks the row; losing it clears the mark.
    message.row.CanvasTest(1)->setFocusPolicy(Qt::StrongFocus);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(message.row.CanvasTest(1), &in);
    EXPECT_TRUE(message.row.onfocus);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(message.row.CanvasTest(1), &out);
    EXPECT_FALSE(message.row.onfocus);
}
