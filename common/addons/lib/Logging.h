// The program's log: timestamped lines to standard error or to the four log files
// under "Logs", raw debug text, the log levels, and the program and module names.
#pragma once

#include <cstdint>
#include <string>

// Where logit and logtext write (first argument).
enum LogDestination : int {
    LogStdErr = 0,         // standard error, flushed
    LogErrorAndEngine = 1, // the error log, then the engine log
    LogEngine = 2,         // the engine log
    LogAI = 3,             // the computer player's log; logit folds single newlines
    LogPath = 4,           // the path-finder's log
};

// How serious a logit line is; the name is printed in the line and captions its box.
enum LogSeverity : int {
    SeverityDebug = 0,   // "DEBUG", long prefix with source file, line and function
    SeverityInfo = 1,    // "INFO"
    SeverityNotice = 2,  // "NOTICE"
    SeverityWarning = 3, // "WARNING"
    SeverityError = 4,   // "ERROR", long prefix
    SeverityTrace = 5,   // "TRACE", long prefix; "entering"/"exiting" lines
};

// The four log files, each at a path filled at start-up.
enum class LogFile {
    Error,  // "error.log", kept across runs
    Engine, // "engine.log"
    AI,     // "ai.log", written only while _ai_loglevel is at least 1
    Path,   // "path.log", written only while _ai_loglevel is at least 1
};

// Longest logit line, its newline included; longer messages are cut.
inline constexpr int MaxLogLineLength = 16383;
// Longest logtext text; longer texts are cut.
inline constexpr int MaxLogTextLength = 255;

// Verbosity of the engine log; changed only by SetLogLevel.
extern int _loglevel;
// Gate of the "ai.log" and "path.log" lines (written when at least 1); stays 0.
extern int _ai_loglevel;

// Writes one line: time, program name, severity and id (plus source file, line and
// function for DEBUG, ERROR and TRACE), the formatted message and a newline. With
// showBox set the same line is also shown in a message box captioned with the
// severity name. Never give a text from outside as the format: use logit_text.
[[gnu::format(printf, 8, 9)]] int logit(int destination, bool showBox, int severity, int id, const char* sourceFile,
                                        int line, const char* function, const char* format, ...);
// logit for a ready-made text, which is written as it is (a "%" in it stays a "%").
int logit_text(int destination, bool showBox, int severity, int id, const char* sourceFile, int line,
               const char* function, const std::string& text);
// Writes the line as logit does, then ends the program with exit code 1.
[[noreturn, gnu::format(printf, 8, 9)]] void logit_fatal(int destination, bool showBox, int severity, int id,
                                                         const char* sourceFile, int line, const char* function,
                                                         const char* format, ...);
// Writes the formatted text unchanged (no time, no prefix, no newline added, no folding).
[[gnu::format(printf, 3, 4)]] void logtext(int destination, const char* sourceFile, const char* format, ...);

// Turns every lone newline that has a further character after it into a blank.
void FoldNewlines(char* text);
void FoldNewlines(std::string& text);

// Sets _loglevel and records the change in the engine log (and in a box).
void SetLogLevel(int level);

// Size above which a log file is rotated before the next line: it becomes its older part
// (RotatedLogPath, replacing the one before) and a new file starts, so that each log keeps its
// newest lines in at most twice the cap.
inline constexpr std::uintmax_t DefaultLogFileCap = std::uintmax_t{2} << 20;
void SetLogFileCap(std::uintmax_t bytes);
std::uintmax_t LogFileCap();
// Where the older part of a rotated log file is kept: its path with ".1" added.
std::string RotatedLogPath(const std::string& path);

// The path of a log file; empty until start-up fills it.
const std::string& LogFilePath(LogFile file);
void SetLogFilePath(LogFile file, const std::string& path);
// The file name of a log file: "error.log", "engine.log", "ai.log" or "path.log".
const char* LogFileName(LogFile file);

// Reads the running program's path from the system and keeps its names.
void InitModuleName();
// Keeps the names of the program at programPath: the file name with its extension as
// the program name, without its last extension as the module name.
void SetModuleNameFromPath(const std::string& programPath);
// The program's file name with its extension, printed in every logit line.
const char* ProgramName();
// The program's file name without its extension.
const char* ModuleName();
