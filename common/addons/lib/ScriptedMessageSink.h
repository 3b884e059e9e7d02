// A message sink that shows nothing: it records every box and answers from a script,
// so tests and runs without a display never wait for a user.
#pragma once

#include "MessageSink.h"

#include <deque>
#include <optional>
#include <vector>

// One box as the program asked for it.
struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
    BoxOwner owner = BoxOwner::ActiveWindow;
};

class ScriptedMessageSink : public MessageSink {
public:
    // Without a default answer, an unscripted box gets its declining answer.
    ScriptedMessageSink() = default;
    explicit ScriptedMessageSink(int defaultAnswer) : _defaultAnswer(defaultAnswer) {}

    // The answer of the next box not yet answered; answers are used in order.
    void QueueAnswer(int answer) { _script.push_back(answer); }

    int Show(const std::string& text, const std::string& caption, unsigned type, BoxOwner owner) override;

    const std::vector<ShownBox>& Shown() const { return _shown; }

private:
    std::deque<int> _script;
    std::optional<int> _defaultAnswer;
    std::vector<ShownBox> _shown;
};
