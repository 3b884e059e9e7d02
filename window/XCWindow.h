// The document frame window at the root of the main window's layers: it owns the
// current file's path, the folder its file dialogs open in and the modified flag, and
// runs New, Open, Save and Save As with their questions and error boxes. The layers
// above say what the document is through the virtual operations.
#pragma once

#include "FileDialogService.h"
#include "XCFileDialogParams.h"

#include <QMainWindow>

#include <iosfwd>
#include <string>

class XCWindow : public QMainWindow {
    Q_OBJECT
public:
    // The folder the window's file dialogs open in once Yes to the save question was given.
    static constexpr const char* ScenariosFolder = "Scenarios";

    // initialFilePath: the document's file, null or empty for none.
    explicit XCWindow(const char* initialFilePath = nullptr, QWidget* parent = nullptr);
    ~XCWindow() override;

    // Whether the document may be given up: asks to save a modified one.
    virtual bool CanClose();
    // Writes the document to its path; without one, Save As.
    virtual void Save();
    // Asks where to write the document, then writes it there.
    virtual void SaveAs();
    // Called by New once the document is cleared.
    virtual void OnNew();
    // Read the document from the opened stream of the file at path / write it.
    virtual bool ReadDocument(std::istream& in, const char* path);
    virtual bool WriteDocument(std::ostream& out);
    // The file and what was wrong with it when the last ReadDocument of the file at path
    // failed, for the error box.
    virtual std::string ReadFailure(const std::string& path) const;
    // Fill in the parameters of the open dialog / of the save dialog and of Save.
    virtual void GetOpenParams(XCFileDialogParams& params);
    virtual void GetSaveParams(XCFileDialogParams& params);
    // Called once the written document stands whole under its name.
    virtual void DocumentWritten();

    // Clears the document when CanClose allows.
    void New();
    // Asks for a file (after CanClose) and reads it.
    void Open();
    // Read the document from the path / write it there; true on success.
    bool ReadFile();
    bool WriteFile();

    void SetFileName(const char* path);
    void SetFolder(const char* folder);
    const std::string& FileName() const { return _filePath; }
    const std::string& Folder() const { return _folder; }
    bool IsModified() const { return _modified; }
    void SetModified(bool modified) { _modified = modified; }
    bool IsBinary() const { return _binary; }

    // The File menu's Exit: closes the window as its close box does, once control
    // is back in the event loop.
    void OnExit();

protected:
    // Closes only when CanClose allows.
    void closeEvent(QCloseEvent* event) override;

private:
    // Fills the parameters of the open or save dialog and shows it in the window's
    // folder; the chosen path, empty when cancelled.
    std::string ChooseFile(FileDialogRequest::Kind kind);
    // Whether the document can be saved where it lives (its file's folder, else ".").
    bool DocumentFolderWritable() const;
    // The box of a failed read or write: the text, then why on a line of its own when known.
    void ShowFileError(const char* text, const char* caption, const std::string& why = {});

    bool _modified = false;
    std::string _filePath;
    std::string _folder;
    bool _binary = false;
    // The file of the document the window holds: the last one read or written.
    std::string _documentPath;
};
