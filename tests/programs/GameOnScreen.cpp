// The game program driven on an X server through xdotool, in a player's own home folder.
#include "GameOnScreen.h"

#include "PhaseBanner.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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

// Gives the input and returns once the server has handled it: the pointer's place, asked
// last on the same connection, is answered only after every request before it.
void Xdotool(const std::string& arguments)
{
    (void)std::system(("xdotool " + arguments + " getmouselocation >/dev/null 2>&1").c_str());
}

// Types the text after the commands before it. "type" takes the rest of its command line, so
// the server is asked for the pointer's place on a connection opened once the keys were sent.
void XdotoolType(const std::string& before, int delay, const std::string& text)
{
    (void)std::system(
        ("xdotool " + before + "type --delay " + std::to_string(delay) + " " + Quoted(text) + " >/dev/null 2>&1")
            .c_str());
    Xdotool("");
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

using Clock = std::chrono::steady_clock;
// How long a menu may take to show on a busy machine.
constexpr std::chrono::milliseconds MenuWait{30000};
// How long an answered box or banner may take to go on a busy machine.
constexpr std::chrono::milliseconds GoneWait{30000};

// What the command prints, without its line end.
std::string OutputLine(const std::string& command)
{
    std::string line = Output(command);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string Title(const std::string& window) { return OutputLine("xdotool getwindowname " + window); }

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    long Area() const { return long(width) * height; }
};

Geometry GeometryOf(const std::string& window)
{
    Geometry g;
    for (const std::string& line : Lines(Output("xdotool getwindowgeometry --shell " + window))) {
        const auto value = [&](const char* name, int& into) {
            if (line.rfind(name, 0) == 0)
                into = std::atoi(line.c_str() + std::string(name).size());
        };
        value("X=", g.x);
        value("Y=", g.y);
        value("WIDTH=", g.width);
        value("HEIGHT=", g.height);
    }
    return g;
}

// xdotool's command that moves the pointer to the point of the screen and waits until it is
// there; nothing when it is there already, where --sync would wait in vain for a motion that
// never comes (some fifteen seconds).
std::string PointerTo(int x, int y)
{
    int atX = -1;
    int atY = -1;
    for (const std::string& line : Lines(Output("xdotool getmouselocation --shell"))) {
        if (line.rfind("X=", 0) == 0)
            atX = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0)
            atY = std::atoi(line.c_str() + 2);
    }
    if (atX == x && atY == y)
        return {};
    return "mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " ";
}

// How busy the program is: the processor time its threads have used, in clock ticks, and
// whether one of them runs or waits for a processor.
struct Activity {
    long long ticks = 0;
    bool running = false;
};

Activity ActivityOf(pid_t pid)
{
    Activity activity;
    std::error_code gone;
    for (const fs::directory_entry& task :
         fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", gone)) {
        const std::string stat = TempHome::ReadFile((task.path() / "stat").string());
        // The thread's name, in brackets, may hold blanks: the fields follow the last ")".
        const std::size_t name = stat.rfind(')');
        if (name == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(name + 1));
        std::string state;
        fields >> state;
        std::string skipped; // from the parent's id to the children's major faults
        for (int field = 0; field < 10; ++field)
            fields >> skipped;
        long long user = 0;
        long long system = 0;
        fields >> user >> system;
        activity.ticks += user + system;
        activity.running = activity.running || state == "R";
    }
    return activity;
}

// Pointers to the texts, ended by a null pointer, for execve; the texts outlive them.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Nothing is bound to the TCP port on any address of this machine.
bool PortIsFree(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0)
        ::close(s);
    return bound;
}

constexpr int BannerWidth = PhaseBanner::Width;
constexpr int BannerHeight = PhaseBanner::Height;

bool IsBanner(const Geometry& g) { return g.width == BannerWidth && g.height == BannerHeight; }

} // namespace

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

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
    _options = options;
    WriteSettings();
}

void PlayerHome::SetNetworkPort(int port) const
{
    _port = port;
    WriteSettings();
}

void PlayerHome::WriteSettings() const
{
    fs::create_directories(Settings() / "Kelvane LLC");
    std::ofstream out(Settings() / "Kelvane LLC" / "Vellmoor.conf");
    out << "[Options]\n";
    for (const auto& [name, value] : _options)
        out << name << '=' << value << '\n';
    if (_port)
        out << "\n[Network]\nTCP%20Port=" << *_port << '\n';
}

