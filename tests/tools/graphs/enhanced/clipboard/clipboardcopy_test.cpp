// The desktop clipboard offscreen: the text and the picture read back as put.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "tools/graphs/enhanced/chart/clipboardcopy.h"

using namespace kelvor::plotmill64;

namespace {

// The application is made once, at the first call, and is never deleted. The arguments are static
// because QGuiApplication refers to them for as long as it lives.
QGuiApplication& offscreen() {
    static int argc = 1;
    static char name[] = "plotmill64_clipboard_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

TEST(Clipboard, TextIsPutAsItIs) {
    offscreen();
    // Tabs, a two-byte UTF-8 letter, CRLF ends and an empty last cell show up trimming, converted
    // line ends or a wrong encoding.
    const std::string text = "Measure\tcaf\xC3\xA9\r\n-2\t0.5\r\n2\t\r\n";
    cliptext(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

TEST(Clipboard, ThePictureReplacesTheText) {
    offscreen();
    cliptext("before");
    QImage picture(650, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(10, 20, QColor(255, 0, 0));
    clippicture(picture);
    const QImage back = QGuiApplication::clipboard()->image();
    EXPECT_EQ(back.size(), QSize(650, 600));
    EXPECT_EQ(back.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
