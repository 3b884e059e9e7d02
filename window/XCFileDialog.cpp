// The open and save dialogs of the document window.
#include "XCFileDialog.h"

#include "XCFileDialogParams.h"

#include <QDir>
#include <QRegularExpression>
#include <QShowEvent>

#include <filesystem>

// Turns the window's folder, file name, extension and filter into the settings of a Qt file
// dialog. The constructor translates the flags and filter and, when a file name is given,
// preselects the path built here; each show event then centres the dialog on its parent. The
// name's own folder part is dropped: with current folder /home, folder "data" and name
// "maps/a.txt", the path is /home/data/a.txt.
std::string FileDialogInitialPath(const std::string& folder, const std::string& fileName, const std::string& defaultExt)
{
    std::string path = std::filesystem::current_path().string();
    if (fileName.empty()) {
        return path + "/*." + defaultExt;
    }
    if (std::filesystem::path(folder).is_absolute()) {
        path = folder;
    } else if (!folder.empty()) {
        path += "/" + folder;
    }
    const std::size_t lastSeparator = fileName.find_last_of("/\\");
    return path + "/" + (lastSeparator == std::string::npos ? fileName : fileName.substr(lastSeparator + 1));
}

QStringList QtNameFilters(const std::string& filter)
{
    // Only a bracket group at the very end goes, so "Maps (*.map)|*.map;*.bak|" becomes "Maps
    // (*.map *.bak)" rather than listing patterns twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The "|" that ends the last pair leaves an empty part, which this bound passes over, as it
    // does a description without a pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (patterns.isEmpty()) {
            continue;
        }
        filters.append(description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')).trimmed() +
                       QLatin1Char(')'));
    }
    return filters;
}

XCFileDialog::XCFileDialog(Kind kind, const std::string& folder, const std::string& defaultExt,
                           const std::string& fileName, unsigned flags, const std::string& filter, QWidget* parent)
    : QFileDialog(parent)
{
    // Qt's own widget dialog, so that it can be placed over its owner.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(kind == Kind::Open && (flags & FileDialogFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    // The Qt option is the reverse of the flag: it is switched on when no prompt was asked for.
    setOption(QFileDialog::DontConfirmOverwrite, (flags & FileDialogOverwritePrompt) == 0);
    setDefaultSuffix(QString::fromStdString(defaultExt));
    const QStringList nameFilters = QtNameFilters(filter);
    if (!nameFilters.isEmpty()) {
        setNameFilters(nameFilters);
    }
    // An absolute folder passes through unchanged; an empty one means the current folder.
    setDirectory(QDir::current().absoluteFilePath(QString::fromStdString(folder.empty() ? "." : folder)));
    if (!fileName.empty()) {
        _initialPath = FileDialogInitialPath(folder, fileName, defaultExt);
        selectFile(QString::fromStdString(_initialPath));
    }
}

void XCFileDialog::showEvent(QShowEvent* event)
{
    // The base class may position the dialog while handling the event, so centring has to follow
    // it.
    QFileDialog::showEvent(event);
    CentreOnParent();
}

void XCFileDialog::CentreOnParent()
{
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    // Frame rectangles include the title bar and borders, and move() expects the frame's corner
    // too.
    QRect placed = frameGeometry();
    placed.moveCenter(owner->frameGeometry().center());
    move(placed.topLeft());
}
