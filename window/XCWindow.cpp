// The document window's file flows.
#include "XCWindow.h"

#include "DataFileOpener.h"
#include "FileDialogService.h"
#include "MessageBox.h"
#include "SafeFileWrite.h"
#include "TextHelpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMetaObject>

#include <fstream>
#include <locale>

namespace {

// Moves a document between the window and its file, with the questions and error boxes on the way.
// New, Open and closing first pass CanClose, which may itself save. Open and Save As get a path
// from ChooseFile, then ReadFile or WriteFile hands a stream to the virtual ReadDocument or
// WriteDocument. _filePath is the path being worked on, while _documentPath follows it only after
// a successful read or write, so a failed read can go back to it.
constexpr const char* ReadErrorCaption = "File Read Error";
constexpr const char* WriteErrorCaption = "File Write Error";

} // namespace

XCWindow::XCWindow(const char* initialFilePath, QWidget* parent)
    : QMainWindow(parent), _filePath(initialFilePath != nullptr ? initialFilePath : "")
{
}

XCWindow::~XCWindow() = default;

// Cancel keeps the document and No drops its changes by clearing the modified flag. After Yes the
// flag itself is the result: only a successful WriteFile clears it, so a failed write or a
// cancelled Save As returns false and the document stays.
bool XCWindow::CanClose()
{
    if (!_modified) {
        return true;
    }
    const int answer =
        MessageBoxX("Do you want to save the current file?", "File Has Changed", BoxYesNoCancel | BoxIconQuestion);
    repaint();
    if (answer == AnswerCancel) {
        return false;
    }
    if (answer == AnswerNo) {
        _modified = false;
        return true;
    }
    // Set before saving, because a Save As started from here hands this folder to its dialog.
    SetFolder(ScenariosFolder);
    // Where the document's folder takes no file, the user picks another place.
    if (DocumentFolderWritable()) {
        Save();
    } else {
        SaveAs();
    }
    return !_modified;
}

void XCWindow::Save()
{
    if (_filePath.empty()) {
        SaveAs();
        return;
    }
    // No dialog is shown here; the parameters are fetched only to refresh the binary flag.
    XCFileDialogParams params;
    GetSaveParams(params);
    _binary = params.Binary();
    WriteFile();
}

void XCWindow::SaveAs()
{
    const std::string chosen = ChooseFile(FileDialogRequest::Kind::Save);
    if (chosen.empty()) {
        return;
    }
    repaint();
    _filePath = chosen;
    WriteFile();
}

void XCWindow::OnNew() {}

bool XCWindow::ReadDocument(std::istream&, const char*) { return true; }

bool XCWindow::WriteDocument(std::ostream&) { return true; }

void XCWindow::GetOpenParams(XCFileDialogParams&) {}

void XCWindow::GetSaveParams(XCFileDialogParams&) {}

void XCWindow::DocumentWritten() {}

void XCWindow::New()
{
    if (!CanClose()) {
        return;
    }
    // Paths and flag are reset before OnNew, so an override already sees an unnamed, unmodified
    // document.
    _filePath.clear();
    _documentPath.clear();
    _modified = false;
    OnNew();
}

void XCWindow::Open()
{
    if (!CanClose()) {
        return;
    }
    const std::string chosen = ChooseFile(FileDialogRequest::Kind::Open);
    if (chosen.empty()) {
        return;
    }
    repaint();
    _filePath = chosen;
    ReadFile();
}

bool XCWindow::ReadFile()
{
    // On failure the path goes back to the document the window held before, so that
    // a Save never writes a half-read document over the file that failed to read.
    std::ifstream in(_filePath, _binary ? std::ios::in | std::ios::binary : std::ios::in);
    if (!in) {
        // The cause is worked out before the path is put back, as it has to name the file that
        // failed.
        const std::string cause = OpenFailureOf(_filePath, "file");
        _filePath = _documentPath;
        ShowFileError(WithCause("Unable to open file", cause).c_str(), ReadErrorCaption);
        return false;
    }
    // The classic locale keeps number parsing independent of the user's regional settings, such as
    // a decimal comma.
    in.imbue(std::locale::classic());
    if (!ReadDocument(in, _filePath.c_str())) {
        const std::string cause = ReadFailure(_filePath);
        _filePath = _documentPath;
        ShowFileError(WithCause("Error reading file", cause).c_str(), ReadErrorCaption);
        return false;
    }
    _documentPath = _filePath;
    _modified = false;
    return true;
}

