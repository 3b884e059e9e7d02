// The start-up values of the support library: module name, home folder, the "Logs"
// folder and its four log paths, and the second side's name.
#include "Startup.h"

#include "Auxiliary.h"
#include "Logging.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

std::string _secondSideName = "Allied";

namespace fs = std::filesystem;

namespace {

const char* const LogsFolder = "Logs";

// The "Logs" folder this start-up made, empty when it was there before.
fs::path& MadeLogsFolder()
{
    static fs::path made;
    return made;
}

// A missing "Logs" folder is made here, so that the first log line has a place to go.
void CreateLogsFolder(const fs::path& logs)
{
    std::error_code error;
    MadeLogsFolder().clear();
    if (fs::create_directories(logs, error))
        MadeLogsFolder() = logs;
    if (error) {
        std::fprintf(stderr, "in %s(): %s folder create error: %s\n", "InitStartupValues", logs.string().c_str(),
                     error.message().c_str());
    }
}

void FillLogPaths(const fs::path& logs)
{
    for (LogFile file : {LogFile::Error, LogFile::Engine, LogFile::AI, LogFile::Path}) {
        SetLogFilePath(file, (logs / LogFileName(file)).string());
    }
}

// Whether the "Logs" of home, when it is a link, leads to a folder inside home.
bool LogsStayInHome(const fs::path& home, const fs::path& logs)
{
    std::error_code error;
    if (!fs::is_symlink(logs, error))
        return true;
    const fs::path target = fs::weakly_canonical(logs, error);
    const fs::path root = fs::weakly_canonical(home, error);
    if (error)
        return false;
    const auto [end, unused] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return end == root.end();
}

// The error log is kept across runs (within its cap); the other three start empty.
void DeleteRunLogs()
{
    for (LogFile file : {LogFile::Engine, LogFile::AI, LogFile::Path}) {
        std::error_code ignored;
        fs::remove(LogFilePath(file), ignored);
        fs::remove(RotatedLogPath(LogFilePath(file)), ignored);
    }
}

} // namespace

void InitStartupValues(const std::string& homeDirectory)
{
    InitModuleName();
    _GameHomeDirectory = homeDirectory;
    const fs::path logs = fs::path(homeDirectory) / LogsFolder;
    CreateLogsFolder(logs);
    FillLogPaths(logs);
    // Logs of this home only: files that a link leads to elsewhere are not this game's to delete.
    if (LogsStayInHome(homeDirectory, logs))
        DeleteRunLogs();
    else
        std::fprintf(stderr, "in %s(): %s leads outside the home folder; the logs there are not cleared\n",
                     "InitStartupValues", logs.string().c_str());
    _secondSideName = "Allies";
}

void RemoveUnusedLogsFolder()
{
    std::error_code ignored;
    if (!MadeLogsFolder().empty() && fs::is_empty(MadeLogsFolder(), ignored))
        fs::remove(MadeLogsFolder(), ignored);
    MadeLogsFolder().clear();
}
