// The application object's start-up and exit.
#include "Application.h"

#include "DocumentOpener.h"
#include "DocumentPaths.h"
#include "Logging.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "ProfileStore.h"
#include "QtDocumentOpener.h"
#include "QtMessageSink.h"
#include "QtProfileStore.h"
#include "StartValues.h"
#include "Startup.h"
#include "ToolCommandLine.h"

#include <QApplication>
#include <QGuiApplication>

#include <filesystem>

namespace {

void LogStartup(const std::string& line)
{
    logit_text(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, line);
}

std::string ProgramFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

} // namespace

Application::Application(int argc, char** argv) : _argc(argc), _argv(argv) {}

Application::~Application() = default;

int Application::Run()
{
    // QApplication keeps a reference to the argument count, so it gets the members, which live as
    // long as it does. It also removes the arguments Qt itself understands, and InitInstance joins
    // only what is left.
    _qt = std::make_unique<QApplication>(_argc, _argv);
    // A failed start returns 1 without going through ExitInstance, so no program is launched with
    // a result.
    if (!InitInstance()) {
        return 1;
    }
    _qt->exec();
    return ExitInstance();
}

// The command line and the scenario get a line only when they are not empty, so a plain start
// gives four lines.
std::vector<std::string> Application::StartupLogLines(const std::string& moduleName, const std::string& home,
                                                      const std::string& commandLine, const StartOptions& options)
{
    std::vector<std::string> lines = {
        moduleName + " " + ToolVersion() + " startup",
        "_Game is " + _Game,
        "_GameHomeDirectory is " + home,
        "_loglevel is " + std::to_string(_loglevel) + ", _ai_loglevel is " + std::to_string(_ai_loglevel),
    };
    if (!commandLine.empty()) {
        lines.push_back("command line parameters: " + commandLine);
    }
    if (!options.scenario.empty()) {
        lines.push_back("_scenario is " + options.scenario);
    }
    return lines;
}

// A campaign scenario named "X" becomes "X.btc" before startIsBattle decides which of the two
// lookups gets the name. Without a scenario the path is empty.
std::string Application::StartBattlePath(const StartOptions& options)
{
    if (options.scenario.empty()) {
        return {};
    }
    // A campaign's battle file carries its own extension after the name.
    const std::string name = options.campaign ? options.scenario + ".btc" : options.scenario;
    return options.startIsBattle ? StartBattleFile(name) : StartScenarioFile(name);
}

bool Application::InitInstance()
{
    InitModuleName();
    // The profile store, message sink and document opener are installed before the options are
    // parsed and the window is made, so later code finds them in place.
    ProfileStore::InstallApplication(std::make_shared<QtProfileStore>());
    InstallMessageSink(std::make_shared<QtMessageSink>());
    InstallDocumentOpener(std::make_shared<QtDocumentOpener>());
    _Game = "Vellmoor";
    _HeightsInFeet = false;
    _commandLine = JoinArguments(_argc, _argv);
    _options = ParseCommandLine(_commandLine);
    _showStartedManual = _options.showStartedManual;
    std::error_code failed;
    // With an error code current_path does not throw; if it fails, home is an empty string and the
    // start goes on.
    const std::string home = std::filesystem::current_path(failed).string();
    InitStartupValues(home);
    for (const std::string& line : StartupLogLines(ProgramName(), home, _commandLine, _options)) {
        LogStartup(line);
    }

    // This must be set before the window is made and created, as it is off by default.
    _introductionEnabled = true;
    _window = std::make_unique<MainWindow>(_options.scenario.c_str(), static_cast<MultiPlayerMode>(_options.startMode),
                                           _options.startIsBattle, _options.campaign, _options.campaignSide);
    if (!_window->Create()) {
        return false;
    }
    _window->resize(1280, 800);
    // The battle opens in the start-up action, once the window has painted.
    _window->showMaximized();
    return true;
}

int Application::ExitInstance()
{
    // A campaign battle may have stopped being one (its turn file was given up).
    _options.campaign = _options.campaign && _window->IsCampaign();
    // The window is destroyed before the relaunch, so its own shutdown is over when the next
    // program starts.
    _window.reset();
    RelaunchWithResult();
    return 0;
}

void Application::RelaunchWithResult()
{
    const LaunchCommand command = RelaunchCommand(_options, ProgramFolder(), _battleResult, _pbemCampaignState);
    // An empty program name means there is nothing to start, and the application simply ends.
    if (!command.program.empty()) {
        CurrentDocumentOpener().StartProgram(command.program, command.arguments);
    }
}
