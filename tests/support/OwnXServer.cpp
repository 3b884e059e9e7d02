// Starts and stops an Xvfb that reports the display it took on a pipe.
#include "OwnXServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <poll.h>

extern char** environ;

namespace {

// A busy machine may take long to start a server; a server that never answers ends the wait.
constexpr int StartTimeoutMs = 60000;

// Starts the program with its output discarded, as the server's start-up warnings are many.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

void Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The display number the server writes, with its line's end, once it accepts connections.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, StartTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

} // namespace

OwnXServer::OwnXServer(const std::string& screen)
{
    const std::optional<std::string> program = Program();
    int ready[2];
    if (!program || pipe(ready) != 0)
        return;
    _pid = Spawn(*program, {*program, "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
                            "tcp", "-noreset"});
    close(ready[1]);
    const std::string number = _pid > 0 ? ReadDisplayNumber(ready[0]) : std::string();
    close(ready[0]);
    if (!number.empty())
        _display = ":" + number;
}

OwnXServer::~OwnXServer()
{
    if (_pid <= 0)
        return;
    kill(_pid, SIGTERM);
    Reap(_pid);
}

std::optional<std::string> OwnXServer::Program()
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}
