// One copy of the game run as a program and driven through xdotool.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts the game in a child process with a home and settings of its own, then drives it from
// outside: windows are found by process id through xdotool, and keys go to whichever holds the
// focus. WriteSettings comes before Start, because it writes the configuration and makes the
// runtime directory that the child's environment points to. Start stores the process id on which
// the window searches, Running and the destructor depend. Waiting is done by polling with short
// pauses, so the limits count the pauses and not the time the xdotool calls take.
void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The command's standard output.
std::string Output(const std::string& command)
{
    // A command that cannot be started gives an empty string, which the callers read as no window,
    // a size of 0 by 0 or an empty title.
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        out += buffer.data();
    ::pclose(pipe);
    return out;
}

// The arguments pass through a shell, so free text has to go through Quoted first. The call
// returns when xdotool ends, which keeps keys in order; its exit status is dropped.
void Xdotool(const std::string& arguments) { (void)std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }

std::string Quoted(const std::string& text)
{
    // Inside single quotes the shell leaves all characters alone except the quote itself, which is
    // closed, escaped and reopened: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<unsigned long> Windows(pid_t pid, const std::string& titlePattern)
{
    // With --all a window must match both the process id and the name; without it either would do,
    // and windows of another copy would be found.
    std::istringstream ids(Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name " +
                                  Quoted(titlePattern) + " 2>/dev/null"));
    std::vector<unsigned long> windows;
    for (unsigned long id = 0; ids >> id;)
        windows.push_back(id);
    return windows;
}

std::pair<long, long> Size(unsigned long window)
{
    std::istringstream geometry(Output("xdotool getwindowgeometry --shell " + std::to_string(window)));
    long width = 0, height = 0;
    for (std::string line; std::getline(geometry, line);) {
        // rfind from position 0 is a prefix test, and 6 skips "WIDTH=": "WIDTH=266" gives 266. A
        // window that has gone meanwhile prints neither line and stays 0 by 0.
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::atol(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0)
            height = std::atol(line.c_str() + 7);
    }
    return {width, height};
}

long Area(unsigned long window)
{
    const auto [width, height] = Size(window);
    return width * height;
}

std::string Title(unsigned long window)
{
    std::string title = Output("xdotool getwindowname " + std::to_string(window));
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    return title;
}

// The phase banner's size.
constexpr long BannerWidth = 266;
// The banner is recognised by exactly this size, so a change to its layout in the game must be
// followed here.
constexpr long BannerHeight = 137;

} // namespace

