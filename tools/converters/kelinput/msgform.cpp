#include "tools/converters/kelinput/msgform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/converters/kelinput/messages.h"

namespace kelvor::kelinput {

MsgForm::MsgForm(KelinputState& s, QWidget* parent) : QDialog(parent), s_(s) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    YesButton = new QPushButton(QStringLiteral("Continue?"), this);
    NoButton = new QPushButton(QStringLiteral("Cancel"), this);
    Help = new QPushButton(QStringLiteral("Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);
    buttons->addWidget(Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(YesButton, &QPushButton::clicked, this, [this]() {
        hide();
        s_.abort = 0;
        accept();
    });
    connect(NoButton, &QPushButton::clicked, this, [this]() {
        hide();
        s_.abort = -1;
        reject();
    });
    connect(Help, &QPushButton::clicked, this, [this]() { helplaunch(s_, s_.helpcontext); });
}

void MsgForm::prepare(const std::string& text, int flags) {
    setWindowTitle(QString::fromStdString(convertermessagecaption(s_)));
    Label1->setText(QString::fromStdString(text));
    YesButton->setVisible((flags & 1) != 0);
    NoButton->setVisible((flags & 2) != 0);
    Help->setVisible(helpavailable(s_));
}

void showmessagewindow(KelinputState& s, const std::string& text, int flags) {
    MsgForm form(s);
    form.prepare(text, flags);
    form.exec();
}

}  // namespace kelvor::kelinput
