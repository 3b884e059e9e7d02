// What the multi-player layer's tests share: a window on the layer whose mode a
// test may set, answers for the modal dialogs it opens, and waits on the event
// loop.
#pragma once

#include "ModemMenu.h"
#include "WindowTestSupport.h"

#include "FileDialogService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageSink.h"
#include "TempHome.h"

#include <QDialog>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

class ModemWindow : public ModemMenu {
public:
    using ModemMenu::ModemMenu;
    void SetMode(MultiPlayerMode mode) { _mode = mode; }
    void SetTurnCompleted(bool completed) { _turnCompleted = completed; }
    std::string BattleText();
    std::string HexText(int x, int y);
    // Counts the battles taken whole: loaded, or received from the host.
    bool GameLoaded() override
    {
        ++battlesLoaded;
        return ModemMenu::GameLoaded();
    }
    int battlesLoaded = 0;
};

// Answers the modal dialogs as they open, one answer each, in order.
class DialogScript {
public:
    using Answer = std::function<void(QDialog&)>;

    DialogScript();
    ~DialogScript();
    void Then(Answer answer) { _answers.push_back(std::move(answer)); }
    // OK after typing text into the edit of the given object name (none: just OK).
    void ThenType(const char* edit, const std::string& text);
    void ThenCancel();
    bool Done() const { return _answers.empty(); }

private:
    void Poll();

    std::deque<Answer> _answers;
    QTimer _timer;
    QDialog* _answered = nullptr;
};

// A hex holding units of the side; (-1, -1) when there is none.
HexPos HexOfSide(Control& engine, int side);

// Runs the event loop until done or the milliseconds are up; the bound only stops a test
// that would hang, and holds with every core busy.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 30000);

// A home of its own for one copy of the game: a copy of the battle's data
// files (the pictures the windows loaded stay where they are) and its own
// saves folder, so that tests running side by side keep their work files
// apart.
class SeparateHome {
public:
    SeparateHome();
    // Makes this the home (and current folder) of what runs next.
    void Use() const;

private:
    TempHome _home;
};

// The multi-player tests' fixture: message boxes and file dialogs answered
// from scripts, the game's home, and a place for record files in its saves.
class ModemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A box with the text (and the caption, when one is given) was shown.
    bool BoxShown(const std::string& text, const char* caption = nullptr) const;
    // A file of the saves folder of the home in use, named for this test
    // process.
    std::string SavePath(const char* name) const;

    GameHomeGuard home;
    // The home of the turn files' work files, once a test uses it.
    SeparateHome workHome;
    std::shared_ptr<ScriptedMessageSink> _boxes;
    std::shared_ptr<MessageSink> _earlierSink;
    std::shared_ptr<ScriptedFileDialogService> _files;
    std::shared_ptr<FileDialogService> _earlierFiles;
};
