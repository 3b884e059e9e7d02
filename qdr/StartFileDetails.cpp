// The details of a scenario or saved battle for the file selection.
#include "StartFileDetails.h"

#include "Auxiliary.h"

#include <cctype>
#include <limits>

namespace {

// Reads one line without its '\r', so that files with "\r\n" endings compare and display like
// those with "\n". On failure the line is emptied, since a stream that had already failed would
// leave the previous line's text in it.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

// A count of 0 or less skips nothing. The check of the stream ends the loop soon after the end of
// the file, even when a damaged file gives a huge count.
void SkipLines(std::istream& in, long long count)
{
    for (long long i = 0; i < count && in; ++i) {
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

bool IsEncryptedHeader(const std::string& line)
{
    return line == "----- PEMX Header -----" || line == "----- PEMY Header -----";
}

// "Turn 3 of 20" gives "20"; a line without a blank is returned whole, and one that ends in a
// blank gives "".
std::string LastWord(const std::string& line)
{
    const std::size_t blank = line.find_last_of(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

// The scripts' lists after the forces: a count, then per script its count of lines and
// those lines.
void SkipScripts(std::istream& in)
{
    std::string line;
    // Passes over everything up to and including the first line that starts with '0'; empty lines
    // don't end the search.
    while (ReadLine(in, line) && (line.empty() || line.front() != '0')) {
    }
    long long scripts = 0;
    if (!(in >> scripts)) {
        return;
    }
    // The extraction stops right behind the number, so the rest of its line must be skipped before
    // whole lines are counted. The same holds for each script's own count below.
    SkipLines(in, 1);
    for (long long i = 0; i < scripts && in; ++i) {
        long long lines = 0;
        if (!(in >> lines)) {
            return;
        }
        SkipLines(in, 1);
        SkipLines(in, lines);
    }
}

std::string RemainingText(std::istream& in)
{
    std::string text;
    std::string line;
    bool first = true;
    // The lines are joined with single blanks; line breaks in the result come from
    // ExpandLineBreaks alone.
    while (ReadLine(in, line)) {
        if (!first) {
            text += ' ';
        }
        text += line;
        first = false;
    }
    return ExpandLineBreaks(text.c_str());
}

} // namespace

StartFileDetails ReadStartFileDetails(std::istream& in, const StartFileKind& kind)
{
    StartFileDetails details;
    std::string line;
    bool encrypted = false;
    // Only a saved turn file has the two extra lines in front: the first tells whether the state
    // is encrypted, the second is skipped.
    if (kind.turnFile && !kind.scenario) {
        ReadLine(in, line);
        encrypted = IsEncryptedHeader(line);
        SkipLines(in, 1);
    }
    SkipLines(in, 1);
    const bool hostBattle = kind.hostBattle && !kind.scenario;
    // The read stands first in the condition so that the title line is consumed for a host battle
    // too, though its text isn't kept.
    if (ReadLine(in, line) && !hostBattle) {
        details.title = encrypted ? EncryptedTitle : line;
    }
    if (!ReadLine(in, line) || hostBattle) {
        return details;
    }
    if (!encrypted) {
        details.turns = LastWord(line);
    }
    if (!kind.scenario) {
        return details;
    }
    SkipLines(in, 9);
    SkipScripts(in);
    // If a count in the scripts could not be read, the stream has failed, so this read fails as
    // well and designer and description stay empty.
    if (ReadLine(in, line)) {
        details.designer = line;
        details.description = RemainingText(in);
    }
    return details;
}
