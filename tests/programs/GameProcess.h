// One copy of the game run as a program on the X server of the test: a home of its own beside
// the built game's data, its own settings, and the keys, texts and clicks a player gives to
// its windows (through xdotool), with screenshots of what it shows.
#pragma once

#include "TempHome.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/types.h>

class GameProcess {
public:
    // name tells the copies apart in messages; program is the game, gameHome its data.
    GameProcess(std::string name, std::string program, const std::filesystem::path& gameHome);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // A TCP port on loopback that nothing listens on now.
    static int FreePort();

    // Settings for a quiet game without its introduction, on the network port.
    void WriteSettings(int port) const;
    bool Start(const std::vector<std::string>& arguments);
    const std::filesystem::path& Home() const { return _home.Path(); }

    // The visible window of this copy whose title is title; 0 when none shows within the time.
    unsigned long WaitForWindow(const std::string& title, int milliseconds = 20000) const;
    // Waits for the titled window, gives it the keys, types the text and presses Return;
    // false (with a screenshot beside the test's home) when it did not show.
    bool Answer(const std::string& title, std::initializer_list<const char*> keys, const std::string& text);
    // The phase banner, when it shows, is answered with a key; true when it was.
    bool AnswerPhaseBanner();
    // Any other box or dialog that waits for an answer gets Return; its title, empty for none.
    std::string AnswerOtherBox(const std::vector<std::string>& modeless);
    // Presses the keys in the main window.
    void Keys(std::initializer_list<const char*> keys) const;
    // Opens the menu of the menu bar with a click and runs its item, found by the keys of the
    // menu (the menu's place in the bar and the item's in the menu are given).
    bool RunMenu(int menuIndex, int itemIndex);
    // Types the file's name into the open file dialog and accepts it.
    bool AnswerFileDialog(const std::string& name);
    bool WaitForFile(const std::string& relativeName, int milliseconds = 20000) const;
    bool WaitForExit(int milliseconds = 20000);
    bool Running();
    // Moves the main window (shown) to the place on the screen.
    bool MoveMainWindow(int x, int y, int milliseconds = 30000) const;
    // The whole screen as it is now.
    void Screenshot(const std::filesystem::path& file) const;
    // The title of the main window.
    std::string MainTitle() const;

private:
    unsigned long MainWindow() const;

    std::string _name;
    std::string _program;
    TempHome _home;
    TempHome _settings;
    pid_t _pid = -1;
};
