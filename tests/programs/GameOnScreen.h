// The game program as a player meets it on an X server: started in a home folder of its own
// with settings of its own, its windows found by their titles and answered with keys typed
// and clicks given through xdotool, the screen kept as pictures.
#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

// A home folder for one player: the build's shipped folders linked in, and "Saves", "Logs"
// and the settings of its own.
class PlayerHome {
public:
    PlayerHome(const std::filesystem::path& shipped, const std::filesystem::path& folder);
    const std::filesystem::path& Path() const { return _folder; }
    std::filesystem::path Saves() const { return _folder / "Saves"; }
    std::filesystem::path Settings() const { return _folder / ".config"; }
    // Stores options of the Settings menu ("intro", "prompt", ...) before the game starts.
    void SetOptions(const std::vector<std::pair<std::string, int>>& options) const;
    // Stores the TCP port of network games beside the options.
    void SetNetworkPort(int port) const;

private:
    void WriteSettings() const;

    std::filesystem::path _folder;
    // What the settings file holds: both parts are written together.
    mutable std::vector<std::pair<std::string, int>> _options;
    mutable std::optional<int> _port;
};

// Lets the time pass between two looks of a wait.
void Pause(int milliseconds);

class GameOnScreen {
public:
    // Starts the program with the arguments in the home folder, on the server of DISPLAY;
    // what it prints goes to "out.txt" there. A test failure when it cannot be started.
    GameOnScreen(const std::string& program, const PlayerHome& home, const std::vector<std::string>& arguments);
    // Ends the program when it still runs.
    ~GameOnScreen();
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // A TCP port that nothing is bound to now and that the system gives no process unasked.
    static int FreePort();
    const std::filesystem::path& Home() const { return _home; }
    // The program's process id.
    pid_t Pid() const { return _pid; }

    // The id of a shown window of the program whose title is exactly title, waiting up to
    // the given time; nothing when none shows or the program has ended.
    std::optional<std::string> WaitForWindow(const std::string& title, int milliseconds = 60000);
    // The program's shown titled windows: id and title. Its menus and banner have no process
    // id and are found by their names too unless only its own windows are asked for.
    std::vector<std::pair<std::string, std::string>> Windows(bool ownOnly = false) const;
    // A menu of the program shows.
    bool MenuShows() const;
    bool IsMenu(const std::string& window) const;
    // The titles of the program's shown windows.
    std::vector<std::string> WindowTitles() const;
    // Gives the window the keyboard and presses the keys (xdotool's names, e.g. "ctrl+n").
    void Press(const std::string& window, const std::string& keys) const;
    void Type(const std::string& window, const std::string& text) const;
    // Waits for the window with the title and presses the keys there; false when it never shows.
    bool Answer(const std::string& title, const std::string& keys, int milliseconds = 60000);
    // Waits for the dialog with the title, presses the keys, types the text and presses Return;
    // false (a test failure, with a screenshot beside the home) when it never shows.
    bool Fill(const std::string& title, std::initializer_list<const char*> keys, const std::string& text);
    // The phase banner, when it shows, is answered with a key and waited for to go; true when
    // it was answered.
    bool AnswerPhaseBanner();
    // The window is the phase banner.
    bool IsPhaseBanner(const std::string& window) const;
    // The phase banner's window, waiting up to the given time; nothing when none shows.
    std::optional<std::string> WaitForBanner(int milliseconds);
    // Any other box or dialog that waits for an answer gets Return and is waited for to go; its
    // title, empty for none.
    std::string AnswerOtherBox(const std::vector<std::string>& modeless);
    // Presses the keys in the main window.
    void Keys(std::initializer_list<const char*> keys) const;
    // Opens the menu of the menu bar with a click and runs its item, found by the keys of the
    // menu (the menu's place in the bar and the item's in the menu are given).
    bool RunMenu(int menuIndex, int itemIndex);
    // Waits for the file dialog of the title, types the file's name into it and accepts it.
    bool AnswerFileDialog(const std::string& title, const std::string& name);
    // The file below the home folder shows within the time; a test failure when it does not.
    bool WaitForFile(const std::string& relativeName, int milliseconds = 20000) const;
    // Left click at a point of the screen, and at the centre of a window.
    static void Click(int x, int y);
    void ClickCentre(const std::string& window) const;
    // Clicks at a point of the window, counted from its top left corner; button 3 is the
    // right one, Shift or Alt are held when given (xdotool's names).
    void ClickIn(const std::string& window, int x, int y, int button = 1, const std::string& held = {}) const;
    void DoubleClickIn(const std::string& window, int x, int y) const;
    // The window's size.
    std::pair<int, int> Size(const std::string& window) const;
    // The largest shown window of the program (its main window); nothing when none shows.
    std::optional<std::string> MainWindow() const;
    // Moves the main window (once it shows) to the place on the screen.
    bool MoveMainWindow(int x, int y, int milliseconds = 90000) const;
    std::string MainTitle() const;
    // The whole screen into a picture file.
    static void Shoot(const std::filesystem::path& file);
    // xdotool and import, the player's hands and eyes on the server, are installed.
    static bool HasScreenTools();

    bool Running();
    // Waits until the program has had nothing to do for a while: none of its threads ran or
    // waited for a processor and its processor time stayed the same. The input just given, a
    // window it opens or a start on a loaded machine keep it busy; waits at most the given time.
    void WaitUntilQuiet(std::chrono::milliseconds atMost = std::chrono::seconds(20));
    // How the program ended, for a failure's message: its exit code and the end of what it
    // printed.
    std::string EndReport();
    // Waits for the program's end; its exit code, or nothing when it did not end in time.
    std::optional<int> WaitForExit(int milliseconds = 60000);

    // The program's shown popup menus (on a server where no other copy runs).
    std::vector<std::string> Menus() const;
    // Presses the keys wherever the keyboard is now: in an open menu, say.
    static void Key(const std::string& keys);
    // The window's picture, its pixels as red, green, blue bytes row by row; empty when it
    // cannot be taken.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
    };
    static Picture Capture(const std::string& window);

private:
    std::vector<std::string> Search(const std::string& pattern, bool ownOnly) const;
    std::optional<std::string> WaitForWindow(const std::string& title, int milliseconds, bool ownOnly);
    // Waits until the window, just answered, no longer shows or the program has ended; a test
    // failure, saying what showed instead, when it stays.
    void WaitUntilGone(const std::string& window, const std::string& what);
    // The shown menus once they are others than those before (a menu opened or changed);
    // nothing when none shows within the bound.
    std::vector<std::string> WaitForOtherMenu(const std::vector<std::string>& before,
                                              std::chrono::milliseconds bound) const;

    std::filesystem::path _home;
    pid_t _pid = -1;
    std::optional<int> _exit;
    // Why the program could not be started; empty once it was.
    std::string _startError;
};
