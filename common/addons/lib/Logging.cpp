// The program's log: line building, the destinations, the log levels and the program
// and module names. A log file that cannot be written never ends the program: the
// problem is told once on standard error and the game goes on.
#include "Logging.h"

#include "DescriptorWrite.h"
#include "TextHelpers.h"

#include "GameClock.h"
#include "MessageBox.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds log lines, writes them to standard error or appends them to files, and keeps the log's
// settings. logit, logit_text and logit_fatal meet in LogMessage, which builds the line, writes it
// and then may show it in a box; logtext goes straight to WriteToDestination. The settings behind
// the accessors are function-local statics, created at first use. Paths and program names have to
// be set before logging: until then a file destination reports an open error and lines carry an
// empty program name.
int _loglevel = 0;
int _ai_loglevel = 0;

namespace {

struct ProgramNames {
    std::string program;
    std::string module;
};

ProgramNames& Names()
{
    static ProgramNames names;
    return names;
}

std::array<std::string, 4>& LogPaths()
{
    // Indexed by LogFile, so a new kind of file needs a larger array here and another name in
    // LogFileName.
    static std::array<std::string, 4> paths;
    return paths;
}

std::uintmax_t& Cap()
{
    static std::uintmax_t cap = DefaultLogFileCap;
    return cap;
}

// Paths whose failure was already told on standard error; a later good write
// removes the path again, so a new failure is told again.
std::set<std::string>& ReportedFailures()
{
    static std::set<std::string> paths;
    return paths;
}

const char* SeverityName(int severity)
{
    static const char* const names[] = {"DEBUG", "INFO", "NOTICE", "WARNING", "ERROR", "TRACE"};
    if (severity < SeverityDebug || severity > SeverityTrace) {
        return "UNKNOWN";
    }
    return names[severity];
}

bool HasLongPrefix(int severity)
{
    return severity == SeverityDebug || severity == SeverityError || severity == SeverityTrace;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Formats into a buffer of limit + 1 bytes, cutting what does not fit.
std::string FormatLimited(std::size_t limit, const char* format, std::va_list args)
{
    std::vector<char> buffer(limit + 1);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), OrEmpty(format), args);
    if (written < 0) {
        return {};
    }
    // vsnprintf returns the length the whole text would have had, so the minimum gives what was
    // kept: with a limit of 255, a text of 300 characters comes back as its first 255.
    return std::string(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(written), limit));
}

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
    // second pass.
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

