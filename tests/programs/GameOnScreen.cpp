// The game program driven on an X server through xdotool, in a player's own home folder.
#include "GameOnScreen.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A shell word: the text in single quotes.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    ::pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

PlayerHome::PlayerHome(const fs::path& shipped, const fs::path& folder) : _folder(folder)
{
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        // Hard links where the build's folder allows them: the game refuses a file reached
        // through a symbolic link.
        std::error_code linked;
        if (name != "Saves" && name != "Logs") {
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive | fs::copy_options::create_hard_links,
                     linked);
            if (linked)
                fs::copy(entry.path(), folder / name,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    fs::create_directories(Saves());
    fs::create_directories(Settings());
    fs::permissions(Settings(), fs::perms::owner_all, fs::perm_options::replace);
}

void PlayerHome::SetOptions(const std::vector<std::pair<std::string, int>>& options) const
{
    fs::create_directories(Settings() / "Kelvane LLC");
    std::ofstream out(Settings() / "Kelvane LLC" / "Vellmoor.conf");
    out << "[Options]\n";
    for (const auto& [name, value] : options)
        out << name << '=' << value << '\n';
}

GameOnScreen::GameOnScreen(const std::string& program, const PlayerHome& home,
                           const std::vector<std::string>& arguments)
{
    const std::string folder = home.Path().string();
    const std::string settings = home.Settings().string();
    _pid = ::fork();
    if (_pid != 0)
        return;
    if (::chdir(folder.c_str()) != 0)
        ::_exit(126);
    ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", settings.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

GameOnScreen::~GameOnScreen()
{
    if (_pid > 0 && Running()) {
        ::kill(_pid, SIGTERM);
        if (!WaitForExit(10000)) {
            ::kill(_pid, SIGKILL);
            WaitForExit(10000);
        }
    }
}

bool GameOnScreen::Running()
{
    if (_exit)
        return false;
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> GameOnScreen::WaitForExit(int milliseconds)
{
    for (int waited = 0; Running() && waited < milliseconds; waited += 100)
        Pause(100);
    return _exit;
}

std::vector<std::pair<std::string, std::string>> GameOnScreen::Windows() const
{
    std::vector<std::pair<std::string, std::string>> windows;
    for (const std::string& window :
         Lines(Output("xdotool search --onlyvisible --pid " + std::to_string(_pid) + " --name '.'"))) {
        std::string name = Output("xdotool getwindowname " + window);
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        windows.emplace_back(window, name);
    }
    return windows;
}

bool GameOnScreen::MenuShows() const
{
    for (const auto& [window, title] : Windows())
        if (IsMenu(window))
            return true;
    return false;
}

bool GameOnScreen::IsMenu(const std::string& window) const
{
    // Qt's menus are windows of the program's name, one item high.
    return Size(window).second < 60;
}

std::vector<std::string> GameOnScreen::WindowTitles() const
{
    std::vector<std::string> titles;
    for (const std::string& window :
         Lines(Output("xdotool search --onlyvisible --pid " + std::to_string(_pid) + " --name ''")))
        titles.push_back(Output("xdotool getwindowname " + window).substr(0, std::string::npos));
    for (std::string& title : titles)
        if (!title.empty() && title.back() == '\n')
            title.pop_back();
    return titles;
}

std::optional<std::string> GameOnScreen::WaitForWindow(const std::string& title, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        const std::vector<std::string> found =
            Lines(Output("xdotool search --onlyvisible --pid " + std::to_string(_pid) + " --name " + Quoted(title)));
        for (const std::string& window : found) {
            std::string name = Output("xdotool getwindowname " + window);
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            if (name == title)
                return window;
        }
        if (!Running())
            return std::nullopt;
        Pause(200);
    }
    return std::nullopt;
}

void GameOnScreen::Press(const std::string& window, const std::string& keys) const
{
    std::system(("xdotool windowfocus --sync " + window + " key --delay 80 " + keys + " >/dev/null 2>&1").c_str());
}

void GameOnScreen::Type(const std::string& window, const std::string& text) const
{
    std::system(
        ("xdotool windowfocus --sync " + window + " type --delay 40 " + Quoted(text) + " >/dev/null 2>&1").c_str());
}

bool GameOnScreen::Answer(const std::string& title, const std::string& keys, int milliseconds)
{
    const std::optional<std::string> window = WaitForWindow(title, milliseconds);
    if (!window)
        return false;
    Pause(300);
    Press(*window, keys);
    return true;
}

void GameOnScreen::Click(int x, int y)
{
    std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1")
                    .c_str());
}

std::pair<int, int> GameOnScreen::Size(const std::string& window) const
{
    int width = 0;
    int height = 0;
    for (const std::string& line : Lines(Output("xdotool getwindowgeometry --shell " + window))) {
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0)
            height = std::atoi(line.c_str() + 7);
    }
    return {width, height};
}

void GameOnScreen::ClickCentre(const std::string& window) const
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    for (const std::string& line : Lines(Output("xdotool getwindowgeometry --shell " + window))) {
        const auto value = [&](const char* name, int& into) {
            if (line.rfind(name, 0) == 0)
                into = std::atoi(line.c_str() + std::string(name).size());
        };
        value("X=", x);
        value("Y=", y);
        value("WIDTH=", width);
        value("HEIGHT=", height);
    }
    Click(x + width / 2, y + height / 2);
}

void GameOnScreen::Shoot(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::system(("import -window root " + Quoted(file.string()) + " >/dev/null 2>&1").c_str());
}
