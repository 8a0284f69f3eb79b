/*
 * Builds the main window's small dialogs in code, each from a bold label, a row of role-coloured
 * buttons and a shared key set-up. The message, closing and extra-specification dialogs leave
 * their outcome in fields that the caller reads afterwards, because the accept or reject code
 * alone does not tell all the cases apart. The Newton dialog instead reports through a callback,
 * at most once. Help handlers are copied into the button connections and may be empty, so each is
 * tested before it is called.
 */
#include "analysis/app/window/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/app/menulogic.h"
#include "analysis/core/formutils.h"
#include "analysis/dialogs/formwidgets.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/widgets/dialogkeys.h"
#include "common/widgets/titlewidth.h"

namespace kelvor {

// The text colour is set together with the background, because a light text colour from the
// desktop's palette would be hard to read on these pale shades.
void colourbutton(QPushButton* button, ButtonRole role) {
    const char* colour = "#e0ffff";
    switch (role) {
        case ButtonRole::confirm: colour = "#90ee90"; break;
        case ButtonRole::cancel: colour = "#ffa0a0"; break;
        case ButtonRole::help: colour = "#ffffe0"; break;
        case ButtonRole::other: colour = "#e0ffff"; break;
        case ButtonRole::makedefault: colour = "#ffa0ff"; break;
    }
    button->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(QLatin1String(colour)));
}

QString helpcaptioned(const std::string& caption) { return QString::fromStdString(helpcaption(caption, 1).caption); }

namespace {

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the one
// with the focus. Switching that off leaves Enter and Escape to setdialogkeys, which each
// constructor calls.
QPushButton* button(const char* text, ButtonRole role, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setAutoDefault(false);
    colourbutton(b, role);
    return b;
}

// Wide enough for the whole caption, which a title bar never wraps, and for
// the text's longest line, within most of the screen.
void widenfor(QDialog* dialog, QLabel* label) {
    // Without any screen to measure, 1200 pixels stand in for the limit; otherwise it is nine
    // tenths of the usable width, so 1728 on a screen 1920 wide.
    const QScreen* screen = dialog->screen() != nullptr ? dialog->screen() : QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : 1200;
    const int title = widgets::titlewidth(*dialog);
    int text = 0;
    if (label != nullptr) {
        // Measured in the label's present font, so the constructors make the label bold before
        // they call this; plain metrics would come out too narrow.
        const QFontMetrics metrics(label->font());
        // Each line is measured alone, since horizontalAdvance takes a string as one line and
        // would add up the widths of all of them.
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            text = std::max(text, metrics.horizontalAdvance(line));
        // The 40 pixels leave room for the layout's margins. With a limit of 900 and a longest
        // line of 1200, the label gets 860 and the dialog 900, and word wrap takes care of the
        // rest.
        label->setMinimumWidth(std::min(text, most - 40));
    }
    dialog->setMinimumWidth(std::min(std::max(title, text + 40), most));
}

}  // namespace

MessageDialog::MessageDialog(const std::string& text, int flags, const std::string& caption, int helpcontext,
                             HelpOpener help, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(helpcaptioned(caption));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(QString::fromStdString(text), this);
    label_->setWordWrap(true);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    layout->addWidget(label_);
    auto* row = new QHBoxLayout;
    yes_ = button("Continue?", ButtonRole::confirm, this);
    no_ = button("Cancel", ButtonRole::cancel, this);
    help_ = button("Help", ButtonRole::help, this);
    row->addWidget(yes_);
    row->addWidget(no_);
    row->addWidget(help_);
    layout->addLayout(row);
    // All three buttons are created whatever the flags are, so the accessors and the key set-up
    // have valid pointers; the flags only decide which ones are seen.
    const MessageButtons shown = messagebuttons(flags, helpcontext);
    yes_->setVisible(shown.continueButton);
    no_->setVisible(shown.cancelButton);
    help_->setVisible(shown.helpButton);
    widgets::setdialogkeys(this, yes_, no_);
    connect(yes_, &QPushButton::clicked, this, [this] { accept(); });
    // Only this button sets cancelled_. The close box also rejects the dialog but leaves the flag
    // false, which is how it counts as "Continue?"; callers must therefore ask cancelled() and not
    // the dialog's result code.
    connect(no_, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        reject();
    });
    connect(help_, &QPushButton::clicked, this, [help, helpcontext] {
        if (help) help(helpcontext);
    });
    widenfor(this, label_);
}

CloseDialog::CloseDialog(const std::string& programfilename, HelpOpener help, QWidget* parent) : QDialog(parent) {
    setWindowTitle(helpcaptioned(programfilename + " Closing ..."));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Do you want to close all output windows for the closing analysis?"), this);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    yes_ = button("Yes", ButtonRole::confirm, this);
    no_ = button("No", ButtonRole::cancel, this);
    auto* helpbutton = button("Help", ButtonRole::help, this);
    row->addWidget(yes_);
    row->addWidget(no_);
    row->addWidget(helpbutton);
    layout->addLayout(row);
    always_ = new QCheckBox(QStringLiteral("Always do the same in future"), this);
    always_->setFont(bold);
    layout->addWidget(always_);
    layout->addWidget(new QLabel(QStringLiteral("Reset this on Edit menu: Edit Initial Settings"), this));
    // Yes and No both accept, so the result code does not separate them and answer_ has to be
    // read. Closing the window passes through neither handler and leaves the initial 'A'.
    connect(yes_, &QPushButton::clicked, this, [this] {
        answer_ = 'Y';
        accept();
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        answer_ = 'N';
        accept();
    });
    connect(helpbutton, &QPushButton::clicked, this, [help] {
        if (help) help(1);
    });
    widgets::setdialogkeys(this, yes_, no_);
    widenfor(this, label);
}

