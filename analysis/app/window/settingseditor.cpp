/*
 * Shows the initial settings as a form and hands the changed ones to the run. The constructor
 * builds the rows from top to bottom and then fills them through setForm; form() reads the widgets
 * back into the same structure. OK tries the form on a copy of the settings, writes that copy to
 * the settings file, and only then posts the change to the command queue. The editor never changes
 * the run's settings directly. A refused form or a failed write leaves the window open with the
 * reason in red.
 */
#include "analysis/app/window/settingseditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/app/window/services.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/hostcommands.h"
#include "analysis/state/settings.h"
#include "common/widgets/dialogkeys.h"

namespace kelvor {

namespace {

// The group is what keeps questions apart: radio buttons with one parent exclude each other by
// default, so without a group for each question a Yes in one row would clear the answer in
// another.
QRadioButton* option(const char* text, QHBoxLayout* row, QButtonGroup* group, QWidget* parent) {
    auto* r = new QRadioButton(QString::fromUtf8(text), parent);
    row->addWidget(r);
    group->addButton(r);
    return r;
}

// A question's label on its own line and the row of its answers below it.
QHBoxLayout* labelledrow(QVBoxLayout* layout, const char* text) {
    layout->addWidget(new QLabel(QString::fromUtf8(text), layout->parentWidget()));
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    return row;
}

}  // namespace

SettingsEditor::SettingsEditor(const Settings& settings, HostCommands& commands, WindowServices& services,
                               HelpOpener help, QWidget* parent, FieldSelectionOpener fields)
    : QDialog(parent), settings_(settings), commands_(commands), services_(services) {
    setWindowTitle(helpcaptioned("Edit Initial Settings"));
    auto* layout = new QVBoxLayout(this);
    // The rows with a help button return it, so that all three help buttons can be connected to
    // the same page below.
    QPushButton* editorHelp = addPathRows(layout);
    addPromptRows(layout);
    addFileFormatRows(layout, fields);
    QPushButton* asciiHelp = addTableFormatRows(layout);
    QPushButton* helpButton = addButtonRow(layout);
    for (QPushButton* b : {helpButton, editorHelp, asciiHelp})
        connect(b, &QPushButton::clicked, this, [help] {
            if (help) help(263);
        });
    // Must come last: setForm writes to widgets that the calls above create.
    setForm(settingsform(settings_));
}

QPushButton* SettingsEditor::addPathRows(QVBoxLayout* layout) {
    QHBoxLayout* row =
        labelledrow(layout, "Type in path to a new Text Editor, or blank out to use the desktop's editor");
    editor_ = new QLineEdit(this);
    editor_->setToolTip(QStringLiteral("Editor path"));
    row->addWidget(editor_);
    auto* browse = new QPushButton(QStringLiteral("Browse"), this);
    browse->setToolTip(QStringLiteral("Path to Text Editor"));
    row->addWidget(browse);
    auto* editorHelp = new QPushButton(QStringLiteral("Editor Help"), this);
    colourbutton(editorHelp, ButtonRole::help);
    row->addWidget(editorHelp);
    // Empty until ok() refuses the form or cannot write the file.
    error_ = new QLabel(this);
    error_->setStyleSheet(QStringLiteral("color: red; font-style: italic;"));
    layout->addWidget(error_);

    row = labelledrow(layout,
                      "Type in path to a new folder for temporary files, or blank out to use the system's folder");
    folder_ = new QLineEdit(this);
    folder_->setToolTip(QStringLiteral("Folder for temporary files"));
    row->addWidget(folder_);
    auto* browseFolder = new QPushButton(QStringLiteral("Browse"), this);
    row->addWidget(browseFolder);

    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string chosen = services_.openFileName(this, "Your text editor is ...", "All Files (*)|*",
                                                          "/usr/bin", unquote(editor_->text().toStdString()));
        // An empty name means the dialog was cancelled, and the path typed before stays.
        if (!chosen.empty()) editor_->setText(QString::fromStdString(chosen));
    });
    connect(browseFolder, &QPushButton::clicked, this, [this] {
        // The dialog takes existing files only, so a folder is named by choosing any file in it.
        const std::string chosen = services_.openFileName(this, "Your temporary folder is ...", "All Files (*.*)|*.*",
                                                          folder_->text().toStdString());
        const std::size_t slash = chosen.rfind('/');
        // The last slash is kept: "/var/tmp/a.txt" gives "/var/tmp/". A cancelled dialog gives "",
        // which has no slash, so the folder stays as it was.
        if (slash != std::string::npos) folder_->setText(QString::fromStdString(chosen.substr(0, slash + 1)));
    });
    return editorHelp;
}

