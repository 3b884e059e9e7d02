// The recording message sink: scripted answers first, then the default answer.
#include "ScriptedMessageSink.h"

int ScriptedMessageSink::Show(const std::string& text, const std::string& caption, unsigned type)
{
    _shown.push_back({text, caption, type});
    if (!_script.empty()) {
        const int answer = _script.front();
        _script.pop_front();
        return answer;
    }
    return _defaultAnswer.value_or(DecliningAnswer(type));
}
