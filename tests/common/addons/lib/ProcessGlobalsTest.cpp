// The guard around every test: what a test changes in the process is back afterwards.
#include "ProcessGlobals.h"

#include "MemoryProfileStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

// Notes the process-wide settings, changes them inside an inner scope under a ProcessGlobals
// guard, and compares them again once the scope has ended. The guard works by its lifetime: its
// constructor puts a fresh sink and profile in place, and its destructor brings the earlier state
// back. The changes therefore have to come after the guard is made and the final checks after its
// closing brace.
TEST(ProcessGlobals, PutsBackWhatATestChanged)
{
    const int loglevel = _loglevel;
    const int aiLoglevel = _ai_loglevel;
    const std::string enginePath = LogFilePath(LogFile::Engine);
    const std::string program = ProgramName();
    const std::string home = _GameHomeDirectory;
    const std::string secondSide = _secondSideName;
    // Sink and profile are compared by address: the same object must be installed again, not an
    // equal one.
    const MessageSink* sink = &CurrentMessageSink();
    const ProfileStore* profile = &ProfileStore::Application();
    const int mtwSeed = _randomMTW.Seed();
    const int scSeed = _randomSC.Seed();
    {
        const ProcessGlobals guard;
        EXPECT_NE(&CurrentMessageSink(), sink) << "a fresh sink while the guard lives";
        EXPECT_NE(&ProfileStore::Application(), profile) << "a fresh profile while the guard lives";
        // This goes to the guard's fresh profile, so the read after the scope still finds no such
        // key and gives its default, 1.
        ProfileStore::Application().WriteInt("Options", "beep", 0);
        _loglevel = 7;
        _ai_loglevel = 3;
        SetLogFilePath(LogFile::Engine, "/nowhere/engine.log");
        SetModuleNameFromPath("/usr/bin/other.exe");
        _GameHomeDirectory = "/elsewhere";
        _secondSideName = "Coalition";
        InstallMessageSink(std::make_shared<ScriptedMessageSink>());
        ProfileStore::InstallApplication(std::make_shared<MemoryProfileStore>());
        _randomMTW.SetSeed(5);
        // A draw alone moves the seed of a RandomSC, so the guard has to restore it even without a
        // SetSeed.
        _randomSC.Next();
        // A default TimePoint is the clock's epoch. Left installed, it would fail the last check,
        // which wants a time more than 438000 hours later.
        GameClock::SetSource([] { return GameClock::TimePoint(); });
    }
    EXPECT_EQ(_loglevel, loglevel);
    EXPECT_EQ(_ai_loglevel, aiLoglevel);
    EXPECT_EQ(LogFilePath(LogFile::Engine), enginePath);
    EXPECT_EQ(ProgramName(), program);
    EXPECT_EQ(_GameHomeDirectory, home);
    EXPECT_EQ(_secondSideName, secondSide);
    EXPECT_EQ(&CurrentMessageSink(), sink);
    EXPECT_EQ(&ProfileStore::Application(), profile);
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "beep", 1), 1);
    EXPECT_EQ(_randomMTW.Seed(), mtwSeed);
    EXPECT_EQ(_randomSC.Seed(), scSeed);
    EXPECT_GT(GameClock::Now(), GameClock::TimePoint(std::chrono::hours(24 * 365 * 50))) << "the system clock again";
}