// The text after the last "/" or "\", the whole text when there is none.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TimeStamp()
{
    const std::tm now = GameClock::LocalNow();
    return Format("%04d-%02d-%02d %02d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                  now.tm_min, now.tm_sec);
}

std::string BuildLine(int severity, int id, const char* sourceFile, int line, const char* function,
                      const std::string& message)
{
    std::string text = TimeStamp();
    if (HasLongPrefix(severity)) {
        text += Format(" %s: [%s ID %d] (%s, line %d, %s()) ", ProgramName(), SeverityName(severity), id,
                       BaseName(OrEmpty(sourceFile)).c_str(), line, OrEmpty(function));
    } else {
        text += Format(" %s: [%s ID %d] ", ProgramName(), SeverityName(severity), id);
    }
    text += message;
    // One place is held back for the newline added below: the text is cut at 16382 characters, so
    // even a cut line ends in a newline and measures 16383 at most.
    if (text.size() > MaxLogLineLength - 1) {
        text.resize(MaxLogLineLength - 1);
    }
    text += '\n';
    return text;
}

void WriteToStdErr(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ReportFailureOnce(const std::string& path, const std::string& note, const std::string& lostText)
{
    // insert reports true only for a path not yet in the set, so a log that keeps failing prints
    // one note, along with the text lost at that moment.
    if (ReportedFailures().insert(path).second) {
        WriteToStdErr(note + "\n" + lostText);
    }
}

// Opens the log file at path for appending: only a regular file, never through a link at its
// name, and without waiting on a FIFO planted there. -1 when it cannot be opened so.
int OpenLogFile(const std::string& path)
{
    if (path.empty())
        return -1;
    // O_APPEND puts each write at the file's current end, even when another process adds to it
    // too, and O_CLOEXEC keeps the descriptor out of programs started with exec.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat status {};
    // The kind is checked on the open descriptor, not on the path, so the file tested is the one
    // that will be written.
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The file's descriptor with room for the text: a file that would grow past the cap gives way
// to a new one, its lines kept in the older part; when that cannot be made it starts afresh.
int MakeRoom(int fd, const std::string& path, std::size_t length)
{
    struct stat status {};
    // An empty file is kept even when the text alone exceeds the cap, since rotating it would gain
    // nothing. With the default cap of 2097152 bytes, a file of 2097100 still takes a text of 52
    // bytes but is rotated for one of 53.
    if (::fstat(fd, &status) != 0 || status.st_size <= 0 ||
        static_cast<std::uintmax_t>(status.st_size) + length <= Cap())
        return fd;
    // The open descriptor follows the renamed file, so it has to be closed and the path opened
    // again; otherwise the text would land in the older part.
    if (::rename(path.c_str(), RotatedLogPath(path).c_str()) == 0) {
        ::close(fd);
        return OpenLogFile(path);
    }
    // With no room for the older part the log starts afresh: it stays within its cap.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, 0);
    return fd;
}

void AppendToFile(const std::string& path, const std::string& text, const char* caller)
{
    int fd = OpenLogFile(path);
    if (fd >= 0)
        fd = MakeRoom(fd, path, text.size());
    if (fd < 0) {
        ReportFailureOnce(path, Format("in %s() (called from %s()): %s file open error", "logit", caller, path.c_str()),
                          text);
        return;
    }
    const bool written = WriteToDescriptor(fd, text.data(), text.size());
    // Closed in a statement of its own, so that a failed write does not skip the close and leak
    // the descriptor.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ReportFailureOnce(path, Format("in %s(): %s file close error", "logit", path.c_str()), text);
        return;
    }
    ReportedFailures().erase(path);
}

void WriteToDestination(int destination, const std::string& text, const char* caller)
{
    switch (destination) {
    case LogStdErr: WriteToStdErr(text); break;
    case LogErrorAndEngine:
        AppendToFile(LogFilePath(LogFile::Error), text, caller);
        AppendToFile(LogFilePath(LogFile::Engine), text, caller);
        break;
    case LogEngine: AppendToFile(LogFilePath(LogFile::Engine), text, caller); break;
    case LogAI: AppendToFile(LogFilePath(LogFile::AI), text, caller); break;
    case LogPath: AppendToFile(LogFilePath(LogFile::Path), text, caller); break;
    default: break;
    }
}

int LogMessage(int destination, bool showBox, int severity, int id, const char* sourceFile, int line,
               const char* function, const std::string& message)
{
    std::string text = BuildLine(severity, id, sourceFile, line, function, message);
    if (destination == LogAI) {
        // Folding comes after the line is built: lone newlines in the message become blanks, while
        // the closing one, with nothing after it, stays.
        FoldNewlines(text);
    }
    WriteToDestination(destination, text, OrEmpty(function));
    if (showBox) {
        CurrentMessageSink().Show(text, SeverityName(severity), BoxOk, BoxOwner::None);
    }
    // The length of the built line, whether or not it reached its destination.
    return static_cast<int>(text.size());
}

int LogFormatted(int destination, bool showBox, int severity, int id, const char* sourceFile, int line,
                 const char* function, const char* format, std::va_list args)
{
    const std::string message = FormatLimited(MaxLogLineLength, format, args);
    return LogMessage(destination, showBox, severity, id, sourceFile, line, function, message);
}

} // namespace

int logit(int destination, bool showBox, int severity, int id, const char* sourceFile, int line, const char* function,
          const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int written = LogFormatted(destination, showBox, severity, id, sourceFile, line, function, format, args);
    va_end(args);
    return written;
}

int logit_text(int destination, bool showBox, int severity, int id, const char* sourceFile, int line,
               const char* function, const std::string& text)
{
    // The text may hold what a file said: its control characters must not reach a terminal.
    return LogMessage(destination, showBox, severity, id, sourceFile, line, function, Printable(text));
}

void logit_fatal(int destination, bool showBox, int severity, int id, const char* sourceFile, int line,
                 const char* function, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    LogFormatted(destination, showBox, severity, id, sourceFile, line, function, format, args);
    va_end(args);
    std::exit(1);
}

void logtext(int destination, const char* sourceFile, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatLimited(MaxLogTextLength, format, args);
    va_end(args);
    WriteToDestination(destination, text, OrEmpty(sourceFile));
}

void FoldNewlines(char* text)
{
    if (text == nullptr) {
        return;
    }
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        // Looking at both neighbours leaves runs of newlines whole: "a\nb\n\nc\n" becomes "a
        // b\n\nc\n".
        const bool afterNewline = i > 0 && text[i - 1] == '\n';
        const char next = text[i + 1];
        if (text[i] == '\n' && !afterNewline && next != '\n' && next != '\0') {
            text[i] = ' ';
        }
    }
}

// Each change swaps one character for another, so the string keeps its length; a zero character
// inside it ends the folding there.
void FoldNewlines(std::string& text) { FoldNewlines(text.data()); }

void SetLogLevel(int level)
{
    static const char* const function = "SetLogLevel";
    // The entering line goes by the old level and the exiting line by the new one: a change from 0
    // to 1 logs only the exit, from 1 to 0 only the entry.
    if (_loglevel >= 1) {
        logit(LogEngine, false, SeverityTrace, 2011, __FILE__, __LINE__, function, "entering %s()", function);
    }
    const int oldLevel = _loglevel;
    _loglevel = level;
    logit(LogEngine, true, SeverityInfo, 1, __FILE__, __LINE__, function, "in %s(), old log level %d, new log level %d",
          function, oldLevel, level);
    if (level >= 1) {
        logit(LogEngine, false, SeverityTrace, 2012, __FILE__, __LINE__, function, "exiting %s()", function);
    }
}

void SetLogFileCap(std::uintmax_t bytes) { Cap() = bytes; }

std::uintmax_t LogFileCap() { return Cap(); }

std::string RotatedLogPath(const std::string& path) { return path + ".1"; }

const std::string& LogFilePath(LogFile file) { return LogPaths()[static_cast<std::size_t>(file)]; }

void SetLogFilePath(LogFile file, const std::string& path) { LogPaths()[static_cast<std::size_t>(file)] = path; }

const char* LogFileName(LogFile file)
{
    static const char* const names[] = {"error.log", "engine.log", "ai.log", "path.log"};
    return names[static_cast<std::size_t>(file)];
}

void InitModuleName()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A link that cannot be read gives an empty path, and with it empty names, instead of an
    // exception.
    SetModuleNameFromPath(error ? std::string() : program.string());
}

void SetModuleNameFromPath(const std::string& programPath)
{
    ProgramNames& names = Names();
    names.program = BaseName(programPath);
    const std::size_t dot = names.program.find_last_of('.');
    // Only the last extension goes: "game.x86.bin" gives "game.x86", and a name without a dot is
    // used whole.
    names.module = dot == std::string::npos ? names.program : names.program.substr(0, dot);
}

// The pointer leads into the stored name and holds only until the names are set again.
const char* ProgramName() { return Names().program.c_str(); }

const char* ModuleName() { return Names().module.c_str(); }
