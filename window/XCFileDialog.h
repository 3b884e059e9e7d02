// The document window's file dialogs: an open and a save form of one Qt file dialog,
// opened in a folder with a proposed file, the window's filter and default extension,
// and centred on the window that owns them.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include <string>

// The file a dialog proposes: the current folder, then "/" folder "/" and the part of
// fileName after its last "/" or "\" (an absolute folder stands alone); without a file
// name, the current folder, "/*." and defaultExt.
std::string FileDialogInitialPath(const std::string& folder, const std::string& fileName,
                                  const std::string& defaultExt);

// Qt's name filters for a filter of "description|pattern|" pairs; the patterns of a
// pair may be separated by ";". A description keeps its own text only: any pattern
// list it ends with gives way to the pair's pattern.
QStringList QtNameFilters(const std::string& filter);

class XCFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    // Opens in folder (relative to the current folder) proposing FileDialogInitialPath.
    XCFileDialog(Kind kind, const std::string& folder, const std::string& defaultExt, const std::string& fileName,
                 unsigned flags, const std::string& filter, QWidget* parent);

    // The file proposed when the dialog opened, empty when none was.
    const std::string& InitialPath() const { return _initialPath; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOnParent();

    std::string _initialPath;
};

// The open or the save form; Qt's object system knows them as XCFileDialog.
template <XCFileDialog::Kind kind> class XCFileDialogOfKind : public XCFileDialog {
public:
    XCFileDialogOfKind(const std::string& folder, const std::string& defaultExt, const std::string& fileName,
                       unsigned flags, const std::string& filter, QWidget* parent)
        : XCFileDialog(kind, folder, defaultExt, fileName, flags, filter, parent)
    {
    }
    // In the current folder, proposing fileName there.
    XCFileDialogOfKind(const std::string& fileName, const std::string& defaultExt, unsigned flags,
                       const std::string& filter, QWidget* parent)
        : XCFileDialog(kind, "", defaultExt, fileName, flags, filter, parent)
    {
    }
};

using XCFileOpenDialog = XCFileDialogOfKind<XCFileDialog::Kind::Open>;
using XCFileSaveDialog = XCFileDialogOfKind<XCFileDialog::Kind::Save>;
