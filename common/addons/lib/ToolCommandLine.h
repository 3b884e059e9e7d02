// The command-line convention that the game and every tool share: "--help" and "--version"
// are answered before anything else is touched (no window system, no "Logs" folder), errors
// go to the error output as "PROGRAM: message", and the exit codes are those below.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Exit codes of the game and its tools.
enum ToolExit : int {
    ToolSuccess = 0,          // done as asked
    ToolRefusedFile = 1,      // a file was refused or could not be written; the error names it
    ToolWrongCommandLine = 2, // the command line was wrong; the usage text follows the error
};

// A program's name as it prints it and its usage text, ending in a newline.
struct ToolDescription {
    std::string name;
    std::string usage;
};

// The version of the game and its tools.
const char* ToolVersion();

// When the arguments (the program name left out) ask for "--help" or "--version" before a
// lone "--", prints the usage text or "NAME VERSION" to out and answers ToolSuccess;
// otherwise prints nothing and answers nothing.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments, const ToolDescription& tool,
                                       std::ostream& out);
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ToolDescription& tool, std::ostream& out);

// Prints "NAME: message" and the usage text to err; answers ToolWrongCommandLine.
int WrongCommandLine(const ToolDescription& tool, std::string_view message, std::ostream& err);

// Prints "NAME: message" to err and takes back a "Logs" folder that the start-up made and
// nothing used (RemoveUnusedLogsFolder); answers ToolRefusedFile.
int RefusedFile(const ToolDescription& tool, std::string_view message, std::ostream& err);
