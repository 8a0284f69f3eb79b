// Every window of the three graph programs and Minikel's dialogs and request
// forms, offscreen on a 1600 x 1200 screen: no label, button or check box
// shows less than its whole text, no column less than its heading and
// values, no window is narrower than its title or opens beyond the screen's
// free area, and a window cut to the free area scrolls with its bar beside
// its surface. The suite runs three times: at 100 %, at 200 %
// (QT_SCALE_FACTOR=2), where the free area is 800 x 600 window pixels, and at
// 200 % on a 2560 x 1440 screen (KELVOR_TEST_SCREEN), 1280 x 720.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/app/window/dialogs.h"
#include "analysis/core/defaults.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/formwidgets.h"
#include "analysis/dialogs/requestform.h"
#include "analysis/dialogs/requestmenu.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "common/widgets/titlewidth.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/core/testhost.h"
#include "tests/analysis/dialogs/fakeservices.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/controls.h"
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
#include "tools/graphs/standard/window/selectiondialogs.h"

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

// Each column of a table shown in `window` narrower than its heading or one
// of its values, as "name column N".
std::vector<std::string> cutcolumns(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        if (!table->isVisibleTo(&window)) continue;
        const QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            const int needed = std::max(static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c),
                                        header->isHidden() ? 0 : header->sectionSizeHint(c));
            if (table->columnWidth(c) < needed) cut.push_back(nameof(table) + " column " + std::to_string(c));
        }
    }
    return cut;
}

// A shown window that scrolls its surface: a scroll bar only where the window
// could not be larger that way (the free area less its frame), the surface
// whole beside the bar the other way.
void expectscrollroom(const QWidget& window, const std::string& what) {
    const auto* scroll = window.findChild<const QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (scroll == nullptr || scroll->widget() == nullptr) return;
    const QSize room =
        QGuiApplication::primaryScreen()->availableGeometry().size() - (window.frameGeometry().size() - window.size());
    const QSize surface = scroll->widget()->minimumSize();
    if (scroll->horizontalScrollBar()->isVisible())
        EXPECT_EQ(window.width(), std::max(room.width(), window.minimumWidth())) << what << " scrolls across";
    else
        EXPECT_GE(scroll->viewport()->width(), surface.width()) << what << " hides its surface's right edge";
    if (scroll->verticalScrollBar()->isVisible())
        EXPECT_EQ(window.height(), std::max(room.height(), window.minimumHeight())) << what << " scrolls down";
    else
        EXPECT_GE(scroll->viewport()->height(), surface.height()) << what << " hides its surface's bottom";
}

// The window shown on the screen and as wide as its title.
void expectframed(QWidget& window, const std::string& what) {
    EXPECT_TRUE(onscreen(window)) << what << " at " << window.frameGeometry().x() << "," << window.frameGeometry().y()
                                  << " " << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    EXPECT_GE(window.width(), kelvor::widgets::titlewidth(window))
        << what << " is narrower than its title \"" << window.windowTitle().toStdString() << "\"";
}

void expectfits(QWidget& window, const std::string& what) {
    expectframed(window, what);
    for (const std::string& cut : cuttexts(window)) ADD_FAILURE() << what << " cuts " << cut;
    for (const std::string& cut : cutcolumns(window)) ADD_FAILURE() << what << " cuts " << cut;
    expectscrollroom(window, what);
}

// The labels named `names` in `window`: one face for all, none over another.
void expectonerow(const QWidget& window, const std::vector<const char*>& names, const std::string& what) {
    std::vector<const QLabel*> row;
    for (const char* name : names) {
        const auto* label = window.findChild<const QLabel*>(name);
        ASSERT_NE(label, nullptr) << what << " " << name;
        row.push_back(label);
    }
    for (const QLabel* label : row) {
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), QFontInfo(row.front()->font()).pixelSize())
            << what << ": " << nameof(label) << " against " << nameof(row.front());
        for (const QLabel* other : row) {
            if (other == label || other->parentWidget() != label->parentWidget()) continue;
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << what << ": " << nameof(label) << " over " << nameof(other);
        }
    }
}

