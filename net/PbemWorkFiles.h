// The work files of play by e-mail and hot seat in the saves folder: "pbemail.xxx", the
// battle state of the received turn, and "pbemail.yyy", the action log of the running turn.
// A received turn reaches them only through Commit, once the player has chosen to go on.
#pragma once

#include "PbemTurnFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PbemWorkFiles {
public:
    explicit PbemWorkFiles(std::filesystem::path savesFolder) : _saves(std::move(savesFolder)) {}

    std::filesystem::path StatePath() const { return _saves / "pbemail.xxx"; }
    std::filesystem::path LogPath() const { return _saves / "pbemail.yyy"; }

    // Writes the turn's state and log beside the work files, then renames both into place; a
    // failed write or rename (the second undoes the first) leaves the work files as they were.
    // The state must be open.
    bool Commit(const PbemTurn& turn, std::string& error) const;
    // The lines of the running turn's action log, for the turn file.
    std::optional<std::vector<std::string>> LogLines(std::string& error) const;

private:
    std::filesystem::path _saves;
};
