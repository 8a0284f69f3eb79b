#include "analysis/app/window/services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QUrl>

#include "analysis/app/menulogic.h"
#include "common/platform/process.h"

namespace kelvor {

pid_t WindowServices::startProgram(const std::string& program, const std::vector<std::string>& args) {
    return platform::startProcess(program, args);
}

bool WindowServices::openDocument(const std::string& pathOrUrl) {
    const QString text = QString::fromStdString(pathOrUrl);
    const QUrl url = text.contains(QStringLiteral(":")) && !text.startsWith('/') ? QUrl(text)
                                                                                 : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
}

std::string WindowServices::openFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& folder, const std::string& file) {
    const QString start = QString::fromStdString(file.empty() ? folder : folder + "/" + file);
    return QFileDialog::getOpenFileName(parent, QString::fromStdString(title), start,
                                        QString::fromStdString(dialogfilterlist(filter)))
        .toStdString();
}

std::string WindowServices::saveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& folder) {
    return QFileDialog::getSaveFileName(parent, QString::fromStdString(title), QString::fromStdString(folder),
                                        QString::fromStdString(dialogfilterlist(filter)))
        .toStdString();
}

bool WindowServices::chooseFont(QWidget* parent, QFont& font) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) font = chosen;
    return ok;
}

}  // namespace kelvor