// plotmill32's and the built-in window's slider captions, one row: one face,
// none under the chart, which lies above them.
void expectsliderrow(const kelvor::plotmill32::GraphWindow& w, const std::string& what) {
    expectonerow(w, {"Label10", "Label30", "Label14", "Label31", "LabelDiv0", "LabelEmp", "SmoothLabel", "Label1"},
                 what);
    const QRect chart = w.control("MSChart1")->geometry();
    for (const char* name :
         {"Label10", "Label30", "Label14", "Label31", "LabelDiv0", "LabelEmp", "SmoothLabel", "Label1"})
        EXPECT_FALSE(w.label(name)->geometry().intersects(chart)) << what << ": " << name << " under the chart";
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
    const char* asked = std::getenv("KELVOR_TEST_SCREEN");
    const QSize screen = asked != nullptr && std::string(asked) == "2560x1440" ? QSize(2560, 1440) : QSize(1600, 1200);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), screen / factor);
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
        // Each right-hand caption clear of the ring the focus draws round its
        // frame's edge.
        for (int n = 1; n <= kRightButtons; ++n) {
            const ButtonFrame* frame = w.RightRect(n);
            const int ring = frame->hover().borderwidth;
            EXPECT_TRUE(
                QRect(ring, 0, frame->width() - 2 * ring, frame->height()).contains(w.RightLabel(n)->geometry()))
                << what << " button " << n << " \"" << w.RightLabel(n)->text().toStdString() << "\"";
        }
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
        expectsliderrow(w, "plotmill32 code " + std::to_string(code));
    }
    {
        // The DIF classes' dialog.
        GraphState s;
        test::ReplotHost host;
        kelvor::graphtest::writehandover(dir + "/dif.txt", kelvor::graphtest::onescaledif());
        ASSERT_EQ(Main({"1", dir + "/dif.txt"}, host, s), std::nullopt);
        NonUniformDifDialog dif(host, s);
        expectfits(dif, "plotmill32 Non-Uniform DIF");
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
    expectsliderrow(*w, "Original");
    w->close();
    a.temp.removeAll();
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(WindowsFit, MinikelRequestForms) {
    using namespace kelvor;
    test::offscreenapp();
    test::StoreRun run;
    setdefaults(run.a);
    run.layout({2, 2}, {1, 2});
    run.a.arrays.facetlabel = {"", "Persons", "Items"};
    run.a.arrays.labelwidth = {0, 7, 5};
    test::FakeServices services;
    DialogState state;
    QWidget owner;
    const std::pair<RequestCommand, const char*> forms[] = {
        {RequestCommand::unexpectedtable, "Table 4"},
        {RequestCommand::rulerstable, "Table 6"},
        {RequestCommand::scalestructurestable, "Table 8"},
        {RequestCommand::biastables, "Tables 12-13-14"},
        {RequestCommand::graphfile, "Graph output file"},
        {RequestCommand::residualfile, "Residuals/Responses file"},
        {RequestCommand::scorefile, "Score and Measure files"},
        {RequestCommand::simulatedfile, "Simulated data file"},
        {RequestCommand::subsetfile, "Subset group-anchor file"},
        {RequestCommand::quillmarfiles, "Quillmar control"},
        {RequestCommand::specificationsettings, "Specification settings"},
    };
    for (const auto& [request, name] : forms) {
        ASSERT_TRUE(openrequestform(request, run.a, state, services, &owner)) << name;
        auto* form = owner.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(form, nullptr) << name;
        // The texts at 100 %: at 200 % the taller forms are cut to the
        // screen's height.
        if (std::getenv("QT_SCALE_FACTOR") == nullptr)
            expectfits(*form, name);
        else
            expectframed(*form, name);
        form->close();
    }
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
