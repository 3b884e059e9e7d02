// The work files of play by e-mail and hot seat in the saves folder: "pbemail.xxx", the
// battle state of the received turn, "pbemail.yyy", the action log of the running turn, and
// by e-mail the record of the game, "pbemail.game". A received turn reaches them only through
// Commit, once the player has chosen to go on, and reaches all of them or none.
#pragma once

#include "PbemGameRecord.h"
#include "PbemTurnFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The steps of a commit, in their order, that a test can make fail (or end the program in).
enum class PbemCommitStep {
    Write,   // a work file's new text written beside it
    Keep,    // a second name given to a work file's earlier text
    Journal, // the note of what the commit changes, made before the first rename
    Rename,  // a work file's new text put in its place
    Decide,  // the note removed: from here on the turn is taken
    Restore, // a work file's earlier text put back, or a file new to the folder removed
};
// Answers true to make the step on the named work file fail.
using PbemCommitFault = std::function<bool(PbemCommitStep step, const std::string& file)>;

class PbemWorkFiles {
public:
    // The note of a commit in progress: while it stands, the work files it names are put
    // back as they were before the commit began.
    static constexpr const char* JournalName = "pbemail.commit";

    explicit PbemWorkFiles(std::filesystem::path savesFolder) : _saves(std::move(savesFolder)) {}

    std::filesystem::path StatePath() const { return _saves / "pbemail.xxx"; }
    std::filesystem::path LogPath() const { return _saves / "pbemail.yyy"; }
    std::filesystem::path RecordPath() const { return _saves / PbemGameRecord::FileName; }
    std::filesystem::path JournalPath() const { return _saves / JournalName; }

    // Takes the turn's state and log, and the game's record when one is given, into the work
    // files: either all of them take their new texts, or all stay as they were, whatever step
    // fails and wherever the program ends (Recover puts back what a commit left half done).
    // The state must be open.
    bool Commit(const PbemTurn& turn, const PbemGameRecord* game, std::string& error) const;
    // Puts back the work files of a commit that did not finish and removes what it left beside
    // them; false, and error says why, when they cannot be put back. Every use of the work
    // files begins with it.
    bool Recover(std::string& error) const;
    // The lines of the running turn's action log, for the turn file.
    std::optional<std::vector<std::string>> LogLines(std::string& error) const;

    // Makes fault decide every step from now on (an empty one lets every step run); answers
    // the one it replaces.
    static PbemCommitFault InstallFault(PbemCommitFault fault);

private:
    // A work file the commit changes: whether it had an earlier text, kept under a second name.
    struct Changed {
        std::string name;
        bool kept = false;
    };

    bool Stage(const std::filesystem::path& target, const std::string& text, std::vector<Changed>& changed) const;
    // What the journal says the commit changes; nothing when it does not read.
    std::optional<std::vector<Changed>> ReadJournal() const;
    bool RollBack(const std::vector<Changed>& changed, std::string& error) const;
    void RemoveLeftovers() const;

    std::filesystem::path _saves;
};
