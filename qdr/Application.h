// The application object: the program's start-up (the command line, the game's
// home and logs, the main window on the battle to open) and its exit, which
// starts the launcher again when the launcher started the program.
#pragma once

#include "CommandLine.h"

#include <memory>
#include <string>

class ApplWindow;
class QApplication;

class Application {
public:
    Application(int argc, char** argv);
    ~Application();

    // Start-up, the event loop and the exit; the process's exit code.
    int Run();

    const StartOptions& Options() const { return _options; }

    // The lines start-up writes to "engine.log", in order.
    static std::vector<std::string> StartupLogLines(const std::string& moduleName, const std::string& home,
                                                    const std::string& commandLine, const StartOptions& options);
    // The file the main window opens at start-up: a named scenario from
    // "Scenarios", a named saved battle (switch o) from "Saves", a campaign's
    // with ".btc" after its name; empty when none is named.
    static std::string StartBattlePath(const StartOptions& options);

private:
    bool InitInstance();
    int ExitInstance();
    void RelaunchWithResult();

    int _argc;
    char** _argv;
    std::string _commandLine;
    StartOptions _options;
    std::unique_ptr<QApplication> _qt;
    std::unique_ptr<ApplWindow> _window;
};
