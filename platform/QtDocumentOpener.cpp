// QDesktopServices and QProcess behind the manual launcher.
#include "QtDocumentOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

bool QtDocumentOpener::OpenDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtDocumentOpener::StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    return QProcess::startDetached(QString::fromStdString(program), list);
}

std::optional<std::string> QtDocumentOpener::FindProgram(const std::string& name)
{
    // The search path only, never the current folder, where anyone may leave a program.
    const QString path = QStandardPaths::findExecutable(QString::fromStdString(name));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}