bool XCWindow::WriteFile()
{
    // The document goes to a temporary file that replaces the old one only once it is
    // complete, so a failed write never costs the earlier save.
    const QFileInfo target(QString::fromStdString(_filePath));
    if (!QFileInfo(target.absolutePath()).isDir()) {
        ShowFileError("Unable to open file", WriteErrorCaption,
                      _filePath + ": there is no folder " + target.absolutePath().toStdString());
        return false;
    }
    // The two flags tell the failures apart. If the callback never ran, the file could not be
    // opened; if it ran and left written false, writing failed; if written is true but saved is
    // false, the text went out and a later step failed, which is shown as a closing error.
    bool opened = false;
    bool written = false;
    std::string error;
    const bool saved = WriteFileSafely(
        _filePath,
        [&](std::ostream& out) {
            opened = true;
            // A write that fails only as the text reaches the disk (a full disk) is a failed write too.
            written = WriteDocument(out) && out.flush() && !out.fail();
            return written;
        },
        error);
    if (!opened) {
        ShowFileError("Unable to open file", WriteErrorCaption, error);
        return false;
    }
    if (!written || !saved) {
        ShowFileError(written ? "Error closing file" : "Error writing file", WriteErrorCaption, error);
        return false;
    }
    // Reached only when the whole save succeeded, so on failure the document stays modified and
    // _documentPath keeps its earlier value.
    _documentPath = _filePath;
    _modified = false;
    DocumentWritten();
    return true;
}

void XCWindow::SetFileName(const char* path)
{
    // This compares addresses, not text: it skips assigning the string's own buffer to itself.
    // Null differs from that buffer and so clears the path.
    if (path != _filePath.c_str()) {
        _filePath = path != nullptr ? path : "";
    }
}

void XCWindow::SetFolder(const char* folder)
{
    if (folder != _folder.c_str()) {
        _folder = folder != nullptr ? folder : "";
    }
}

// Queued, so the menu handler returns before closeEvent asks its question.
void XCWindow::OnExit() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void XCWindow::closeEvent(QCloseEvent* event)
{
    if (CanClose()) {
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

std::string XCWindow::ChooseFile(FileDialogRequest::Kind kind)
{
    XCFileDialogParams params;
    if (kind == FileDialogRequest::Kind::Open) {
        GetOpenParams(params);
    } else {
        GetSaveParams(params);
    }
    // Stored even if the dialog is then cancelled; ReadFile uses it to choose the stream's open
    // mode.
    _binary = params.Binary();
    params.SetInitialFolder(_folder);
    FileDialogRequest request;
    request.kind = kind;
    request.folder = _folder;
    request.defaultExt = params.DefaultExt();
    request.fileName = params.FileName();
    request.flags = params.Flags();
    request.filter = params.Filter();
    const std::optional<std::string> chosen = CurrentFileDialogService().Choose(request, this);
    repaint();
    // Cancelling gives an empty string, which Open and SaveAs take as a sign to leave the path
    // alone.
    return chosen.value_or("");
}

bool XCWindow::DocumentFolderWritable() const
{
    const QFileInfo file(QString::fromStdString(_filePath));
    // An absolute path is never empty, so a document without a path needs the explicit "." to have
    // the current folder tested. A folder that does not exist counts as not writable, which sends
    // CanClose to Save As.
    const QFileInfo folder(_filePath.empty() ? QStringLiteral(".") : file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

std::string XCWindow::ReadFailure(const std::string& path) const
{
    return path + ": the file does not hold a document this window reads";
}

void XCWindow::ShowFileError(const char* text, const char* caption, const std::string& why)
{
    const std::string shown = why.empty() ? std::string(text) : std::string(text) + "\n" + why;
    MessageBoxX(shown.c_str(), caption, BoxOk | BoxIconWarning);
}
