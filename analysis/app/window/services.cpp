/*
 * Carries out what the windows ask of the desktop: processes, documents, and file and font
 * dialogs. startProgram and reapFinished share the list of children: a successful start adds one,
 * and it stays there until reapFinished no longer finds it running. reapFinished therefore has to
 * be called from time to time.
 */
#include "analysis/app/window/services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QUrl>
#include <sys/wait.h>

#include "analysis/app/menulogic.h"
#include "common/platform/process.h"
#include "common/widgets/filedialog.h"

namespace kelvor {

pid_t WindowServices::startProgram(const std::string& program, const std::vector<std::string>& args) {
    const pid_t child = platform::startProcess(program, args);
    if (child > 0) children_.push_back(child);
    return child;
}

std::vector<std::pair<pid_t, int>> WindowServices::reapFinished() {
    std::vector<std::pair<pid_t, int>> ended;
    std::vector<pid_t> running;
    for (pid_t child : children_) {
        int status = 0;
        // WNOHANG gives 0 at once for a child still running, so the window never waits here.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        // A child that cannot be waited for (-1) goes into neither list and is forgotten. One that
        // exits with 2 is reported as 2.
        if (done == 0)
            running.push_back(child);
        else if (done == child)
            ended.emplace_back(child, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    children_.swap(running);
    return ended;
}

bool WindowServices::openDocument(const std::string& pathOrUrl) {
    const QString text = QString::fromStdString(pathOrUrl);
    // A colon marks an address unless the text starts with a slash: "/tmp/a:b.txt" is still a
    // local file, and so is "a.txt".
    const QUrl url =
        text.contains(QStringLiteral(":")) && !text.startsWith('/') ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
}

std::string WindowServices::openFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& folder, const std::string& file) {
    const QString start = QString::fromStdString(file.empty() ? folder : folder + "/" + file);
    QFileDialog dialog(parent, QString::fromStdString(title), start, QString::fromStdString(dialogfilterlist(filter)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return widgets::choosefile(dialog).toStdString();
}

std::string WindowServices::saveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& folder, const std::string& file) {
    QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(folder),
                       QString::fromStdString(dialogfilterlist(filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Must follow the filter's first pattern, as the caller gets the finished name and adds no
    // extension itself.
    dialog.setDefaultSuffix(QString::fromStdString(dialogdefaultsuffix(filter)));
    if (!file.empty()) dialog.selectFile(QString::fromStdString(file));
    return widgets::choosefile(dialog).toStdString();
}

bool WindowServices::chooseFont(QWidget* parent, QFont& font) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, parent);
    // After a cancel the caller's font stays untouched.
    if (ok) font = chosen;
    return ok;
}

}  // namespace kelvor
