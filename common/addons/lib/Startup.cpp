// The start-up values of the support library: module name, home folder, the "Logs"
// folder and its four log paths, and the second side's name.
#include "Startup.h"

#include "Auxiliary.h"
#include "Logging.h"

#include <cstdio>
#include <filesystem>

std::string _secondSideName = "Allied";

namespace fs = std::filesystem;

namespace {

const char* const LogsFolder = "Logs";

// A missing "Logs" folder is made here, so that the first log line has a place to go.
void CreateLogsFolder(const fs::path& logs)
{
    std::error_code error;
    fs::create_directories(logs, error);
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

// The error log keeps growing across runs; the other three start empty.
void DeleteRunLogs()
{
    for (LogFile file : {LogFile::Engine, LogFile::AI, LogFile::Path}) {
        std::error_code ignored;
        fs::remove(LogFilePath(file), ignored);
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
    DeleteRunLogs();
    _secondSideName = "Allies";
}