// Hard links need the temporary home on the same file system as gameHome, or the copy throws. A
// linked file that is written in place changes in gameHome too.
GameProcess::GameProcess(std::string name, std::string program, const fs::path& gameHome)
    : _name(std::move(name)), _program(std::move(program))
{
    // The data is shared through hard links (the game refuses files reached through a symbolic
    // link); the saves, logs and work files are this copy's own.
    for (const fs::directory_entry& entry : fs::directory_iterator(gameHome))
        if (entry.path().filename() != "Saves" && entry.path().filename() != "Logs")
            fs::copy(entry.path(), _home.Path() / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
    fs::create_directories(_home.Path() / "Saves");
}

GameProcess::~GameProcess()
{
    // Running reaps a child that has already ended and clears _pid, so the kill cannot reach a
    // process that was given the same id later.
    if (Running()) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
}

int GameProcess::FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The port is left at 0 in the address, so the system picks a free one and getsockname reads
    // it back. The socket is then closed so that the game can bind the port; 0 is returned on
    // failure.
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

void GameProcess::WriteSettings(int port) const
{
    _settings.WriteFile("Kelvane LLC/Vellmoor.conf",
                        "[Options]\nintro=0\nsound=0\nmusic=0\nback=0\nbeep=0\nsave=0\n\n"
                        "[Network]\nTCP%20Port=" +
                            std::to_string(port) + "\n");
    fs::create_directories(_settings.Path() / "runtime");
    // The XDG rules want the runtime directory open to its owner alone; replace drops the group
    // and other rights left by its creation.
    fs::permissions(_settings.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

// True means only that the fork worked. A failed chdir, redirection or execv ends the child with
// code 127, which shows later through Running.
bool GameProcess::Start(const std::vector<std::string>& arguments)
{
    const std::string config = _settings.Path().string();
    const std::string runtime = (_settings.Path() / "runtime").string();
    const std::string home = _home.Path().string();
    _pid = ::fork();
    if (_pid == 0) {
        if (::chdir(home.c_str()) != 0)
            ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string out = home + "/out.txt";
        if (FILE* f = std::freopen(out.c_str(), "w", stdout); f == nullptr)
            ::_exit(127);
        ::dup2(::fileno(stdout), 2);
        // The program is looked up after the chdir, so a relative path would count from the copy's
        // home.
        std::vector<char*> argv{const_cast<char*>(_program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(_program.c_str(), argv.data());
        ::_exit(127);
    }
    return _pid > 0;
}

bool GameProcess::Running()
{
    if (_pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG the call gives 0 while the child runs and its id once it has ended. That reaps
    // it, so _pid is cleared and later calls answer false at once.
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        return false;
    }
    return true;
}

unsigned long GameProcess::WaitForWindow(const std::string& title, int milliseconds) const
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        // The title is put into a regular expression: the anchors keep "Open" from matching "Open
        // File", and special characters in it keep their pattern meaning.
        const std::vector<unsigned long> found = Windows(_pid, "^" + title + "$");
        if (!found.empty())
            return found.back();
        Pause(200);
    }
    return 0;
}

bool GameProcess::Answer(const std::string& title, std::initializer_list<const char*> keys, const std::string& text)
{
    const unsigned long window = WaitForWindow(title);
    if (window == 0) {
        Screenshot(TestHome().Path() / (_name + "-missing-" + title + ".png"));
        ADD_FAILURE() << _name << ": no window \"" << title << "\" showed";
        return false;
    }
    const std::string id = std::to_string(window);
    // The keys below name no window and go to the focused one, so the focus must have arrived
    // first.
    Xdotool("windowfocus --sync " + id);
    Pause(150);
    for (const char* key : keys) {
        Xdotool("key " + std::string(key));
        Pause(60);
    }
    if (!text.empty())
        Xdotool("type --delay 15 " + Quoted(text));
    Pause(100);
    Xdotool("key Return");
    // The dialog goes once answered.
    for (int waited = 0; waited < 5000; waited += 100) {
        if (Windows(_pid, "^" + title + "$").empty())
            return true;
        Pause(100);
    }
    return true; // a box of the same title may follow at once
}

// The main window is taken to be the largest visible one, so a dialog showing alone is returned as
// well. Windows without area are passed over.
unsigned long GameProcess::MainWindow() const
{
    unsigned long largest = 0;
    long largestArea = 0;
    for (const unsigned long window : Windows(_pid, ".*"))
        if (const long area = Area(window); area > largestArea) {
            largest = window;
            largestArea = area;
        }
    return largest;
}

bool GameProcess::AnswerPhaseBanner()
{
    for (const unsigned long window : Windows(_pid, ".*"))
        if (Size(window) == std::pair<long, long>(BannerWidth, BannerHeight)) {
            Xdotool("windowfocus --sync " + std::to_string(window));
            Xdotool("key space");
            Pause(300);
            return true;
        }
    return false;
}

// Answers at most one box per call, so callers repeat it until the title comes back empty.
// Untitled windows are skipped, as an empty title means none.
std::string GameProcess::AnswerOtherBox(const std::vector<std::string>& modeless)
{
    const unsigned long main = MainWindow();
    for (const unsigned long window : Windows(_pid, ".*")) {
        const std::string title = Title(window);
        if (window == main || title.empty() || title.rfind("Qt ", 0) == 0 ||
            Size(window) == std::pair<long, long>(BannerWidth, BannerHeight) ||
            std::find(modeless.begin(), modeless.end(), title) != modeless.end())
            continue;
        Xdotool("windowfocus --sync " + std::to_string(window));
        Xdotool("key Return");
        Pause(300);
        return title;
    }
    return {};
}

void GameProcess::Keys(std::initializer_list<const char*> keys) const
{
    const unsigned long window = MainWindow();
    if (window == 0)
        return;
    Xdotool("windowfocus --sync " + std::to_string(window));
    for (const char* key : keys)
        Xdotool("key " + std::string(key));
}

bool GameProcess::RunMenu(int menuIndex, int itemIndex)
{
    const unsigned long window = MainWindow();
    if (window == 0)
        return false;
    const std::string id = std::to_string(window);
    Xdotool("windowfocus --sync " + id);
    // The bar's first menu stands at its left end.
    Xdotool("mousemove --window " + id + " 18 10 click 1");
    Pause(500);
    for (int i = 0; i < menuIndex; ++i) {
        Xdotool("key Right");
        Pause(150);
    }
    // A menu opened by the click has no current item; one reached by Right starts on its first.
    for (int i = menuIndex > 0 ? 1 : 0; i <= itemIndex; ++i) {
        // For item 3, the first menu needs four presses (0 to 3) and any other three (1 to 3).
        // itemIndex therefore counts only the entries where Down stops.
        Xdotool("key Down");
        Pause(80);
    }
    Xdotool("key Return");
    Pause(500);
    return true;
}

bool GameProcess::AnswerFileDialog(const std::string& name)
{
    // No window is searched for: the dialog must have opened and taken the focus within this
    // pause. Ctrl+A then selects the suggested name so that typing replaces it.
    Pause(1500);
    Xdotool("key ctrl+a");
    Xdotool("type --delay 15 " + Quoted(name));
    Pause(200);
    Xdotool("key Return");
    return true;
}

bool GameProcess::WaitForFile(const std::string& relativeName, int milliseconds) const
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        // Existence is enough: a file left from before satisfies this at once, and a new one may
        // still be growing.
        if (fs::exists(_home.Path() / relativeName))
            return true;
        Pause(200);
    }
    ADD_FAILURE() << _name << ": " << relativeName << " was not written";
    return false;
}

// Running out of time records no test failure here, unlike WaitForFile; the caller has to check
// the result.
bool GameProcess::WaitForExit(int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        if (!Running())
            return true;
        Pause(200);
    }
    return false;
}

bool GameProcess::MoveMainWindow(int x, int y, int milliseconds) const
{
    for (int waited = 0; waited < milliseconds; waited += 200) {
        const unsigned long window = MainWindow();
        // Four times the banner's area, 266 * 137 * 4 = 145768 pixels, keeps the banner or a small
        // start-up box from being moved as the main window.
        if (window != 0 && Area(window) > BannerWidth * BannerHeight * 4) {
            Xdotool("windowmove --sync " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
            return true;
        }
        Pause(200);
    }
    return false;
}

void GameProcess::Screenshot(const fs::path& file) const
{
    (void)std::system(("import -window root " + Quoted(file.string()) + " >/dev/null 2>&1").c_str());
}

std::string GameProcess::MainTitle() const
{
    const unsigned long window = MainWindow();
    return window == 0 ? std::string() : Title(window);
}
