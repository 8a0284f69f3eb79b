/*
 * Shows one message and takes the user's answer. The answer travels only through `abort` in the
 * shared state, 0 to go on and -1 to stop; the result of `exec` is not used. `prepare` has to run
 * before the dialog is shown, since the constructor leaves the text empty and every button in
 * place.
 */
#include "tools/converters/kelinput/msgform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/widgets/dialogkeys.h"
#include "common/widgets/titlewidth.h"
#include "tools/converters/kelinput/messages.h"

namespace kelvor::kelinput {

ConverterMessageDialog::ConverterMessageDialog(KelinputState& s, QWidget* parent) : QDialog(parent), s_(s) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    messagetext = new QLabel(this);
    messagetext->setWordWrap(true);
    // Messages carry file names and system texts; Qt's automatic format could take a "<" in them
    // for markup.
    messagetext->setTextFormat(Qt::PlainText);
    continuebutton = new QPushButton(QStringLiteral("Continue?"), this);
    cancelbutton = new QPushButton(QStringLiteral("Cancel"), this);
    helpbutton = new QPushButton(QStringLiteral("Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(continuebutton);
    buttons->addWidget(cancelbutton);
    buttons->addWidget(helpbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messagetext);
    layout->addLayout(buttons);
    connect(continuebutton, &QPushButton::clicked, this, [this]() {
        hide();
        s_.abort = 0;
        accept();
    });
    connect(cancelbutton, &QPushButton::clicked, this, [this]() {
        hide();
        s_.abort = -1;
        reject();
    });
    // Help leaves the dialog open and `abort` as it is, so the message still waits for its answer.
    connect(helpbutton, &QPushButton::clicked, this, [this]() { helplaunch(s_, s_.helpcontext); });
    widgets::setdialogkeys(this, continuebutton, cancelbutton);
}

void ConverterMessageDialog::prepare(const std::string& text, int flags) {
    setWindowTitle(QString::fromStdString(convertermessagecaption(s_)));
    // The title names the package, the file and the help: all of it shows.
    setMinimumWidth(widgets::titlewidth(*this));
    messagetext->setText(QString::fromStdString(text));
    // Bit 1 asks for Continue? and bit 2 for Cancel, so flags 3 shows both. Help depends on the
    // state alone.
    continuebutton->setVisible((flags & 1) != 0);
    cancelbutton->setVisible((flags & 2) != 0);
    helpbutton->setVisible(helpavailable(s_));
}

void showmessagewindow(KelinputState& s, const std::string& text, int flags) {
    ConverterMessageDialog form(s);
    form.prepare(text, flags);
    form.exec();
}

}  // namespace kelvor::kelinput
