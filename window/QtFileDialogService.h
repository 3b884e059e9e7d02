// The game's file dialogs: an XCFileOpenDialog or XCFileSaveDialog run modally.
#pragma once

#include "FileDialogService.h"

class QtFileDialogService : public FileDialogService {
public:
    std::optional<std::string> Choose(const FileDialogRequest& request, QWidget* parent) override;
};
