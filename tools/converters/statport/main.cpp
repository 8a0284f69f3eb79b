// statport: writes Minikel's SPSS work file as an SPSS data file. Boxes are
// Qt message boxes when someone is there to answer them, else their text on
// standard error.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <clocale>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/stopsignals.h"
#include "common/platform/unattended.h"
#include "common/widgets/focusframe.h"
#include "tools/converters/statport/statport.h"

namespace {

class ProgramHost : public kelvor::statport::StatportHost {
public:
    ProgramHost(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    void message(const std::string& text) override {
        if (kelvor::platform::unattended()) {
            kelvor::platform::boxtostderr(text);
            return;
        }
        if (!app_) {
            app_ = std::make_unique<QApplication>(argc_, argv_);
            kelvor::widgets::markfocusinallwindows();
            std::setlocale(LC_NUMERIC, "C");
        }
        QString shown = QString::fromUtf8(text.c_str());
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox::information(nullptr, QString(), shown);
    }
    void screenbox(const std::string& text) override {
        if (!kelvor::platform::unattended()) message(text);
    }
    void open(const std::string& path) override { kelvor::platform::opendocument(path); }
    void failure(const std::string& line) override { std::cerr << line << '\n'; }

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
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ProgramHost host(argc, argv);
    return kelvor::statport::Main(args, host);
}
