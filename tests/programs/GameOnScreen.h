// The game program as a player meets it on an X server: started in a home folder of its own
// with settings of its own, its windows found by their titles and answered with keys typed
// through xdotool, the screen kept as pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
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

private:
    std::filesystem::path _folder;
};

class GameOnScreen {
public:
    // Starts the program with the arguments in the home folder, on the server of DISPLAY.
    GameOnScreen(const std::string& program, const PlayerHome& home, const std::vector<std::string>& arguments);
    // Ends the program when it still runs.
    ~GameOnScreen();
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // The id of a shown window of the program whose title is exactly title, waiting up to
    // the given time; nothing when none shows or the program has ended.
    std::optional<std::string> WaitForWindow(const std::string& title, int milliseconds = 60000);
    // The program's shown windows: id and title.
    std::vector<std::pair<std::string, std::string>> Windows() const;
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
    // Left click at a point of the screen, and at the centre of a window.
    static void Click(int x, int y);
    void ClickCentre(const std::string& window) const;
    // The window's size.
    std::pair<int, int> Size(const std::string& window) const;
    // The whole screen into a picture file.
    static void Shoot(const std::filesystem::path& file);

    bool Running();
    // Waits for the program's end; its exit code, or nothing when it did not end in time.
    std::optional<int> WaitForExit(int milliseconds = 60000);

private:
    pid_t _pid = -1;
    std::optional<int> _exit;
};
