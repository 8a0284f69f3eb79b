// The desktop clipboard offscreen: the text and the picture read back as put.
#include "tools/graphs/chart/clipboardcopy.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/analysis/app/offscreenapp.h"

using namespace kelvor::graphs;

namespace {

// Both tests call this before touching the clipboard, because QGuiApplication::clipboard() needs
// an application object.
void offscreen() { kelvor::test::offscreenapp(); }

TEST(Clipboard, TextIsPutAsItIs) {
    offscreen();
    // The two-byte é, the CR LF line ends and the empty last cell would each show a conversion on
    // the way.
    const std::string text = "Measure\tcaf\xC3\xA9\r\n-2\t0.5\r\n2\t\r\n";
    EXPECT_TRUE(cliptext(text));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

TEST(Clipboard, ThePictureReplacesTheText) {
    offscreen();
    // Without text put first, the closing isEmpty() check would also pass on a clipboard that
    // never held any.
    cliptext("before");
    QImage picture(650, 600, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so the white expected at (0, 0) depends on this
    // fill.
    picture.fill(Qt::white);
    picture.setPixelColor(10, 20, QColor(255, 0, 0));
    EXPECT_TRUE(clippicture(picture));
    const QImage back = QGuiApplication::clipboard()->image();
    EXPECT_EQ(back.size(), QSize(650, 600));
    EXPECT_EQ(back.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
