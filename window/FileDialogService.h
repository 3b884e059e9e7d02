// Where a document window's file dialogs come from: the Qt dialogs in the game, a
// scripted stand-in in tests, so that no test ever waits for a user.
#pragma once

#include <memory>
#include <optional>
#include <string>

class QWidget;

// One file dialog as a window asks for it.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string folder;     // the folder the dialog opens in
    std::string defaultExt; // added to a name typed without one
    std::string fileName;   // the proposed name, with or without a folder part
    unsigned flags = 0;     // FileDialogFlag values
    std::string filter;     // "description|pattern|" pairs
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Shows the dialog over parent; the chosen path, or nothing when it was cancelled.
    virtual std::optional<std::string> Choose(const FileDialogRequest& request, QWidget* parent) = 0;
};

// Makes service the process's file dialogs (null: the Qt dialogs again); returns the
// one it replaces.
std::shared_ptr<FileDialogService> InstallFileDialogService(std::shared_ptr<FileDialogService> service);
FileDialogService& CurrentFileDialogService();
