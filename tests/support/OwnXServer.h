// An X server of the test's own: Xvfb on a display number it chooses and locks itself, so that
// servers started side by side never share a number; stopped when the object goes away.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

class OwnXServer {
public:
    // Starts Xvfb with one screen of the given size ("1280x800x24") and waits until it
    // accepts connections; Display() stays empty when it does not start.
    explicit OwnXServer(const std::string& screen);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // The display's name (":123"), empty when the server did not start.
    const std::string& Display() const { return _display; }

    // The path of the server's program on the PATH, none when it is not installed.
    static std::optional<std::string> Program();

private:
    pid_t _pid = -1;
    std::string _display;
};
