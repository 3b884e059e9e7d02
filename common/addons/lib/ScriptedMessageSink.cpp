// The recording message sink: scripted answers first, then the default answer.
#include "ScriptedMessageSink.h"

int ScriptedMessageSink::Show(const std::string& text, const std::string& caption, unsigned type, BoxOwner owner)
{
    _shown.push_back({text, caption, type, owner});
    if (!_script.empty()) {
        const int answer = _script.front();
        _script.pop_front();
        return answer;
    }
    return _defaultAnswer.value_or(DecliningAnswer(type));
}
