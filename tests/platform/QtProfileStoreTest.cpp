// The QSettings profile, always on files below the test's home folder.
#include "QtProfileStore.h"

#include "GameOptions.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>

namespace {

std::string IniPath()
{
    return TestHome() / "profile.ini";
}

} // namespace

TEST(QtProfileStoreTest, ValuesSurviveReopeningTheFile)
{
    {
        QtProfileStore store(IniPath());
        store.WriteInt("Options", "rules", INT_MIN + 1);
        store.WriteInt("Options", "beep", 0);
        store.WriteString("Install", "music", "Music, old = 1");
        store.WriteString("Install", "sounds", "Médias ;#\\x");
    }
    QtProfileStore reopened(IniPath());
    EXPECT_EQ(reopened.ReadInt("Options", "rules", 7), INT_MIN + 1);
    EXPECT_EQ(reopened.ReadInt("Options", "beep", 7), 0);
    EXPECT_EQ(reopened.ReadString("Install", "music", ""), "Music, old = 1");
    EXPECT_EQ(reopened.ReadString("Install", "sounds", ""), "Médias ;#\\x");
    EXPECT_EQ(reopened.ReadInt("Options", "missing", 7), 7);
    EXPECT_EQ(reopened.ReadString("Install", "videos", "Media"), "Media");

    const std::string contents = TempHome::ReadFile(IniPath());
    EXPECT_NE(contents.find("[Options]"), std::string::npos) << contents;
    EXPECT_NE(contents.find("beep=0"), std::string::npos) << contents;
}

TEST(QtProfileStoreTest, HandEditedValuesThatAreNoIntegersReadAsTheDefault)
{
    TestHome().WriteFile("profile.ini", "[Options]\ninitial=abc\ninfo=99999999999\nunits=1, 2\nbeep=0\n"
                                        "[Install]\nmusic=Old, New\n");
    QtProfileStore store(IniPath());
    EXPECT_EQ(store.ReadInt("Options", "initial", 1), 1);
    EXPECT_EQ(store.ReadInt("Options", "info", 0), 0);
    EXPECT_EQ(store.ReadInt("Options", "units", 0), 0);
    EXPECT_EQ(store.ReadInt("Options", "beep", 1), 0);
    EXPECT_EQ(store.ReadString("Install", "music", ""), "Old, New");
}

TEST(QtProfileStoreTest, RemoveSectionDropsOnlyThatSection)
{
    QtProfileStore store(IniPath());
    store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
    store.WriteInt("Options", "beep", 0);

    store.RemoveSection("DialogPreferences");
    store.RemoveSection("");

    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(store.ReadInt("Options", "beep", 1), 0);
}

TEST(QtProfileStoreTest, RemoveKeyDropsOnlyThatKey)
{
    {
        QtProfileStore store(IniPath());
        store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
        store.WriteInt("DialogPreferences", "FindDialog_POS_Y", 30);
        store.WriteInt("Options", "FindDialog_POS_X", 5);

        store.RemoveKey("DialogPreferences", "FindDialog_POS_X");
        store.RemoveKey("DialogPreferences", "");
    }
    QtProfileStore reopened(IniPath());
    EXPECT_EQ(reopened.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(reopened.ReadInt("DialogPreferences", "FindDialog_POS_Y", -1), 30) << "an empty key removes nothing";
    EXPECT_EQ(reopened.ReadInt("Options", "FindDialog_POS_X", -1), 5);
}

TEST(QtProfileStoreTest, UserProfileLivesUnderTheCompanyAndProgramNames)
{
    const std::filesystem::path configFolder = TestHome().Path() / "config";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(configFolder.string()));
    {
        QtProfileStore store;
        store.WriteInt("Options", "beep", 0);
    }
    const std::string contents = TempHome::ReadFile((configFolder / "Kelvane LLC" / "Vellmoor.conf").string());
    EXPECT_NE(contents.find("beep=0"), std::string::npos) << contents;
}

TEST(QtProfileStoreTest, OptionsRoundTripThroughTheSettingsFile)
{
    ProfileStore::InstallApplication(std::make_shared<QtProfileStore>(IniPath()));
    GameOptions::GameOptionsImpl<GameOptions::OptionCount> registry;
    GameOptions::AddAllOptions(registry);
    GameOptions::Rules.Set(static_cast<int>(0x80000001u));
    GameOptions::Initial.Set(ZoomNormal3D);
    GameOptions::Beep.Set(false);
    registry.SaveAll();
    ProfileStore::InstallApplication(nullptr);

    registry.ResetAll();
    ProfileStore::InstallApplication(std::make_shared<QtProfileStore>(IniPath()));
    registry.LoadAll();

    EXPECT_EQ(GameOptions::Rules.Get(), -2147483647);
    EXPECT_EQ(GameOptions::Initial.Get(), ZoomNormal3D);
    EXPECT_FALSE(GameOptions::Beep.Get());
    EXPECT_TRUE(GameOptions::Wheel.Get());
}
