// The shared command-line convention: help, version, and the two kinds of refusal.
#include "ToolCommandLine.h"

#include "Startup.h"

const char* ToolVersion() { return VELLMOOR_VERSION; }

std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments, const ToolDescription& tool,
                                       std::ostream& out)
{
    // The first matching argument decides, and "--" ends the search, so a later "--help" is left
    // to the tool. An empty answer means that the tool should go on; otherwise it holds the exit
    // code.
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            out << tool.usage;
            return ToolSuccess;
        }
        if (argument == "--version") {
            out << tool.name << ' ' << ToolVersion() << '\n';
            return ToolSuccess;
        }
    }
    return std::nullopt;
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ToolDescription& tool, std::ostream& out)
{
    // Skips the program's name; with an argc of 0 the range is simply empty.
    return AnswerHelpOrVersion(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), tool, out);
}

int WrongCommandLine(const ToolDescription& tool, std::string_view message, std::ostream& err)
{
    err << tool.name << ": " << message << '\n' << tool.usage;
    return ToolWrongCommandLine;
}

int RefusedFile(const ToolDescription& tool, std::string_view message, std::ostream& err)
{
    err << tool.name << ": " << message << '\n';
    // Follows the message and removes the folder only if this run's start-up made it and it is
    // still empty.
    RemoveUnusedLogsFolder();
    return ToolRefusedFile;
}