void SettingsEditor::addPromptRows(QVBoxLayout* layout) {
    QHBoxLayout* row = labelledrow(layout, "Prompt for output file name (if not in specification file)?");
    // `g` is reused for each question below. The earlier groups live on, as the dialog owns them,
    // and each needs to stay separate.
    auto* g = new QButtonGroup(this);
    outputYes_ = option("Yes", row, g, this);
    outputNo_ = option("No", row, g, this);
    outputYes_->setToolTip(QStringLiteral("Ask for report output filename"));
    outputNo_->setToolTip(QStringLiteral("Default output filename"));
    row = labelledrow(layout, "Prompt for Extra Specifications?");
    g = new QButtonGroup(this);
    extraYes_ = option("Yes", row, g, this);
    extraNo_ = option("No", row, g, this);
    row = labelledrow(layout, "Close output windows on exit?");
    g = new QButtonGroup(this);
    exitYes_ = option("Yes", row, g, this);
    exitNo_ = option("No", row, g, this);
    exitAsk_ = option("Ask", row, g, this);
    row = labelledrow(layout, "Compute empirical curves?");
    g = new QButtonGroup(this);
    graphYes_ = option("Yes", row, g, this);
    graphNo_ = option("No", row, g, this);
    graphAsk_ = option("Ask", row, g, this);
    row = labelledrow(layout, "Show iteration bar? >===<");
    g = new QButtonGroup(this);
    iterYes_ = option("Yes", row, g, this);
    iterNo_ = option("No", row, g, this);
}

void SettingsEditor::addFileFormatRows(QVBoxLayout* layout, const FieldSelectionOpener& fields) {
    QHBoxLayout* row = labelledrow(layout, "Select Output File Format:");
    headings_ = new QCheckBox(QStringLiteral("Include column headings"), this);
    row->addWidget(headings_);
    auto* seprow = new QHBoxLayout;
    layout->addLayout(seprow);
    // One group spans the three separator choices, although the box for the character stands
    // between them in the row.
    auto* g = new QButtonGroup(this);
    tab_ = option("Tab-separated fields", seprow, g, this);
    character_ = option("Character-separated fields: character is:", seprow, g, this);
    // This comma is what the user sees when the settings use tabs or fixed lengths, because
    // setForm fills the box only for a character separator.
    separator_ = new QLineEdit(QStringLiteral(","), this);
    separator_->setMaxLength(1);
    separator_->setFixedWidth(30);
    seprow->addWidget(separator_);
    fixed_ = option("Fixed-length fields", seprow, g, this);
    auto* quoterow = new QHBoxLayout;
    layout->addLayout(quoterow);
    quotes_ = new QCheckBox(QStringLiteral("Labels between quotation marks:"), this);
    quoterow->addWidget(quotes_);
    // Likewise kept by setForm while the settings have quotation marks off.
    quote_ = new QLineEdit(QStringLiteral("\""), this);
    quote_->setMaxLength(1);
    quote_->setFixedWidth(30);
    quoterow->addWidget(quote_);
    auto* fieldrow = new QHBoxLayout;
    layout->addLayout(fieldrow);
    auto* scoreFields = new QPushButton(QStringLiteral("Score file output fields"), this);
    auto* residualFields = new QPushButton(QStringLiteral("Response file output fields"), this);
    // The selections the score and residual forms use; their OK posts the
    // change, and this window's OK saves it.
    scoreFields->setEnabled(static_cast<bool>(fields));
    residualFields->setEnabled(static_cast<bool>(fields));
    // `fields` is captured by value, since the reference ends with the constructor while the
    // buttons live on. Calling an empty function would throw, which is why both buttons are
    // disabled without one. The flag chooses score (true) or response fields.
    connect(scoreFields, &QPushButton::clicked, this, [this, fields] { fields(this, true); });
    connect(residualFields, &QPushButton::clicked, this, [this, fields] { fields(this, false); });
    fieldrow->addWidget(scoreFields);
    fieldrow->addWidget(residualFields);
}

// The three answers stand for 'N', 'Y' and 'W' in the form; setForm and form() must keep to the
// same pairing.
QPushButton* SettingsEditor::addTableFormatRows(QVBoxLayout* layout) {
    QHBoxLayout* row = labelledrow(layout, "Table format: ASCII=");
    auto* g = new QButtonGroup(this);
    asciiNo_ = option("No", row, g, this);
    asciiYes_ = option("Yes+", row, g, this);
    asciiWeb_ = option("Webpage", row, g, this);
    auto* asciiHelp = new QPushButton(QStringLiteral("ASCII Help"), this);
    colourbutton(asciiHelp, ButtonRole::help);
    row->addWidget(asciiHelp);
    row = labelledrow(layout, "Webpage   fonts:");
    fonts_ = new QLineEdit(this);
    row->addWidget(fonts_);
    bold_ = new QCheckBox(QStringLiteral("Bold?"), this);
    row->addWidget(bold_);
    row = labelledrow(layout, "Box show around Tables?");
    g = new QButtonGroup(this);
    boxYes_ = option("Yes", row, g, this);
    boxNo_ = option("No", row, g, this);
    return asciiHelp;
}

