// The command-line grammar and the launcher's command.
#include "CommandLine.h"

#include <sstream>

namespace {

void SkipBlanks(std::istream& in)
{
    while (in.peek() == ' ') {
        in.get();
    }
}

// One switch letter; false when reading its number failed (the parse ends
// there).
bool ApplySwitch(char letter, std::istream& in, StartOptions& options)
{
    switch (letter) {
    case 'c':
        options.startMode = 2;
        options.launched = true;
        break;
    case 'e':
        options.startMode = 3;
        options.launched = true;
        break;
    case 'h':
        options.startMode = 1;
        options.launched = true;
        break;
    case 't':
        options.startMode = 5;
        options.launched = true;
        break;
    case 'l': options.startMode = 6; break;
    case 'o':
        options.startIsBattle = true;
        options.launched = true;
        break;
    case 'f': options.launched = true; break;
    case 's': options.showStartedManual = true; break;
    case 'k': {
        options.campaign = true;
        options.launched = true;
        int side = 0;
        if (!(in >> side)) {
            return false;
        }
        options.campaignSide = side;
        break;
    }
    default: break; // u, U and every other character are accepted and change nothing
    }
    return true;
}

// Reads the switch group starting at the minus sign; false when the parse must
// end.
bool ReadSwitchGroup(std::istream& in, StartOptions& options)
{
    in.get();
    while (in && in.peek() != ' ' && in.peek() != std::char_traits<char>::eof()) {
        const char letter = static_cast<char>(in.get());
        if (!ApplySwitch(letter, in, options)) {
            return false;
        }
    }
    return true;
}

std::string RestOfLine(std::istream& in)
{
    constexpr std::size_t LongestName = 10239;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest.back() == '\r') {
        rest.pop_back();
    }
    if (rest.size() > LongestName) {
        rest.resize(LongestName);
    }
    return rest;
}

} // namespace

StartOptions ParseCommandLine(const std::string& commandLine)
{
    StartOptions options;
    std::istringstream in(commandLine);
    SkipBlanks(in);
    while (in.peek() == '-') {
        if (!ReadSwitchGroup(in, options)) {
            // A k without its side: the battle is a campaign's all the same, its side 0,
            // but nothing after the k is read, the file name neither.
            return options;
        }
        SkipBlanks(in);
    }
    if (options.campaign && options.campaignSide != 0 && options.campaignSide != 1) {
        options.campaign = false;
        options.campaignSide = 0;
    }
    options.scenario = RestOfLine(in);
    if (!options.scenario.empty()) {
        options.launched = true;
    }
    return options;
}

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

LaunchCommand RelaunchCommand(const StartOptions& options, const std::string& programFolder, int battleResult,
                              int pbemCampaignState)
{
    if (!options.launched) {
        return {};
    }
    LaunchCommand command{programFolder + "/" + LauncherName, {}};
    if (options.campaign && (battleResult != -1 || pbemCampaignState != 0)) {
        command.arguments = {"-k", std::to_string(battleResult), std::to_string(pbemCampaignState), options.scenario};
    }
    return command;
}
