// Every window of the three graph programs and Minikel's dialogs, offscreen
// on a 1600 x 1200 screen: no label, button or check box shows less than its
// whole text, and no window opens beyond the screen's free area. The suite
// runs twice, the second time at 200 % (QT_SCALE_FACTOR=2), where the free
// area is 800 x 600 window pixels.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/app/window/dialogs.h"
#include "analysis/dialogs/requestform.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/analysis/core/testhost.h"
#include "tests/analysis/dialogs/fakeservices.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/customizedialog.h"
#include "tools/graphs/enhanced/window/drawnbuttons.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/enhanced/window/margindialog.h"
#include "tools/graphs/enhanced/window/messageform.h"
#include "tools/graphs/enhanced/window/selectionwindows.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/messageform.h"

namespace fs = std::filesystem;

namespace {

std::string nameof(const QWidget* w) {
    return (w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName()).toStdString();
}

// The room a button leaves its text: a check box's or a radio button's less
// its mark and the gap after it.
int textroom(const QAbstractButton& b) {
    const QStyle* style = b.style();
    if (qobject_cast<const QCheckBox*>(&b) != nullptr)
        return b.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
    if (qobject_cast<const QRadioButton*>(&b) != nullptr)
        return b.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &b) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &b);
    return b.width();
}

// Each text shown in `window` that is wider than its control (a wrapping
// label: a word wider than it, or more lines than it is high), as
// "name: text".
std::vector<std::string> cuttexts(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->width() <= 0) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || Qt::mightBeRichText(text)) continue;
            const QFontMetrics metrics = label->fontMetrics();
            const int room = label->contentsRect().width();
            bool fits = true;
            if (label->wordWrap()) {
                for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    fits = fits && metrics.horizontalAdvance(word) <= room;
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
                fits = fits && wrapped.height() <= label->contentsRect().height();
            } else {
                for (const QString& line : text.split('\n')) fits = fits && metrics.horizontalAdvance(line) <= room;
                fits = fits && metrics.height() * int(text.count('\n') + 1) <= label->contentsRect().height();
            }
            if (!fits) cut.push_back(nameof(label) + ": " + text.toStdString());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            QString text = button->text();
            text.remove('&');
            if (!text.isEmpty() && button->fontMetrics().horizontalAdvance(text) > textroom(*button))
                cut.push_back(nameof(button) + ": " + text.toStdString());
        } else if (const auto* drawn = dynamic_cast<const kelvor::plotmill64::DrawnButtonCanvas*>(w)) {
            QFont font(kelvor::plotmill64::kCaptionFace);
            font.setPointSize(kelvor::plotmill64::kCaptionPoints);
            font.setBold(true);
            if (QFontMetrics(font).horizontalAdvance(drawn->caption()) + kelvor::plotmill64::kCaptionX > drawn->width())
                cut.push_back(nameof(drawn) + ": " + drawn->caption().toStdString());
        }
    }
    return cut;
}

// Whether the window, shown, lies inside its screen's free area.
bool onscreen(QWidget& window) {
    window.show();
    QApplication::processEvents();
    const QScreen* screen = window.screen();
    return screen != nullptr && screen->availableGeometry().contains(window.frameGeometry());
}

void expectfits(QWidget& window, const std::string& what) {
    EXPECT_TRUE(onscreen(window)) << what << " at " << window.frameGeometry().x() << "," << window.frameGeometry().y()
                                  << " " << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    for (const std::string& cut : cuttexts(window)) ADD_FAILURE() << what << " cuts " << cut;
}

using WindowsFitInFolder = kelvor::test::ScratchFolderTest;

// The run's host for the built-in window: a window's, answering its messages.
class WindowHost : public kelvor::test::RecordingHost {
public:
    bool interactive() const override { return true; }
    bool modalMessage(const std::string&, int, const std::string&, int) override { return true; }
};

}  // namespace

TEST(WindowsFit, TheFreeAreaIsTheScreensAtTheScale) {
    kelvor::test::offscreenapp();
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const int factor = scale != nullptr && std::string(scale) == "2" ? 2 : 1;
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1600 / factor, 1200 / factor));
}

TEST(WindowsFit, TheCheckFindsACutTextAndAWindowOffTheScreen) {
    kelvor::test::offscreenapp();
    QWidget window;
    auto* label = new QLabel("Maximum y-value", &window);
    label->setGeometry(0, 0, 20, 20);
    auto* box = new QCheckBox("Always do the same in future", &window);
    box->setGeometry(0, 30, 40, 20);
    auto* whole = new QLabel("y", &window);
    whole->setGeometry(0, 60, 100, 20);
    EXPECT_EQ(cuttexts(window),
              (std::vector<std::string>{"QLabel: Maximum y-value", "QCheckBox: Always do the same in future"}));
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(free.right() - 50, free.top() + 50, 200, 100);
    EXPECT_FALSE(onscreen(window));
}

