#include "tools/kelform/window/kelformwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "common/platform/process.h"
#include "common/widgets/filedialog.h"

namespace kelvor::kelform {

int logboxwidth(int window) { return window - std::min(100, static_cast<int>(std::lround(window / 2.0))); }

int logboxheight(int window) { return window - std::min(700, static_cast<int>(std::lround(window / 2.0))); }

KelformWindow::KelformWindow(HelpLauncher* help, QWidget* parent) : QMainWindow(parent), help_(help) {
    setWindowTitle("KelForm");
    auto* central = new QWidget(this);
    setCentralWidget(central);
    logbox_ = new QPlainTextEdit(central);
    logbox_->setReadOnly(true);
    logbox_->setMinimumSize(0, 0);  // the resize rule alone decides its size
    logbox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    // Asked for explicitly, so that a machine whose fixed font resolves
    // otherwise still falls back to a fixed-pitch face.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    logbox_->setFont(font);
    logbox_->setStyleSheet("QPlainTextEdit { background-color: rgb(0, 255, 255); }");

    // Alt+letter opens each menu, as in the analysis program's window.
    files_ = menuBar()->addMenu("&Files");
    files_->addAction("&About", this, [this] { showabout(); });
    files_->addSeparator();
    menuBar()->addAction("&Help", this, [this] {
        if (help_ != nullptr) help_->openhelp(0);
    });

    // Eight tenths of the screen, centred.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size(area.width() * 8 / 10, area.height() * 8 / 10);
        resize(size);
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    placelogbox();

    // The editor, the document opener, a restarted kelform and the help
    // viewers are collected as they end, not left defunct until we do.
    reaper_.setInterval(500);
    connect(&reaper_, &QTimer::timeout, this, [this] {
        if (help_ != nullptr) help_->reapended();
        platform::collectended();
    });
    reaper_.start();
}

KelformWindow::~KelformWindow() {
    if (help_ != nullptr) help_->closehelpviewers();
}

void KelformWindow::appendline(const std::string& text) {
    appendtext(text + "\n");
    if (echo_) echo_->appendline(text);
}

void KelformWindow::appendtext(const std::string& text) {
    // Always at the very end, whatever the user selected.
    QTextCursor cursor(logbox_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    logbox_->moveCursor(QTextCursor::End);
    logbox_->ensureCursorVisible();
    if (echo_ && (text.empty() || text.back() != '\n')) echo_->appendtext(text);
}

void KelformWindow::processevents() { QCoreApplication::processEvents(); }

void KelformWindow::errorbegin() {
    if (echo_) echo_->errorbegin();
}

void KelformWindow::errorend() {
    if (echo_) echo_->errorend();
}

std::string KelformWindow::askfile(const std::string& title, const std::string& folder, bool forwriting) {
    const QString caption = QString::fromStdString(title);
    const QString start = QString::fromStdString(folder);
    QFileDialog dialog(this, caption, start);
    dialog.setAcceptMode(forwriting ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forwriting ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return widgets::choosefile(dialog).toStdString();
}

void KelformWindow::additem(const std::string& caption, const LaunchCommand& command) {
    captions_.push_back(caption);
    // The entry starts its stored program, never its caption.
    files_->addAction(QString::fromStdString(caption), this, [command] { startcommand(command); });
}

void KelformWindow::setbatch() {
    if (echo_) return;
    echo_.emplace(std::cout, std::cerr);
    const QByteArray sofar = log().toLocal8Bit();
    std::cout.write(sofar.constData(), sofar.size());
    std::cout.flush();
}

QString KelformWindow::log() const { return logbox_->toPlainText(); }

std::vector<std::string> KelformWindow::itemcaptions() const { return captions_; }

void KelformWindow::showabout() {
    if (about_ == nullptr) about_ = new QMessageBox(QMessageBox::NoIcon, "Kelform", QString(), QMessageBox::Ok, this);
    about_->setText(QString::fromStdString(abouttext()));
    about_->open();
}

void KelformWindow::placelogbox() {
    QWidget* area = centralWidget();
    // Twips as the rule has them: 1440 to the inch.
    const double perpixel = 1440.0 / std::max(1, logicalDpiX());
    const int width = static_cast<int>(std::lround(area->width() * perpixel));
    const int height = static_cast<int>(std::lround(area->height() * perpixel));
    logbox_->setGeometry(0, 0, static_cast<int>(std::lround(logboxwidth(width) / perpixel)),
                         static_cast<int>(std::lround(logboxheight(height) / perpixel)));
}

void KelformWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placelogbox();
}

void KelformWindow::closeEvent(QCloseEvent* event) {
    // A run still working stops at its next look at the window; its outputs
    // keep their old contents.
    closed_ = true;
    if (help_ != nullptr) help_->closehelpviewers();
    event->accept();
}

}  // namespace kelvor::kelform