GameOnScreen::GameOnScreen(const std::string& program, const PlayerHome& home,
                           const std::vector<std::string>& arguments)
    : _home(home.Path())
{
    // All the new process needs is made before the fork: until it runs the program, the copy of
    // a process with threads may only make calls that take no lock (another thread's, such as
    // the allocator's, would never be given back).
    const std::string folder = home.Path().string();
    const std::string settings = home.Settings().string();
    std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + settings, "XDG_RUNTIME_DIR=" + settings,
                                            "QT_QPA_PLATFORM=xcb"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("XDG_CONFIG_HOME=") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
            !entry.starts_with("QT_QPA_PLATFORM="))
            environment.emplace_back(entry);
    }
    const std::vector<char*> envp = Pointers(environment);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = Pointers(words);
    const int out = ::open((home.Path() / "out.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) {
        _startError = "out.txt: " + std::string(std::strerror(errno));
        ADD_FAILURE() << _home.filename() << ": the program could not be started, " << _startError;
        return;
    }
    _pid = ::fork();
    if (_pid == 0) {
        if (::chdir(folder.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    const int failure = errno;
    ::close(out);
    if (_pid < 0) {
        _startError = "fork: " + std::string(std::strerror(failure));
        ADD_FAILURE() << _home.filename() << ": the program could not be started, " << _startError;
    }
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

int GameOnScreen::FreePort()
{
    // The system hands out the ports of its local range to every process that connects or
    // listens anywhere: one of them, free now, may be taken before the game listens on it.
    // Below the range no port is given out unasked, and each test process starts its search at
    // a place of its own.
    int rangeStart = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> rangeStart;
    constexpr int Lowest = 10000;
    const int span = std::max(rangeStart - Lowest, 1);
    for (int step = 0; step < span; ++step) {
        const int port = Lowest + (int(::getpid()) * 61 + step) % span;
        if (PortIsFree(port))
            return port;
    }
    ADD_FAILURE() << "no TCP port below " << rangeStart << " is free";
    return 0;
}

bool GameOnScreen::Running()
{
    if (_exit || _pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::string GameOnScreen::EndReport()
{
    if (Running())
        return "the program still runs";
    if (!_exit)
        return "the program did not start (" + _startError + ")";
    constexpr std::size_t Tail = 2000;
    std::string printed = TempHome::ReadFile((_home / "out.txt").string());
    if (printed.size() > Tail)
        printed = "..." + printed.substr(printed.size() - Tail);
    return "the program ended with " + std::to_string(*_exit) + "; it printed:\n" + printed;
}

std::optional<int> GameOnScreen::WaitForExit(int milliseconds)
{
    for (int waited = 0; Running() && waited < milliseconds; waited += 100)
        Pause(100);
    return _exit;
}

std::vector<std::string> GameOnScreen::Search(const std::string& pattern, bool ownOnly) const
{
    // xdotool takes a window that meets either condition unless told --all: the program's
    // menus and banner carry no process id and are found by their names alone, but with
    // two copies on the server each would see the other's windows.
    return Lines(Output(std::string("xdotool search ") + (ownOnly ? "--all " : "") + "--onlyvisible --pid " +
                        std::to_string(_pid) + " --name " + Quoted(pattern)));
}

std::vector<std::pair<std::string, std::string>> GameOnScreen::Windows(bool ownOnly) const
{
    std::vector<std::pair<std::string, std::string>> windows;
    for (const std::string& window : Search(".", ownOnly))
        if (std::string name = Title(window); !name.empty())
            windows.emplace_back(window, name);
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
    for (const std::string& window : Search("", false))
        titles.push_back(Title(window));
    return titles;
}

std::optional<std::string> GameOnScreen::WaitForWindow(const std::string& title, int milliseconds)
{
    return WaitForWindow(title, milliseconds, false);
}

std::optional<std::string> GameOnScreen::WaitForWindow(const std::string& title, int milliseconds, bool ownOnly)
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        const std::vector<std::string> found = Search(title, ownOnly);
        for (const std::string& window : found)
            if (Title(window) == title)
                return window;
        if (!Running())
            return std::nullopt;
        Pause(200);
    }
    return std::nullopt;
}

void GameOnScreen::Press(const std::string& window, const std::string& keys) const
{
    Xdotool("windowfocus --sync " + window + " key --delay 80 " + keys);
}

void GameOnScreen::Type(const std::string& window, const std::string& text) const
{
    XdotoolType("windowfocus --sync " + window + " ", 40, text);
}

bool GameOnScreen::Answer(const std::string& title, const std::string& keys, int milliseconds)
{
    const std::optional<std::string> window = WaitForWindow(title, milliseconds);
    if (!window)
        return false;
    Press(*window, keys);
    return true;
}

bool GameOnScreen::Fill(const std::string& title, std::initializer_list<const char*> keys, const std::string& text)
{
    const std::optional<std::string> window = WaitForWindow(title, 60000, true);
    if (!window) {
        Shoot(fs::path(VELLMOOR_SCREENSHOTS) / "missing" / (_home.filename().string() + "-" + title + ".png"));
        ADD_FAILURE() << _home.filename() << ": no window \"" << title << "\" showed; " << EndReport();
        return false;
    }
    Xdotool("windowfocus --sync " + *window);
    for (const char* key : keys)
        Xdotool("key " + std::string(key));
    if (!text.empty())
        XdotoolType("", 15, text);
    Xdotool("key Return");
    // A box of the same title may follow at once: the answered window is waited for, not its title.
    WaitUntilGone(*window, "\"" + title + "\"");
    return true;
}

std::optional<std::string> GameOnScreen::MainWindow() const
{
    std::optional<std::string> largest;
    long largestArea = 0;
    // The main window may have no title yet: untitled windows count here.
    for (const std::string& window : Search("", true))
        if (const long area = GeometryOf(window).Area(); area > largestArea) {
            largest = window;
            largestArea = area;
        }
    return largest;
}

bool GameOnScreen::AnswerPhaseBanner()
{
    for (const std::string& window : Search("", true))
        if (IsBanner(GeometryOf(window))) {
            Press(window, "space");
            WaitUntilGone(window, "the phase banner");
            return true;
        }
    return false;
}

bool GameOnScreen::IsPhaseBanner(const std::string& window) const { return IsBanner(GeometryOf(window)); }

std::optional<std::string> GameOnScreen::WaitForBanner(int milliseconds)
{
    for (int waited = 0; waited < milliseconds && Running(); waited += 200) {
        for (const std::string& window : Search("", true))
            if (IsPhaseBanner(window))
                return window;
        Pause(200);
    }
    return std::nullopt;
}

void GameOnScreen::WaitUntilQuiet(std::chrono::milliseconds atMost)
{
    constexpr auto QuietFor = std::chrono::milliseconds(300);
    const auto end = Clock::now() + atMost;
    Activity last = ActivityOf(_pid);
    auto quietSince = Clock::now();
    while (Clock::now() < end && Clock::now() - quietSince < QuietFor && Running()) {
        Pause(50);
        const Activity now = ActivityOf(_pid);
        if (now.running || last.running || now.ticks != last.ticks)
            quietSince = Clock::now();
        last = now;
    }
}

std::string GameOnScreen::AnswerOtherBox(const std::vector<std::string>& modeless)
{
    const std::optional<std::string> main = MainWindow();
    for (const auto& [window, title] : Windows(true)) {
        if (window == main || title.rfind("Qt ", 0) == 0 || IsBanner(GeometryOf(window)) ||
            std::find(modeless.begin(), modeless.end(), title) != modeless.end())
            continue;
        Press(window, "Return");
        WaitUntilGone(window, "\"" + title + "\"");
        return title;
    }
    return {};
}

void GameOnScreen::WaitUntilGone(const std::string& window, const std::string& what)
{
    const auto shown = [&] {
        const std::vector<std::string> windows = Search("", true);
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    for (const auto start = Clock::now(); Clock::now() - start < GoneWait; Pause(50))
        if (!Running() || !shown())
            return;
    std::string titles;
    for (const auto& [id, title] : Windows(true))
        titles += " \"" + title + "\"";
    ADD_FAILURE() << _home.filename() << ": " << what << " still showed " << GoneWait.count() / 1000
                  << " s after its answer; the program's windows:" << titles;
}

void GameOnScreen::Keys(std::initializer_list<const char*> keys) const
{
    const std::optional<std::string> window = MainWindow();
    if (!window)
        return;
    Xdotool("windowfocus --sync " + *window);
    for (const char* key : keys)
        Xdotool("key " + std::string(key));
}

bool GameOnScreen::RunMenu(int menuIndex, int itemIndex)
{
    const std::optional<std::string> window = MainWindow();
    if (!window)
        return false;
    Xdotool("windowfocus --sync " + *window);
    // The bar's first menu stands at its left end. On a busy machine the menu may take seconds
    // to show: each key waits for the menu it is meant for, since a key given before the menu
    // holds the keyboard goes to the window below it.
    std::vector<std::string> shown;
    for (int click = 0; click < 2 && shown.empty(); ++click) {
        Xdotool("mousemove --window " + *window + " 18 10 click 1");
        shown = WaitForOtherMenu({}, MenuWait);
    }
    for (int i = 0; i < menuIndex && !shown.empty(); ++i) {
        Xdotool("key Right");
        shown = WaitForOtherMenu(shown, MenuWait);
    }
    if (shown.empty())
        return false;
    // A menu opened by the click has no current item; one reached by Right starts on its first.
    for (int i = menuIndex > 0 ? 1 : 0; i <= itemIndex; ++i)
        Xdotool("key Down");
    Xdotool("key Return");
    for (const auto start = Clock::now(); !Menus().empty() && Clock::now() - start < MenuWait;)
        Pause(100);
    return true;
}

std::vector<std::string> GameOnScreen::WaitForOtherMenu(const std::vector<std::string>& before,
                                                        std::chrono::milliseconds bound) const
{
    for (const auto start = Clock::now(); Clock::now() - start < bound; Pause(100))
        if (std::vector<std::string> shown = Menus(); !shown.empty() && shown != before)
            return shown;
    return {};
}

bool GameOnScreen::AnswerFileDialog(const std::string& title, const std::string& name)
{
    return Fill(title, {"ctrl+a"}, name);
}

bool GameOnScreen::WaitForFile(const std::string& relativeName, int milliseconds) const
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        if (fs::exists(_home / relativeName))
            return true;
        Pause(200);
    }
    ADD_FAILURE() << _home.filename() << ": " << relativeName << " was not written";
    return false;
}

void GameOnScreen::Click(int x, int y) { Xdotool(PointerTo(x, y) + "click 1"); }

void GameOnScreen::ClickCentre(const std::string& window) const
{
    const Geometry g = GeometryOf(window);
    Click(g.x + g.width / 2, g.y + g.height / 2);
}

void GameOnScreen::ClickIn(const std::string& window, int x, int y, int button, const std::string& held) const
{
    const Geometry g = GeometryOf(window);
    const std::string at = PointerTo(g.x + x, g.y + y);
    if (held.empty()) {
        Xdotool(at + "click " + std::to_string(button));
        return;
    }
    Xdotool(at + "keydown " + held + " click " + std::to_string(button) + " keyup " + held);
}

void GameOnScreen::DoubleClickIn(const std::string& window, int x, int y) const
{
    const Geometry g = GeometryOf(window);
    Xdotool(PointerTo(g.x + x, g.y + y) + "click --repeat 2 --delay 80 1");
}

std::pair<int, int> GameOnScreen::Size(const std::string& window) const
{
    const Geometry g = GeometryOf(window);
    return {g.width, g.height};
}

bool GameOnScreen::MoveMainWindow(int x, int y, int milliseconds) const
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        const std::optional<std::string> window = MainWindow();
        if (window && GeometryOf(*window).Area() > long(BannerWidth) * BannerHeight * 4) {
            Xdotool("windowmove --sync " + *window + " " + std::to_string(x) + " " + std::to_string(y));
            return true;
        }
        Pause(200);
    }
    return false;
}

std::string GameOnScreen::MainTitle() const
{
    const std::optional<std::string> window = MainWindow();
    return window ? Title(*window) : std::string();
}

bool GameOnScreen::HasScreenTools()
{
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1") == 0;
}

void GameOnScreen::Shoot(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    (void)std::system(("import -window root " + Quoted(file.string()) + " >/dev/null 2>&1").c_str());
}

std::vector<std::string> GameOnScreen::Menus() const
{
    // A popup bears the program's name (in the property xdotool's search does not read) and
    // may or may not carry its process id; the phase banner bears the name too. One call
    // gives every shown window's geometry and then their names, in the same order.
    std::vector<std::string> menus;
    std::error_code ended;
    const std::string name = fs::read_symlink("/proc/" + std::to_string(_pid) + "/exe", ended).filename().string();
    if (ended)
        return menus;
    std::istringstream in(
        Output("xdotool search --onlyvisible --name '' getwindowgeometry --shell %@ getwindowname %@"));
    std::vector<std::pair<std::string, Geometry>> windows;
    std::string line;
    while (std::getline(in, line) && line.rfind("WINDOW=", 0) == 0) {
        Geometry g;
        for (std::string field; std::getline(in, field) && field.rfind("SCREEN=", 0) != 0;) {
            if (field.rfind("WIDTH=", 0) == 0)
                g.width = std::atoi(field.c_str() + 6);
            if (field.rfind("HEIGHT=", 0) == 0)
                g.height = std::atoi(field.c_str() + 7);
        }
        windows.emplace_back(line.substr(7), g);
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (i > 0 && !std::getline(in, line))
            break;
        if (line == name && !IsBanner(windows[i].second))
            menus.push_back(windows[i].first);
    }
    return menus;
}

void GameOnScreen::Key(const std::string& keys) { Xdotool("key " + keys); }

GameOnScreen::Picture GameOnScreen::Capture(const std::string& window)
{
    Picture picture;
    FILE* pipe = ::popen(("import -window " + window + " -depth 8 ppm:- 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return picture;
    int maximum = 0;
    if (std::fscanf(pipe, "P6 %d %d %d", &picture.width, &picture.height, &maximum) == 3 && maximum == 255 &&
        std::fgetc(pipe) != EOF && picture.width > 0 && picture.height > 0) {
        picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
        if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), pipe) != picture.rgb.size())
            picture = {};
    } else {
        picture = {};
    }
    ::pclose(pipe);
    return picture;
}
