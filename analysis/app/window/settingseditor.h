#pragma once
// The settings editor "Edit Initial Settings": shows the current settings,
// and OK rewrites the whole settings file and posts the change to the host's
// queue, which the run takes at its next poll: the editor never writes the
// run.
#include <QDialog>

#include "analysis/app/menulogic.h"
#include "analysis/app/window/dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kelvor {

struct Settings;
class HostCommands;
class WindowServices;

// Opens the score (true) or response (false) field selection over a parent.
using FieldSelectionOpener = std::function<void(QWidget* parent, bool score)>;

class SettingsEditor : public QDialog {
public:
    SettingsEditor(const Settings& settings, HostCommands& commands, WindowServices& services, HelpOpener help,
                   QWidget* parent = nullptr, FieldSelectionOpener fields = {});
    // The controls' values.
    SettingsForm form() const;
    void setForm(const SettingsForm& f);
    // OK: true when the file was written and the change posted (a refused
    // form posts the temporary folder alone). The file holds the settings
    // with the changes still waiting (a field selection's OK) and the form's.
    bool ok();
    QLabel* errorLabel() const { return error_; }

private:
    // The editor and temporary-folder paths with their Browse buttons;
    // returns the editor's help button.
    QPushButton* addPathRows(QVBoxLayout* layout);
    // The Yes/No/Ask questions.
    void addPromptRows(QVBoxLayout* layout);
    // The output files' headings, separators, quotes and field selections.
    void addFileFormatRows(QVBoxLayout* layout, const FieldSelectionOpener& fields);
    // The tables' character set, webpage font and boxes; returns their help button.
    QPushButton* addTableFormatRows(QVBoxLayout* layout);
    // OK, Cancel and Help; returns Help.
    QPushButton* addButtonRow(QVBoxLayout* layout);

    const Settings& settings_;
    HostCommands& commands_;
    WindowServices& services_;
    QLineEdit *editor_, *folder_, *separator_, *quote_, *fonts_;
    QLabel* error_;
    QRadioButton *outputYes_, *outputNo_, *extraYes_, *extraNo_;
    QRadioButton *exitYes_, *exitNo_, *exitAsk_, *graphYes_, *graphNo_, *graphAsk_;
    QRadioButton *iterYes_, *iterNo_, *tab_, *character_, *fixed_;
    QRadioButton *asciiNo_, *asciiYes_, *asciiWeb_, *boxYes_, *boxNo_;
    QCheckBox *headings_, *quotes_, *bold_;
};

}  // namespace kelvor
