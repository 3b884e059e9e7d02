// Turn files as someone changed them on their way, for the tests that hand them to a program
// that knows the game: the file re-signed under a forged key of its writer with a changed state,
// downgraded to a plain file, and re-signed by its writer without the receiver's key record;
// each with the refusal the receiver's program gives.
#pragma once

#include "PbemSideKey.h"
#include "PbemTurnFile.h"
#include "Sides.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct ChangedTurnFile {
    std::string name;
    std::string file;
    std::string refusal;
};

// The file read, its state opened with the receiver's key, changed and written again with the
// signer's key.
inline std::string ChangedTurn(const std::string& file, const std::string& receiverKey,
                               const std::function<void(PbemTurn&)>& change, const std::string& signer)
{
    std::string error;
    auto turn = PbemTurnFile::Read(file, error);
    EXPECT_TRUE(turn && PbemTurnFile::OpenState(*turn, receiverKey, error)) << error;
    if (!turn)
        return {};
    change(*turn);
    const auto text = PbemTurnFile::Write(*turn, signer, error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

// The three changes of a sealed file that the writer sends to the receiver.
inline std::vector<ChangedTurnFile> ChangedTurnFiles(const std::string& file, const std::string& receiverKey,
                                                     const std::string& writerKey)
{
    std::string error;
    const auto turn = PbemTurnFile::Read(file, error);
    EXPECT_TRUE(turn) << error;
    const int receiver = turn ? turn->info.receivingSide : 0;
    const int writer = OtherSide(receiver);
    const std::string forged = PbemSideKey::MakeRecord("forger").value_or("");
    return {
        {"re-signed with a changed state",
         ChangedTurn(
             file, receiverKey,
             [&](PbemTurn& changed) {
                 changed.keyRecords[static_cast<std::size_t>(writer)] = forged;
                 changed.stateLines[1] = "A battle the receiver never played";
             },
             "forger"),
         std::string("The key of the ") + SideName(writer) +
             " side in the turn file is not the one this game has established"},
        {"downgraded to a plain file",
         ChangedTurn(
             file, receiverKey,
             [](PbemTurn& changed) {
                 changed.header = PbemHeader::Plain;
                 changed.keyRecords = {};
             },
             ""),
         "The turns of this game are sealed, but this turn file is not: a turn of the game is never sent plain"},
        {"the receiver's record dropped",
         ChangedTurn(
             file, receiverKey,
             [&](PbemTurn& changed) { changed.keyRecords[static_cast<std::size_t>(receiver)].clear(); }, writerKey),
         std::string("The turn file has lost the key of the ") + SideName(receiver) +
             " side, which this game has established"},
    };
}

inline const char* const OlderTurnRefusal =
    "This turn file is older than the last turn of this game read or written here";
