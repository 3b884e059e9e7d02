// The recording file dialogs.
#include "ScriptedFileDialogService.h"

// Records each request before looking for an answer, so cancelled and unscripted ones are listed
// too, and takes answers from the front.
std::optional<std::string> ScriptedFileDialogService::Choose(const FileDialogRequest& request, QWidget*)
{
    _requests.push_back(request);
    if (_script.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(_script.front());
    _script.pop_front();
    return answer;
}
