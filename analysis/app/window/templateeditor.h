#pragma once
// The specification template editor: the template file in a plain text
// window, saved under a new name and then listed in the main window's Edit menu.
#include <QMainWindow>
#include <string>

#include "analysis/app/window/dialogs.h"

class QPlainTextEdit;

namespace kelvor {

class MainWindow;

class TemplateEditor : public QMainWindow {
public:
    TemplateEditor(MainWindow& main, HelpOpener help);
    void setText(const std::string& text);
    QPlainTextEdit* box() const { return box_; }
    // "Save as": true when a file was written.
    bool saveAs();

private:
    MainWindow& main_;
    QPlainTextEdit* box_;
};

}  // namespace kelvor
