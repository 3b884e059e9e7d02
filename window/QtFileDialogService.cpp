// Runs the open or save dialog of a request and hands back the chosen file.
#include "QtFileDialogService.h"

#include "XCFileDialog.h"

#include <QStringList>

// Builds the dialog that the request's kind asks for, runs it modally and returns the first
// selected file, or nothing if it was not accepted.
std::optional<std::string> QtFileDialogService::Choose(const FileDialogRequest& request, QWidget* parent)
{
    std::optional<std::string> chosen;
    // Taking the base class by reference lets both branches share this; the path is copied out
    // before the dialog leaves its scope.
    auto run = [&](XCFileDialog& dialog) {
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst().toStdString();
        }
    };
    if (request.kind == FileDialogRequest::Kind::Open) {
        XCFileOpenDialog dialog(request.folder, request.defaultExt, request.fileName, request.flags, request.filter,
                                parent);
        run(dialog);
    } else {
        XCFileSaveDialog dialog(request.folder, request.defaultExt, request.fileName, request.flags, request.filter,
                                parent);
        run(dialog);
    }
    return chosen;
}
