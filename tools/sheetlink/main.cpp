// Sheetlink: turns tab-separated text files into workbooks, and one sheet of
// a workbook into text. Boxes are Qt message boxes when someone is there to
// answer them, else their text on standard error.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/helplauncher.h"
#include "common/platform/process.h"
#include "common/platform/stopsignals.h"
#include "common/platform/unattended.h"
#include "common/widgets/focusframe.h"
#include "tools/sheetlink/commandline.h"
#include "tools/sheetlink/sheetlinkstate.h"

namespace {

class ProgramHost : public kelvor::sheetlink::SheetlinkHost {
public:
    ProgramHost(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    void message(const std::string& title, const std::string& text) override {
        if (kelvor::platform::unattended()) {
            kelvor::platform::boxtostderr(text);
            return;
        }
        if (!app_) {
            app_ = std::make_unique<QApplication>(argc_, argv_);
            kelvor::widgets::markfocusinallwindows();
            std::setlocale(LC_NUMERIC, "C");  // numbers keep the point whatever the locale
        }
        QString shown = QString::fromUtf8(text.c_str());
        shown.replace(QChar('\r'), QChar('\n'));
        QMessageBox::information(nullptr, QString::fromUtf8(title.c_str()), shown);
    }
    void screenbox(const std::string& title, const std::string& text) override {
        if (!kelvor::platform::unattended()) message(title, text);
    }
    void open(const std::string& path) override { kelvor::platform::opendocument(path); }
    void notice(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void output(const std::string& text) override { std::printf("%s\n", text.c_str()); }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
    // A stop signal ends the program at once: its temporary files go, and
    // every earlier output stays, since none is replaced before it is complete.
    kelvor::platform::installstopsignals(kelvor::platform::StopMode::immediate);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    kelvor::sheetlink::SheetlinkState state;
    state.programversion = kelvor::sheetlink::makeprogramversion(argc > 0 ? argv[0] : "sheetlink");
    // The failure box points to the suite's help contents where they are.
    if (const std::string page =
            kelvor::platform::helptopicpage(kelvor::platform::helpfolder(kelvor::platform::ownfolder()), "index");
        !page.empty())
        state.helpaddress = page;
    ProgramHost host(argc, argv);
    return kelvor::sheetlink::runarguments(args, state, host);
}