TEST(WindowsFit, Plotmill64AndItsWindows) {
    using namespace kelvor::plotmill64;
    kelvor::test::offscreenapp();
    // The category curves, the expected score ICC with its empirical curve,
    // the empirical category curves, and the DIF graph.
    struct Case {
        const char* fixture;
        std::int64_t code;
    };
    for (const Case& c :
         {Case{"essays-facet1", 1}, Case{"essays-facet1", 2}, Case{"essays-facet1", 5}, Case{"onescale-dif", 13}}) {
        const std::string what = std::string("plotmill64 ") + c.fixture + " code " + std::to_string(c.code);
        DisplayState s;
        GraphData g =
            kelvor::graphtest::readfile(std::string(c.fixture) == "onescale-dif" ? kelvor::graphtest::onescaledif()
                                                                                 : kelvor::graphtest::essays(c.fixture))
                .g;
        initialflags(c.code, s);
        s.appversion = "5.4.1-24";
        GraphWindow w(s, g);
        expectfits(w, what);
        // Every caption whole, the curve-selection windows' too.
        expectfits(*MultipleItemsWindow::open(w), what + " Multiple ICCs");
        if (std::string(c.fixture) == "onescale-dif") expectfits(*DifWindow::open(w), what + " Non-Uniform DIF");
        for (QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isWindow()) child->hide();
        w.shownotice("R Statistics not found");
        ASSERT_NE(w.MsgForm(), nullptr);
        expectfits(*w.MsgForm(), what + " message");
        w.MsgForm()->hide();
        w.showmargins();
        expectfits(*w.marginDialog(), what + " margins");
        w.marginDialog()->hide();
        w.showcustomize();
        expectfits(*w.customizeDialog(), what + " customize");
        w.customizeDialog()->hide();
    }
}

TEST_F(WindowsFitInFolder, Plotmill32AndItsMessage) {
    using namespace kelvor::plotmill32;
    kelvor::test::offscreenapp();
    const std::string path = dir + "/graph.txt";
    kelvor::graphtest::writehandover(path, kelvor::graphtest::essays("essays-scales"));
    // The category curves, the expected score ICC with its empirical curve
    // and its two-line bin label, the empirical category curves.
    for (std::int32_t code : {1, 2, 4}) {
        GraphState s;
        test::ReplotHost host;
        ASSERT_EQ(Main({std::to_string(code), path}, host, s), std::nullopt);
        GraphWindow w(s);
        expectfits(w, "plotmill32 code " + std::to_string(code));
    }
    MsgForm message(" R Statistics not found", 1, "Graphing ...", 25);
    expectfits(message, "plotmill32 message");
    MsgForm longer(
        "A message long enough to need more lines than the box was laid out for, so that the "
        "window must grow to show all of it, words and all, down to the last one",
        3, "Graphing ...", 25);
    expectfits(longer, "plotmill32 long message");
}

TEST_F(WindowsFitInFolder, TheBuiltInGraphWindow) {
    fs::create_directories(dir + "/config/kelvor");
    kelvor::test::writefile(dir + "/config/kelvor/kelvor.ini", "Editor = /bin/true\r\n");
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    WindowHost host;
    kelvor::Analysis a{host};
    a.programfolder = dir;
    kelvor::runanalysis(a, {dir + "/essays.txt", dir + "/out.txt", "Xtraask=N"});
    kelvor::test::offscreenapp();
    kelvor::GraphData g;
    kelvor::fillempirical(a, g, 0);
    QWidget owner;
    kelvor::plotmill32::GraphWindow* w = kelvor::showoriginalgraphs(&owner, a, g, {});
    ASSERT_NE(w, nullptr);
    expectfits(*w, "Original");
    w->close();
    a.temp.removeAll();
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(WindowsFit, MinikelDialogs) {
    using namespace kelvor;
    test::offscreenapp();
    test::FakeServices services;
    Settings settings;
    EmpiricalCurvesDialog graphs(settings, services);
    expectfits(graphs, "Graph Selection");
    MessageDialog message("R Statistics not found", 1, "Graphing ...", 25, nullptr);
    expectfits(message, "message");
    CloseDialog closing("minikel", nullptr);
    expectfits(closing, "closing");
    ExtraSpecDialog extra("iter=1 arrange=m", nullptr, nullptr);
    expectfits(extra, "Extra Specifications");
    NewtonDialog newton(0.5f, nullptr, nullptr);
    expectfits(newton, "Newton-Raphson");
}
