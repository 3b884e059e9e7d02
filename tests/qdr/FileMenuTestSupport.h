// What the File menu's tests share: a game home of their own (the build's data and
// pictures, with "Scenarios" and "Saves" folders the tests may write), the scripted
// file dialogs and message boxes, a File menu window made and shown without its
// start-up action, and the answers given to the modal dialogs it opens.
#pragma once

#include "ApplWindow.h"
#include "FileMenu.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageSink.h"
#include "TempHome.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The home folder, the current folder, the file dialogs and the message boxes for the
// object's life.
class FileMenuHome {
public:
    FileMenuHome();
    ~FileMenuHome();
    FileMenuHome(const FileMenuHome&) = delete;
    FileMenuHome& operator=(const FileMenuHome&) = delete;

    std::string Path(const std::string& name) const { return _home / name; }
    std::string Write(const std::string& name, const std::string& contents) const
    {
        return _home.WriteFile(name, contents);
    }
    std::string Read(const std::string& name) const { return TempHome::ReadFile(_home / name); }

    ScriptedFileDialogService& Dialogs() { return *_dialogs; }
    // The texts of the boxes shown, in order.
    std::vector<std::string> BoxTexts() const;
    ScriptedMessageSink& Boxes() { return *_boxes; }

private:
    TempHome _home;
    std::string _savedHome;
    std::string _savedFolder;
    std::shared_ptr<ScriptedFileDialogService> _dialogs;
    std::shared_ptr<ScriptedMessageSink> _boxes;
    std::shared_ptr<FileDialogService> _savedDialogs;
    std::shared_ptr<MessageSink> _savedBoxes;
};

// The File menu with the multi-player state a test sets.
class FileMenuProbe : public FileMenu {
public:
    using FileMenu::FileMenu;
    void SetMode(MultiPlayerMode mode) { _mode = mode; }
    void SetWaitingForCaller(bool waiting) { _waitingForCaller = waiting; }
};

// A File menu window on the command line's values, created and shown at a fixed size;
// its start-up action does not run by itself.
std::unique_ptr<FileMenuProbe> MakeFileWindow(const char* startFile = "",
                                              MultiPlayerMode startMode = MultiPlayerMode::Single,
                                              bool startIsBattle = false, bool campaign = false, int campaignSide = 0);

// Answers the modal dialogs the window opens, by their object names, from the event
// loop of whatever opened them; one that was not expected is closed after a second
// and noted as "unexpected NAME".
class DialogAnswers {
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Answers dialogs whose object name is name, in the order they show.
    void Queue(const char* name, std::function<void(QDialog&)> action);
    // The object names of the dialogs answered, in order.
    const std::vector<std::string>& Answered() const { return _answered; }

private:
    void Poll();

    struct Answer {
        std::string name;
        std::function<void(QDialog&)> action;
    };
    std::vector<Answer> _queue;
    std::vector<std::string> _answered;
    int _idleTicks = 0;
    class QTimer* _timer;
};

// Clicks the dialog's child button of that object name (its control number).
void ClickControl(QDialog& dialog, int id);
