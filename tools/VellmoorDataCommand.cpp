// The data tool's command line: options, the table of subcommands and the usage text.
#include "VellmoorDataCommand.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "Map.h"
#include "Startup.h"
#include "ToolCommandLine.h"
#include "VellmoorData.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using Arguments = std::vector<std::string>;

// The options that change what a command does.
struct Options {
    // Reaches RewriteBattle as its allowDrop argument. RunDataTool refuses it with every command
    // but "rewrite", so the other operations can ignore their Options.
    bool drop = false;
};

using Operation = std::function<bool(const Arguments&, const Options&, std::string&)>;
// Why the operands do not suit the command, "" when they do.
using OperandCheck = std::function<std::string(const Arguments&)>;

// One row of the command table. FindOperation tests a row's operand counts and check before
// RunDataTool calls run, so run can index its operands up to minArguments without looking at their
// number.
struct Command {
    const char* name;
    // Shown in the usage text and again in the error for a wrong operand count, so it has to agree
    // with the two limits below.
    const char* arguments;
    const char* help;
    // Both limits are inclusive and leave out the command word itself: "rewrite" with 1 and 2
    // accepts FILE or FILE OUT.
    std::size_t minArguments;
    std::size_t maxArguments;
    Operation run;
    // Rows that leave this out get a check that accepts everything, as the two map commands do.
    OperandCheck check = [](const Arguments&) { return std::string(); };
};

// Reads the first operand without a size test, which holds because FindOperation has already
// matched the count against a minimum of 1.
std::string KnownKind(const Arguments& operands)
{
    if (DataFileKindOf(operands[0]) != DataFileKind::Unknown)
        return {};
    return "check: the kind of " + operands[0] + " is told by its extension: .map, .oob, .par, .ai, .scn or .btl";
}

// Only the input's extension is looked at; the optional OUT name may have any extension.
std::string BattleKind(const Arguments& operands)
{
    if (DataFileKindOf(operands[0]) == DataFileKind::Battle)
        return {};
    return "rewrite takes a scenario (.scn) or saved battle (.btl); " + operands[0] + " is neither";
}

const std::vector<Command>& Commands()
{
    // Built on the first call and constant from then on, so the pointers FindCommand hands out
    // stay valid for the rest of the run.
    static const std::vector<Command> commands = {
        {"map-encode", "IN OUT", "writes the map IN as a version-3 (scrambled) map OUT", 2, 2,
         [](const Arguments& a, const Options&, std::string& report) {
             return ConvertMap(a[0], a[1], Map::ScrambledVersion, report);
         }},
        {"map-decode", "IN OUT", "writes the map IN as a version-2 (plain) map OUT", 2, 2,
         [](const Arguments& a, const Options&, std::string& report) {
             return ConvertMap(a[0], a[1], Map::PlainVersion, report);
         }},
        {"check", "FILE",
         "checks a map (.map), order of battle (.oob), parameter data\n"
         "                      (.par), computer-opponent tuning (.ai), scenario (.scn) or\n"
         "                      saved battle (.btl), with every file it names; prints a\n"
         "                      summary or the first error, and every record that a load\n"
         "                      would drop",
         1, 1, [](const Arguments& a, const Options&, std::string& report) { return CheckDataFile(a[0], report); },
         KnownKind},
        {"rewrite", "FILE [OUT]",
         "reads a scenario or saved battle and writes it in the current\n"
         "                      version to OUT (default: FILE itself); in place, only with\n"
         "                      --drop when a load drops records",
         1, 2,
         [](const Arguments& a, const Options& options, std::string& report) {
             // With a single operand the input path is also the output path, which makes it a
             // rewrite in place.
             return RewriteBattle(a[0], a.size() > 1 ? a[1] : a[0], options.drop, report);
         },
         BattleKind},
    };
    return commands;
}

// The match is exact and regards case, so "Check" finds nothing and gives null, which the caller
// must test for.
const Command* FindCommand(const std::string& name)
{
    for (const Command& command : Commands())
        if (name == command.name)
            return &command;
    return nullptr;
}

// Hands back the exit code, so a caller can print the error and leave in one return statement.
int UsageError(std::ostream& err, const std::string& message)
{
    err << "vellmoor-data: " << message << "\n" << DataToolUsage();
    return DataToolUsageError;
}

// Takes the home folder as the game's: the folder whose "Maps", "OOBs" and "Data" hold
// the files that other files name.
bool SetHome(const std::string& folder, std::string& error)
{
    // Passing an error code makes the file system calls report failure through it instead of
    // throwing out of the tool.
    std::error_code code;
    if (!std::filesystem::is_directory(folder, code)) {
        error = "--home " + folder + ": no such folder";
        return false;
    }
    // Made absolute first and then tidied by text alone, so "maps/../game" below "/home" becomes
    // "/home/game". The result no longer depends on the current folder.
    _GameHomeDirectory = std::filesystem::absolute(folder, code).lexically_normal().string();
    return true;
}

