#include "tools/graphs/standard/window/messageform.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "common/platform/unattended.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32 {

namespace {

QPushButton* answerbutton(QDialog& dialog, const char* name, const char* caption, std::uint32_t rgb, int left) {
    auto* button = new QPushButton(QString::fromUtf8(caption), &dialog);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QChar('0')));
    button->setGeometry(twipspixels(left), twipspixels(1632), twipspixels(1212), twipspixels(492));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

std::string messagecaption(const std::string& caption) {
    return caption + " " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

bool showscontinue(std::int32_t flags) { return flags == 0 || (flags & kContinueFlag) != 0; }
bool showscancel(std::int32_t flags) { return flags == 0 || (flags & kCancelFlag) != 0; }

bool msgboxfunction(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext,
                    const std::function<void(std::int32_t)>& help, QWidget* parent) {
    if (platform::unattended() || QApplication::instance() == nullptr) {
        platform::boxtostderr(text);
        return true;
    }
    QApplication::processEvents();
    // A fresh dialog for every message: nothing of an earlier one carries over.
    QDialog dialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName("MsgForm");
    dialog.setWindowTitle(QString::fromStdString(messagecaption(caption)));
    dialog.setFixedSize(twipspixels(4335), twipspixels(2205));
    auto* label = new QLabel(QString::fromStdString(text), &dialog);
    label->setObjectName("Label1");
    QFont font = label->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(twipspixels(120), 0, twipspixels(4095), twipspixels(1485));
    QPushButton* yes = answerbutton(dialog, "YesButton", "Continue?", 0x80FF80, 96);
    QPushButton* no = answerbutton(dialog, "NoButton", "Cancel", 0xFF8080, 1536);
    QPushButton* helpbutton = answerbutton(dialog, "Help", "Help", 0xFFFF80, 2976);
    yes->setVisible(showscontinue(flags));
    no->setVisible(showscancel(flags));
    helpbutton->setVisible(helpcontext != 0);
    bool cancelled = false;
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, [&] {
        cancelled = true;
        dialog.reject();
    });
    QObject::connect(helpbutton, &QPushButton::clicked, &dialog, [&] {
        if (help) help(helpcontext);
    });
    dialog.exec();
    QApplication::processEvents();
    return !cancelled;
}

}  // namespace kelvor::plotmill32
