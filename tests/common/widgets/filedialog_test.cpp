// The file dialogs, offscreen: once the folder is read, each detail column
// is as wide as what it shows (the sizes, the kinds, the dates).
#include "common/widgets/filedialog.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/common/widgets/widgetsapp.h"
#include "tests/support/scratch.h"

namespace kelvor::widgets {
namespace {

class FileDialogTest : public kelvor::test::ScratchFolderTest {};

TEST_F(FileDialogTest, EveryColumnShowsItsDetailsWhole) {
    test::widgetsapp();
    // Sizes in bytes (with a thousands mark) and in KiB, a long name and short ones.
    kelvor::test::writefile(dir + "/essays-with-a-rather-long-specification-name.txt", std::string(1024, 'x'));
    kelvor::test::writefile(dir + "/a.txt", std::string(123456, 'y'));
    kelvor::test::writefile(dir + "/b.txt", std::string(1020, 'z'));
    QFileDialog dialog(nullptr, "Specification File Name?", QString::fromStdString(dir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    fitfilecolumns(dialog);
    dialog.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    QApplication::processEvents();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    const auto* view = static_cast<const QAbstractItemView*>(details);
    int total = 0;
    for (int c = 0; c < details->model()->columnCount(details->rootIndex()); ++c) {
        if (details->isColumnHidden(c)) continue;
        EXPECT_GE(details->columnWidth(c), view->sizeHintForColumn(c)) << c;
        EXPECT_GE(details->columnWidth(c), details->header()->sectionSizeHint(c)) << c;
        total += details->columnWidth(c);
    }
    // The dialog wide enough to show them side by side, where the screen
    // has the room.
    const int most = dialog.screen()->availableGeometry().width() * 9 / 10;
    EXPECT_TRUE(total <= details->viewport()->width() || dialog.width() >= most)
        << total << " in " << details->viewport()->width() << ", dialog " << dialog.width();
}

}  // namespace
}  // namespace kelvor::widgets
