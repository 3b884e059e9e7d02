// What a document window asks of its file dialogs: flags, filter, default extension,
// proposed file name and whether the file is opened in binary mode.
#pragma once

#include <string>

// The open-file-name flags the document windows combine.
enum FileDialogFlag : unsigned {
    FileDialogOverwritePrompt = 0x0002, // ask before replacing an existing file
    FileDialogHideReadOnly = 0x0004,    // no read-only check box
    FileDialogNoChangeDir = 0x0008,     // leave the current folder as it was
    FileDialogPathMustExist = 0x0800,   // only folders that exist
    FileDialogFileMustExist = 0x1000,   // only files that exist
};

class XCFileDialogParams {
public:
    XCFileDialogParams() = default;
    XCFileDialogParams(unsigned flags, const std::string& filter, const std::string& spareText,
                       const std::string& initialFolder, const std::string& defaultExt, bool binary);

    unsigned Flags() const { return _flags; }
    // Pairs of a description and a pattern, each part ended by "|".
    const std::string& Filter() const { return _filter; }
    const std::string& SpareText() const { return _spareText; }
    const std::string& InitialFolder() const { return _initialFolder; }
    const std::string& DefaultExt() const { return _defaultExt; }
    // The proposed file name, with or without a folder part.
    const std::string& FileName() const { return _fileName; }
    const std::string& Folder() const { return _folder; }
    bool Binary() const { return _binary; }

    void SetFlags(unsigned flags) { _flags = flags; }
    void SetFilter(const std::string& filter) { _filter = filter; }
    void SetSpareText(const std::string& text) { _spareText = text; }
    void SetInitialFolder(const std::string& folder) { _initialFolder = folder; }
    void SetDefaultExt(const std::string& extension) { _defaultExt = extension; }
    void SetFileName(const std::string& name) { _fileName = name; }
    void SetFolder(const std::string& folder) { _folder = folder; }
    void SetBinary(bool binary) { _binary = binary; }

private:
    unsigned _flags = 0;
    std::string _filter;
    std::string _spareText;
    std::string _initialFolder;
    std::string _defaultExt;
    std::string _fileName;
    std::string _folder;
    bool _binary = false;
};
