/*
 * Shows a message in a modal dialog and turns the answer into a bool: false after Cancel, true
 * otherwise. msgboxfunction builds a MsgForm, whose constructor lays out the text and three
 * buttons, then hides the buttons that the flags and help context don't call for. A click on
 * Cancel is remembered in cancelled_, which is read once exec has returned. Help goes out through
 * the callback given by the caller and leaves the dialog open.
 */
#include "tools/graphs/standard/window/messageform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "common/widgets/dialogkeys.h"
#include "tools/graphs/chart/graphmessage.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32 {

namespace {

QPushButton* answerbutton(QDialog& dialog, const char* name, const char* caption, std::uint32_t rgb, int left) {
    auto* button = new QPushButton(QString::fromUtf8(caption), &dialog);
    button->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    button->setFont(font);
    // The colour is padded to six hex digits, so 0x0000FF becomes #0000ff and not the invalid #ff.
    button->setStyleSheet(QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QChar('0')));
    button->setGeometry(twipstopixels(left), twipstopixels(1632), twipstopixels(1212), twipstopixels(492));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

std::string messagecaption(const std::string& caption) {
    return caption + " " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

// A caption that already has "F1" anywhere comes back unchanged, so a second call adds nothing.
std::string withhelpcaption(const std::string& caption) {
    return caption.find("F1") == std::string::npos ? caption + ": F1 for Help" : caption;
}

// Zero flags mean both buttons; any other value shows just those whose bit is set.
bool showscontinue(std::int32_t flags) { return flags == 0 || (flags & kContinueFlag) != 0; }
bool showscancel(std::int32_t flags) { return flags == 0 || (flags & kCancelFlag) != 0; }

MsgForm::MsgForm(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext,
                 Help help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      helpcontext_(helpcontext),
      help_(std::move(help)) {
    setObjectName("MsgForm");
    setWindowTitle(QString::fromStdString(messagecaption(caption)));
    setFixedSize(twipstopixels(4335), twipstopixels(2205));
    auto* label = new QLabel(QString::fromStdString(text), this);
    label->setObjectName("Label1");
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(twipstopixels(120), 0, twipstopixels(4095), twipstopixels(1485));
    QPushButton* yes = answerbutton(*this, "YesButton", "Continue?", 0x80FF80, 96);
    QPushButton* no = answerbutton(*this, "NoButton", "Cancel", 0xFF8080, 1536);
    QPushButton* helpbutton = answerbutton(*this, "Help", "Help", 0xFFFF80, 2976);
    // A text longer than the box makes the box and the window taller.
    const int extra = std::max(label->heightForWidth(label->width()) - label->height(), 0);
    // The font and word wrap must be set before this measurement. If the text needs 40 pixels more
    // than the label has, the label and window grow by 40 and the buttons move down by 40; a
    // shorter text gives 0.
    if (extra > 0) {
        label->resize(label->width(), label->height() + extra);
        setFixedSize(width(), height() + extra);
        for (QPushButton* b : {yes, no, helpbutton}) b->move(b->x(), b->y() + extra);
    }
    yes->setVisible(showscontinue(flags));
    no->setVisible(showscancel(flags));
    helpbutton->setVisible(helpcontext != 0);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    // Closing from the title bar also rejects the dialog but skips this flag, so the exec result
    // alone can't tell the two apart.
    connect(no, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        reject();
    });
    connect(helpbutton, &QPushButton::clicked, this, [this] {
        if (help_) help_(helpcontext_);
    });
    widgets::setdialogkeys(this, yes, no);
}

// F1 works even with context 0, when the Help button is hidden, and is swallowed when there is no
// callback.
void MsgForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (help_) help_(helpcontext_);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool msgboxfunction(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext,
                    const std::function<void(std::int32_t)>& help, QWidget* parent) {
    // A message handled here counts as answered with "Continue?", and no dialog is built.
    if (graphs::unansweredtostderr(text)) return true;
    // Pending events run here, so other handlers may execute before the dialog appears.
    QApplication::processEvents();
    // A fresh dialog for every message: nothing of an earlier one carries over.
    MsgForm dialog(text, flags, caption, helpcontext, help, parent);
    dialog.exec();
    QApplication::processEvents();
    return !dialog.cancelled();
}

}  // namespace kelvor::plotmill32
