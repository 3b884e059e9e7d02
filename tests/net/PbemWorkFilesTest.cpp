// The commit of a received turn into the work files, failed and ended at each of its steps:
// the state, the log and the game's record either all take the turn or all stay byte for byte
// as they were, and nothing of the commit is left beside them once they are used again.
#include "PbemWorkFiles.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Step = PbemCommitStep;

// The program ending in the middle of a commit: nothing of the commit runs after it.
struct ProgramEnded {};

// A home's saves folder as the commit finds it: the work files of the turn before, or none.
struct Home {
    const char* name;
    bool earlierFiles;
    bool record; // by e-mail the game's record moves with the work files; at one screen none is kept
};
const Home Homes[] = {
    {"earlier turn, with the game's record", true, true},
    {"first turn, with the game's record", false, true},
    {"earlier turn, at one screen", true, false},
};

class PbemWorkFilesTest : public ::testing::Test {
protected:
    void TearDown() override { PbemWorkFiles::InstallFault({}); }

    void Prepare(const Home& home)
    {
        fs::remove_all(_home.Path() / "Saves");
        fs::create_directories(_home.Path() / "Saves");
        if (home.earlierFiles) {
            _home.WriteFile("Saves/pbemail.xxx", "14\nThe battle of the turn before\n");
            _home.WriteFile("Saves/pbemail.yyy", "s 14 The battle of the turn before|\nx 3 4 1|\n");
            _home.WriteFile("Saves/pbemail.game", "Vellmoor play-by-e-mail game\nsealed 1\n");
        }
        _record = home.record ? &_game : nullptr;
    }

    // The work files' texts, "-" for a file that is not there, and every other file name.
    std::vector<std::string> Folder() const
    {
        std::vector<std::string> seen;
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(_home.Path() / "Saves"))
            names.insert(entry.path().filename().string());
        for (const char* name : {"pbemail.xxx", "pbemail.yyy", "pbemail.game"}) {
            seen.push_back(names.erase(name) ? TempHome::ReadFile((_home.Path() / "Saves" / name).string()) : "-");
        }
        seen.insert(seen.end(), names.begin(), names.end());
        return seen;
    }

    std::vector<std::string> AfterTheTurn(const std::vector<std::string>& before) const
    {
        return {PbemTurnFile::JoinLines(_turn.stateLines), PbemTurnFile::JoinLines(_turn.logLines),
                _record ? _game.Text() : before[2]};
    }

    bool Commit(std::string& error) const
    {
        return PbemWorkFiles(_home.Path() / "Saves").Commit(_turn, _record, error);
    }

    // A fresh program's first use of the work files.
    void RecoverAfresh() const
    {
        std::string error;
        EXPECT_TRUE(PbemWorkFiles(_home.Path() / "Saves").Recover(error)) << error;
    }

    // The steps of a commit that runs through, each with the file it changes.
    std::vector<std::pair<Step, std::string>> Steps()
    {
        std::vector<std::pair<Step, std::string>> steps;
        PbemWorkFiles::InstallFault([&](Step step, const std::string& file) {
            steps.emplace_back(step, file);
            return false;
        });
        std::string error;
        EXPECT_TRUE(Commit(error)) << error;
        PbemWorkFiles::InstallFault({});
        return steps;
    }

    // Runs check in each home prepared afresh for each step of its commit, by the step's place.
    void ForEachStep(const std::function<void(const Home&, std::size_t)>& check)
    {
        for (const Home& home : Homes) {
            Prepare(home);
            const auto steps = Steps();
            for (std::size_t step = 0; step < steps.size(); ++step) {
                SCOPED_TRACE(std::string(home.name) + ", step " + std::to_string(step) + " on " + steps[step].second);
                Prepare(home);
                check(home, step);
            }
        }
    }

    std::string ErrorText() const
    {
        return "Error writing the work files in " + (_home.Path() / "Saves").string() + "; the earlier ones are kept";
    }

    TempHome _home;
    PbemTurn _turn = [] {
        PbemTurn turn;
        turn.stateLines = {"14", "The battle of this turn", "1813 6 12 8 0 1 0 3 12"};
        turn.logLines = {"s 14 The battle of this turn|", "x 5 6 2|"};
        return turn;
    }();
    PbemGameRecord _game = [] {
        PbemGameRecord game;
        game.NoteRead(PbemTurn{});
        game.SetFirstSide(0);
        return game;
    }();
    const PbemGameRecord* _record = nullptr;
};