// The command line: the options taken out, the command and its operands left in words.
struct CommandLine {
    // Stays the current folder when no --home is given, and goes through SetHome like a folder
    // that was named.
    std::string home = ".";
    bool help = false;
    bool version = false;
    Options options;
    Arguments words;
};

// The options and the words, in any order; "--" ends the options. The tool prints its own
// usage text, so the parser's help and error texts stay unused.
bool ParseCommandLine(const Arguments& arguments, CommandLine& line, std::string& error)
{
    CLI::App app("", "vellmoor-data");
    // Called without a name, this removes the parser's built-in help flag; otherwise the --help
    // added below would clash with it.
    app.set_help_flag();
    // Unknown options are collected rather than thrown as errors, so that the loop at the end can
    // name them in the tool's own words.
    app.allow_extras();
    app.add_flag("-h,--help", line.help);
    app.add_flag("--version", line.version);
    app.add_flag("--drop", line.options.drop);
    // When --home is repeated, the last one counts instead of the parser refusing the line.
    app.add_option("--home", line.home)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("words", line.words);
    // The parser takes the arguments last first.
    Arguments reversed(arguments.rbegin(), arguments.rend());
    // ArgumentMismatch derives from ParseError, so its handler has to come first or the general
    // one would take it.
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        error = "--home needs a folder";
        return false;
    } catch (const CLI::ParseError& refused) {
        error = refused.what();
        return false;
    }
    // The parser lists the "--" that ends the options among the arguments it did not take.
    for (const std::string& unknown : app.remaining()) {
        if (unknown != "--") {
            error = "unknown option " + unknown;
            return false;
        }
    }
    return true;
}

// The command that words name, with its operands checked.
bool FindOperation(const Arguments& words, const Command*& command, Arguments& operands, std::string& error)
{
    if (words.empty()) {
        error = "no command given";
        return false;
    }
    command = FindCommand(words[0]);
    if (!command) {
        error = "unknown command \"" + words[0] + "\"";
        return false;
    }
    operands.assign(words.begin() + 1, words.end());
    // The order of these tests matters: the count comes first because the checks read operands[0],
    // and empty names go before the check so that it is handed a real name. "rewrite a b c" has 3
    // operands against a maximum of 2 and yields "rewrite takes FILE [OUT]".
    if (operands.size() < command->minArguments || operands.size() > command->maxArguments)
        error = std::string(command->name) + " takes " + command->arguments;
    else if (std::find(operands.begin(), operands.end(), "") != operands.end())
        error = std::string(command->name) + ": an empty file name";
    else
        error = command->check(operands);
    // Success is judged by the text alone, so the caller must pass in an empty error.
    return error.empty();
}

} // namespace

std::string DataToolUsage()
{
    std::string text = "usage: vellmoor-data [--home DIR] COMMAND ARGUMENTS...\n\ncommands:\n";
    for (const Command& command : Commands()) {
        const std::string head = std::string(command.name) + " " + command.arguments;
        // Pads the head to 20 characters after an indent of 2, so help starts in column 22, where
        // the continuation lines inside the help texts are indented to as well. "check FILE" has
        // 10 characters and gets 10 spaces; a head of 20 or more still gets one.
        text += "  " + head + std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') + command.help + "\n";
    }
    text +=
        "\noptions:\n"
        "  --home DIR          the game's home folder, whose \"Maps\", \"OOBs\" and \"Data\" hold\n"
        "                      the files that other files name (default: the current folder)\n"
        "  --drop              lets rewrite replace a file whose load drops records\n"
        "  --help              shows this text\n"
        "  --version           shows the version\n"
        "\nexit codes: 0 done, 1 a file was refused or not written, 2 a wrong command line\n";
    return text;
}

int RunDataTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(arguments, line, error))
        return UsageError(err, error);
    // Answered before the command is looked at, so --help works with no command or a wrong one.
    // When both flags are given, help wins.
    if (line.help || line.version) {
        out << (line.help ? DataToolUsage() : std::string("vellmoor-data ") + ToolVersion() + "\n");
        return DataToolSuccess;
    }
    const Command* command = nullptr;
    Arguments operands;
    // The home folder is set only after the command and its operands pass, so a wrong command is
    // reported ahead of a wrong folder.
    if (!FindOperation(line.words, command, operands, error) || !SetHome(line.home, error))
        return UsageError(err, error);
    if (line.options.drop && std::string(command->name) != "rewrite")
        return UsageError(err, "--drop goes with rewrite only");

    _secondSideName = "Allies";
    // The engine's log lines are of no use here; the tool reports every error itself.
    for (LogFile file : {LogFile::Error, LogFile::Engine, LogFile::AI, LogFile::Path})
        SetLogFilePath(file, "/dev/null");
    std::string report;
    // The same string carries either outcome: the error goes to err with exit code 1, the summary
    // to out with 0.
    if (!command->run(operands, line.options, report)) {
        err << "vellmoor-data: " << report << "\n";
        return DataToolFileError;
    }
    out << report << "\n";
    return DataToolSuccess;
}
