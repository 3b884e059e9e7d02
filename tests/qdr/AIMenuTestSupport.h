// What the computer opponent's layer tests share: a window of that layer whose
// special mode a test can set, with a message sink that answers its boxes.
#pragma once

#include "AIMenu.h"
#include "MessageBox.h"
#include "WindowTestSupport.h"

#include <memory>

class AIMenuWindow : public AIMenu {
public:
    using AIMenu::AIMenu;

    void SetSpecialMode(MultiPlayerMode mode, int localSide)
    {
        _mode = mode;
        _localSide = localSide;
    }
    // The number of times the phase was to advance.
    int advances = 0;

    bool AdvancePhase(bool notifyRemote) override
    {
        ++advances;
        return AIMenu::AdvancePhase(notifyRemote);
    }
};

// Installs a scripted message sink for the guard's life.
class ScriptedBoxes {
public:
    ScriptedBoxes() : _sink(std::make_shared<ScriptedMessageSink>()), _saved(InstallMessageSink(_sink)) {}
    ~ScriptedBoxes() { InstallMessageSink(_saved); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    ScriptedMessageSink& Sink() { return *_sink; }

private:
    std::shared_ptr<ScriptedMessageSink> _sink;
    std::shared_ptr<MessageSink> _saved;
};