TEST_F(PbemWorkFilesTest, ACommitWritesAllNewTextsBeforeItsOneDecidingStep)
{
    Prepare(Homes[0]);
    const std::vector<std::pair<Step, std::string>> expected = {
        {Step::Write, "pbemail.xxx"},      {Step::Keep, "pbemail.xxx"},      {Step::Write, "pbemail.yyy"},
        {Step::Keep, "pbemail.yyy"},       {Step::Write, "pbemail.game"},    {Step::Keep, "pbemail.game"},
        {Step::Journal, "pbemail.commit"}, {Step::Rename, "pbemail.xxx"},    {Step::Rename, "pbemail.yyy"},
        {Step::Rename, "pbemail.game"},    {Step::Decide, "pbemail.commit"},
    };
    const std::vector<std::string> before = Folder();
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Folder(), AfterTheTurn(before));
}

TEST_F(PbemWorkFilesTest, AStepThatFailsLeavesEveryWorkFileAsItWas)
{
    ForEachStep([&](const Home& home, std::size_t failing) {
        const std::vector<std::string> before = Folder();
        std::size_t step = 0;
        PbemWorkFiles::InstallFault([&](Step, const std::string&) { return step++ == failing; });
        std::string error;
        EXPECT_FALSE(Commit(error));
        EXPECT_EQ(error, ErrorText());
        EXPECT_EQ(Folder(), before);
        PbemWorkFiles::InstallFault({});
        ASSERT_TRUE(Commit(error)) << error;
        EXPECT_EQ(Folder(), AfterTheTurn(before)) << home.name << ": the next commit takes the turn";
    });
}

TEST_F(PbemWorkFilesTest, AProgramEndedAtAnyStepLeavesTheWorkFilesAsTheyWereToTheNextOne)
{
    ForEachStep([&](const Home&, std::size_t ending) {
        const std::vector<std::string> before = Folder();
        std::size_t step = 0;
        PbemWorkFiles::InstallFault([&](Step, const std::string&) {
            if (step++ == ending)
                throw ProgramEnded();
            return false;
        });
        std::string error;
        EXPECT_THROW(Commit(error), ProgramEnded);
        PbemWorkFiles::InstallFault({});
        RecoverAfresh();
        EXPECT_EQ(Folder(), before);
    });
}

// A rename fails, and the program ends while the commit puts the work files back: the next
// program finishes putting them back.
TEST_F(PbemWorkFilesTest, AProgramEndedWhileACommitIsUndoneLeavesTheWorkFilesAsTheyWere)
{
    for (const Home& home : Homes) {
        Prepare(home);
        for (const char* renamed : {"pbemail.xxx", "pbemail.yyy", "pbemail.game"}) {
            for (std::size_t ending = 0; ending < 3; ++ending) {
                SCOPED_TRACE(std::string(home.name) + ", rename of " + renamed + " failed, ended at restore " +
                             std::to_string(ending));
                Prepare(home);
                const std::vector<std::string> before = Folder();
                std::size_t restores = 0;
                PbemWorkFiles::InstallFault([&](Step step, const std::string& file) {
                    if (step == Step::Restore && restores++ == ending)
                        throw ProgramEnded();
                    return step == Step::Rename && file == renamed;
                });
                std::string error;
                if (!home.record && std::string(renamed) == "pbemail.game") {
                    EXPECT_TRUE(Commit(error)) << "at one screen no record is renamed";
                    continue;
                }
                try {
                    EXPECT_FALSE(Commit(error));
                } catch (const ProgramEnded&) {
                }
                PbemWorkFiles::InstallFault({});
                RecoverAfresh();
                EXPECT_EQ(Folder(), before);
            }
        }
    }
}

// Ended once the turn was taken, before the earlier texts' second names were removed.
TEST_F(PbemWorkFilesTest, AProgramEndedAfterTheDecidingStepLeavesTheTurnInTheWorkFiles)
{
    Prepare(Homes[0]);
    const std::vector<std::string> before = Folder();
    std::string error;
    ASSERT_TRUE(Commit(error)) << error;
    for (const char* left : {"Saves/pbemail.xxx.old", "Saves/pbemail.yyy.old", "Saves/pbemail.game.new"})
        _home.WriteFile(left, "left by the commit");
    RecoverAfresh();
    EXPECT_EQ(Folder(), AfterTheTurn(before));
}

TEST_F(PbemWorkFilesTest, AJournalThatDoesNotReadKeepsTheWorkFilesAndSaysSo)
{
    Prepare(Homes[0]);
    const std::vector<std::string> before = Folder();
    _home.WriteFile("Saves/pbemail.commit", "kept ../../elsewhere\n");
    const PbemWorkFiles work(_home.Path() / "Saves");
    std::string error;
    EXPECT_FALSE(work.Recover(error));
    EXPECT_EQ(error, "Error putting back the work files in " + (_home.Path() / "Saves").string() +
                         " as they were before a turn that was not taken: " + work.JournalPath().string() +
                         " cannot be read");
    EXPECT_FALSE(Commit(error));
    std::vector<std::string> withJournal = before;
    withJournal.push_back("pbemail.commit");
    EXPECT_EQ(Folder(), withJournal);
}

} // namespace