// Gives the tick as it stands, whatever the answer: the box can be ticked while answer() is still
// 'A'.
bool CloseDialog::always() const { return always_->isChecked(); }

ExtraSpecDialog::ExtraSpecDialog(const std::string& extraspecs, std::function<void()> editspec, HelpOpener help,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(helpcaptioned("Extra Specifications?"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(QStringLiteral("Extra specifications (or click OK) in the format:\n   iter=1 arrange=m\n"
                                       "with no spaces within specifications, and at least one space between them."),
                        this);
    label_->setWordWrap(true);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    layout->addWidget(label_);
    text_ = new QLineEdit(QString::fromStdString(extraspecs), this);
    text_->setFont(bold);
    layout->addWidget(text_);
    auto* row = new QHBoxLayout;
    ok_ = button("OK", ButtonRole::confirm, this);
    auto* edit = button("Specification File Edit", ButtonRole::confirm, this);
    cancel_ = button("Cancel Analysis", ButtonRole::cancel, this);
    auto* helpbutton = button("Help", ButtonRole::help, this);
    for (QPushButton* b : {ok_, edit, cancel_, helpbutton}) row->addWidget(b);
    layout->addLayout(row);
    // Enter takes the text as typed, without the check.
    connect(text_, &QLineEdit::returnPressed, this, [this] {
        items_ = text_->text().toStdString();
        accept();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });
    // Opening the editor neither accepts nor rejects, so the prompt stays up with the typed text
    // in place.
    connect(edit, &QPushButton::clicked, this, [editspec] {
        if (editspec) editspec();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelAnalysis_ = true;
        reject();
    });
    connect(helpbutton, &QPushButton::clicked, this, [help] {
        if (help) help(1);
    });
    // Escape cancels the analysis, as its button does; Enter in the box
    // takes the text as typed (above), elsewhere it is OK.
    widgets::setdialogkeys(this, ok_, cancel_);
}

// The check writes into a local string, so items_ stays untouched when it fails. The dialog then
// remains open with the text as typed, to be corrected and tried again. Nothing resets the red or
// invalid_, so markedInvalid() means that some OK failed, not that the present text is wrong.
void ExtraSpecDialog::okClicked() {
    std::string items;
    if (extraspecvalid(text_->text().toStdString(), items)) {
        items_ = items;
        accept();
        return;
    }
    invalid_ = true;
    label_->setStyleSheet(QStringLiteral("color: red;"));
    text_->setStyleSheet(QStringLiteral("color: red;"));
}

// The dialog is not made modal here, so a caller can show it and carry on; the outcome comes
// through onDone_.
NewtonDialog::NewtonDialog(float newton, std::function<void(bool, float)> onDone, HelpOpener help, QWidget* parent)
    : QDialog(parent), onDone_(std::move(onDone)) {
    setWindowTitle(helpcaptioned("Newton-Raphson Estimation"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QStringLiteral("Newton-Raphson changes:\n1 = Largest\n.1 = Smallest\n0 = Iterative curve-fitting"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    auto* valuerow = new QHBoxLayout;
    valuerow->addWidget(new QLabel(QStringLiteral("Newton ="), this));
    value_ = new QLineEdit(QString::fromStdString(trimblanks(numbertext(newton))), this);
    valuerow->addWidget(value_);
    layout->addLayout(valuerow);
    auto* row = new QHBoxLayout;
    yes_ = button("Yes", ButtonRole::confirm, this);
    no_ = button("Cancel", ButtonRole::cancel, this);
    auto* helpbutton = button("Help", ButtonRole::help, this);
    for (QPushButton* b : {yes_, no_, helpbutton}) row->addWidget(b);
    layout->addLayout(row);
    connect(yes_, &QPushButton::clicked, this, [this] { finish(true); });
    connect(no_, &QPushButton::clicked, this, [this] { finish(false); });
    connect(helpbutton, &QPushButton::clicked, this, [help] {
        if (help) help(1);
    });
    widgets::setdialogkeys(this, yes_, no_);
    widenfor(this, label);
}

// Yes, Cancel and the close box all end here. done_ is set before the callback runs, so a callback
// that closes the dialog cannot cause a second report, and a close after Yes is not reported as a
// cancel. The box's value is passed along even on Cancel, so the receiver must look at accepted
// first. The dialog is only hidden, and showing the same object again would bring no further
// report.
void NewtonDialog::finish(bool accepted) {
    if (!done_) {
        done_ = true;
        if (onDone_) onDone_(accepted, newtonvalue(value_->text().toStdString()));
    }
    hide();
}

// Replaces QDialog's own handling, which would call reject(); here the close counts as Cancel
// unless an answer was already given.
void NewtonDialog::closeEvent(QCloseEvent* event) {
    finish(false);
    event->accept();
}

}  // namespace kelvor
