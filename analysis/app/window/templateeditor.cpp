/*
 * Builds an editing window around one plain text box: setText fills the box, the menus act on it,
 * and saveAs writes its text to a file the user names. The menu actions are wired in the
 * constructor. Font and file dialogs come from the main window's services, and a saved file is
 * reported back to the main window, so the main window must outlive the editor.
 */
#include "analysis/app/window/templateeditor.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <filesystem>

#include "analysis/app/window/mainwindow.h"
#include "analysis/core/errorreporter.h"
#include "common/platform/pendingfile.h"
#include "common/platform/settingsfolder.h"

namespace kelvor {

TemplateEditor::TemplateEditor(MainWindow& main, HelpOpener help) : QMainWindow(&main, Qt::Window), main_(main) {
    setWindowTitle(helpcaptioned("Kelvor: Template File"));
    box_ = new QPlainTextEdit(this);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    box_->setFont(fixed);
    setCentralWidget(box_);
    // Alt+letter opens each menu, as in the main window; the letters never
    // reach the template.
    QMenu* files = menuBar()->addMenu(QStringLiteral("&Files"));
    files->addAction(QStringLiteral("&Save as"), this, [this] { saveAs(); });
    files->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), box_, &QPlainTextEdit::cut);
    edit->addAction(QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), box_, &QPlainTextEdit::paste);
    edit->addAction(QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), box_, &QPlainTextEdit::copy);
    // With nothing selected, Delete takes the character after the cursor; at the end of the text
    // the cursor cannot move, so nothing is removed.
    edit->addAction(QStringLiteral("&Delete"), QKeySequence(QKeySequence::Delete), this, [this] {
        QTextCursor c = box_->textCursor();
        if (!c.hasSelection()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        // textCursor returned a copy, so the box shows the new position only once the copy is set
        // back.
        box_->setTextCursor(c);
    });
    edit->addAction(QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")), box_,
                    &QPlainTextEdit::selectAll);
    menuBar()->addAction(QStringLiteral("Fo&nt"), this, [this] {
        QFont font = box_->font();
        if (main_.services().chooseFont(this, font)) box_->setFont(font);
    });
    QMenu* helpmenu = menuBar()->addMenu(QStringLiteral("&Help"));
    // The opener is captured by value because the constructor's parameter is gone by the time the
    // menu is used; an empty opener makes the item do nothing.
    helpmenu->addAction(QStringLiteral("&Layout"), this, [help] {
        if (help) help(132);
    });
    helpmenu->addAction(QStringLiteral("&Specifications"), this, [help] {
        if (help) help(132);
    });
}

// Replaces the whole text. The conversion goes through a C string, so it ends at the first zero
// byte.
void TemplateEditor::setText(const std::string& text) { box_->setPlainText(QString::fromUtf8(text.c_str())); }

bool TemplateEditor::saveAs() {
    const std::string name =
        main_.services().saveFileName(this, "Save your edited template file as...",
                                      "Text Files (*.txt)|*.txt|Webpage Files (*.htm)|*.htm;*.html|All files (*.*)|*.*",
                                      std::filesystem::current_path().string());
    // No name means no file: nothing is written and the title stays.
    if (name.empty()) return false;
    const QByteArray text = box_->toPlainText().toUtf8();
    std::string error;
    if (!platform::writedocument(name, std::string(text.constData(), static_cast<std::size_t>(text.size())), &error)) {
        main_.modalMessage("Failure opening output file: " + name + " " + error, 1, "Kelvor", 0);
        return false;
    }
    setWindowTitle(QString::fromStdString(name));
    // Title and Edit menu change only after a successful write, so a failed save leaves both as
    // they were.
    main_.addEditItem(name, "Edited template file", false);
    return true;
}

}  // namespace kelvor
