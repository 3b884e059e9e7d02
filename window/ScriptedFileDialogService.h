// File dialogs that show nothing: each request is recorded and answered from a script
// (a path, or nothing for Cancel); an unscripted request is cancelled.
#pragma once

#include "FileDialogService.h"

#include <deque>
#include <vector>

class ScriptedFileDialogService : public FileDialogService {
public:
    // The answer of the next request not yet answered; answers are used in order.
    void QueueAnswer(std::optional<std::string> path) { _script.push_back(std::move(path)); }

    std::optional<std::string> Choose(const FileDialogRequest& request, QWidget* parent) override;

    const std::vector<FileDialogRequest>& Requests() const { return _requests; }

private:
    std::deque<std::optional<std::string>> _script;
    std::vector<FileDialogRequest> _requests;
};