QPushButton* SettingsEditor::addButtonRow(QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* helpButton = new QPushButton(QStringLiteral("Help"), this);
    colourbutton(okButton, ButtonRole::confirm);
    colourbutton(cancel, ButtonRole::cancel);
    colourbutton(helpButton, ButtonRole::help);
    // Buttons in a dialog are auto-default, so Enter would press whichever of these has the focus.
    // That is turned off here, and setdialogkeys is given OK and Cancel instead.
    for (QPushButton* b : {okButton, cancel, helpButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The dialog closes only when ok() has written the file and posted the change; otherwise the
    // user can correct the form and try again.
    connect(okButton, &QPushButton::clicked, this, [this] {
        if (ok()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    widgets::setdialogkeys(this, okButton, cancel);
    return helpButton;
}

// Checks one button for each question, and its group clears the others. Unexpected letters fall to
// the last choice: for closing and for empirical curves anything but 'A' and 'Y' shows No, while
// for the table format anything but 'N' and 'W' shows Yes+.
void SettingsEditor::setForm(const SettingsForm& f) {
    editor_->setText(QString::fromStdString(f.editor));
    folder_->setText(QString::fromStdString(f.folder));
    (f.outputask ? outputYes_ : outputNo_)->setChecked(true);
    (f.extraask ? extraYes_ : extraNo_)->setChecked(true);
    (f.closeonexit == 'A' ? exitAsk_ : f.closeonexit == 'Y' ? exitYes_ : exitNo_)->setChecked(true);
    (f.graphempirical == 'A' ? graphAsk_ : f.graphempirical == 'Y' ? graphYes_ : graphNo_)->setChecked(true);
    (f.iterationbars ? iterYes_ : iterNo_)->setChecked(true);
    (f.boxshow ? boxYes_ : boxNo_)->setChecked(true);
    headings_->setChecked(f.headings);
    switch (f.separator) {
        case SettingsForm::Separator::tab: tab_->setChecked(true); break;
        case SettingsForm::Separator::character:
            character_->setChecked(true);
            separator_->setText(QString::fromStdString(f.separatorcharacter));
            break;
        case SettingsForm::Separator::fixed: fixed_->setChecked(true); break;
    }
    quotes_->setChecked(f.quotes);
    // With quotation marks off the box keeps its present text, so ticking the option later offers
    // a usable character.
    if (f.quotes) quote_->setText(QString::fromStdString(f.quotecharacter));
    (f.ascii == 'N' ? asciiNo_ : f.ascii == 'W' ? asciiWeb_ : asciiYes_)->setChecked(true);
    fonts_->setText(QString::fromStdString(f.webpagefonts));
    bold_->setChecked(f.webpagebold);
}

// The reverse of setForm: 'A' checks Ask there and Ask gives 'A' here. A letter that setForm did
// not know comes back as the choice shown, so 'X' for closing on exit returns as 'N'.
SettingsForm SettingsEditor::form() const {
    SettingsForm f;
    f.editor = editor_->text().toStdString();
    f.folder = folder_->text().toStdString();
    f.outputask = outputYes_->isChecked();
    f.extraask = extraYes_->isChecked();
    f.closeonexit = exitAsk_->isChecked() ? 'A' : exitNo_->isChecked() ? 'N' : 'Y';
    f.graphempirical = graphAsk_->isChecked() ? 'A' : graphNo_->isChecked() ? 'N' : 'Y';
    f.iterationbars = iterYes_->isChecked();
    f.boxshow = boxYes_->isChecked();
    f.headings = headings_->isChecked();
    f.separator = tab_->isChecked()         ? SettingsForm::Separator::tab
                  : character_->isChecked() ? SettingsForm::Separator::character
                                            : SettingsForm::Separator::fixed;
    // Read whichever separator is chosen, so the form may carry a "," next to `tab`. An emptied
    // box gives an empty string.
    f.separatorcharacter = separator_->text().toStdString();
    f.quotes = quotes_->isChecked();
    f.quotecharacter = quote_->text().toStdString();
    f.ascii = asciiNo_->isChecked() ? 'N' : asciiWeb_->isChecked() ? 'W' : 'Y';
    f.webpagefonts = fonts_->text().toStdString();
    f.webpagebold = bold_->isChecked();
    return f;
}

bool SettingsEditor::ok() {
    // The settings change only when the file could be written too; the
    // temporary folder is taken over even when the editor is refused.
    const SettingsForm f = form();
    // Work on a copy, so that a refused form or a failed write leaves the present settings alone.
    Settings changed = settings_;
    // Changes posted but not yet taken by the run, such as a field selection just confirmed, go in
    // first; otherwise the file would be written without them.
    commands_.applywaiting(changed);
    const std::string problem = applysettingsform(f, changed);
    std::string error;
    // The file is written only when the form had no problem, so `error` can be filled only by a
    // failed write.
    const bool written = problem.empty() && writeini(changed, error);
    if (!written) {
        // The folder is taken from the copy, as applysettingsform left it, and captured by value
        // because the command may run after this function has returned.
        const std::string folder = changed.folder;
        commands_.post(HostCommand::settingschange([folder](Settings& s) { s.folder = folder; }));
        error_->setText(QString::fromStdString(problem.empty() ? error : problem));
        return false;
    }
    // The run applies the form to its settings as they are then: what the run
    // changed meanwhile outside the form's fields stays.
    commands_.post(HostCommand::settingschange([f](Settings& s) { applysettingsform(f, s); }));
    // True means written and posted; the run's own settings change when it takes the command.
    return true;
}

}  // namespace kelvor
