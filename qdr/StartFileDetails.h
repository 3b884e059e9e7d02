// What the file selection shows of a scenario or saved battle: its title, its last
// turn and, for a scenario, the designer and the closing description, read from the
// top and the end of the file as they stand.
#pragma once

#include <istream>
#include <string>

struct StartFileDetails {
    std::string title;
    std::string turns;
    std::string designer;
    // Every "\" of the file's text is a line break ("\r\n").
    std::string description;
};

// How the file is listed: a scenario or a saved battle, and for a saved battle the
// mode it is listed for.
struct StartFileKind {
    bool scenario = true;
    // Turn files of play by e-mail and hot seat start with their header lines.
    bool turnFile = false;
    // The encrypted battle files of a network host show neither title nor turns.
    bool hostBattle = false;
};

// The title shown for a turn file whose state is encrypted.
inline constexpr const char* EncryptedTitle = "*** Encrypted ***";

// Reads what the stream holds of the details; a short or damaged file gives what was
// read before it failed.
StartFileDetails ReadStartFileDetails(std::istream& in, const StartFileKind& kind);
