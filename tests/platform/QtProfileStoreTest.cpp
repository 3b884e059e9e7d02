// The QSettings profile, held to the contract of every store, always on files below a
// home folder of the test's own.
#include "QtProfileStore.h"

#include "../common/addons/lib/ProfileStoreContract.h"
#include "../include/util/OptionsStartState.h"
#include "GameOptions.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <climits>
#include <filesystem>
#include <memory>

// The shared contract tests obtain their stores through this specialization, which has to stand
// before the suite is instantiated for QtProfileStore. Its stores open the same file in the
// factory's home folder, so a later store can read what an earlier one left. The tests below add
// what is particular to the settings file: its text, hand-edited values, its default place and its
// use by the game options. They share one pattern, in which a store is written and closed and the
// file is then read directly or through a new store.
template <> struct ProfileStoreFactory<QtProfileStore> {
    TempHome home;
    std::unique_ptr<ProfileStore> Make() { return std::make_unique<QtProfileStore>(home / "profile.ini"); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ProfileStoreContract, QtProfileStore);

namespace {

class QtProfileStoreTest : public testing::Test {
protected:
    std::string IniPath() const { return home / "profile.ini"; }

    // GoogleTest builds a new fixture for each test, so no test sees another's profile.
    TempHome home;
};

} // namespace

TEST_F(QtProfileStoreTest, ValuesSurviveReopeningTheFile)
{
    {
        // The inner block destroys the store before the file is opened again; QSettings writes its
        // pending changes at the latest when it is destroyed.
        QtProfileStore store(IniPath());
        store.WriteInt("Options", "rules", INT_MIN + 1);
        store.WriteInt("Options", "beep", 0);
        // Commas, equals signs, semicolons and backslashes have a meaning in an INI file, so these
        // strings come back whole only if they are escaped.
        store.WriteString("Install", "music", "Music, old = 1");
        store.WriteString("Install", "sounds", "Médias ;#\\x");
    }
    QtProfileStore reopened(IniPath());
    EXPECT_EQ(reopened.ReadInt("Options", "rules", 7), INT_MIN + 1);
    // The default is 7, so a stored 0 cannot be confused with a missing key.
    EXPECT_EQ(reopened.ReadInt("Options", "beep", 7), 0);
    EXPECT_EQ(reopened.ReadString("Install", "music", ""), "Music, old = 1");
    EXPECT_EQ(reopened.ReadString("Install", "sounds", ""), "Médias ;#\\x");
    EXPECT_EQ(reopened.ReadInt("Options", "missing", 7), 7);
    EXPECT_EQ(reopened.ReadString("Install", "videos", "Media"), "Media");

    const std::string contents = TempHome::ReadFile(IniPath());
    EXPECT_NE(contents.find("[Options]"), std::string::npos) << contents;
    EXPECT_NE(contents.find("beep=0"), std::string::npos) << contents;
}

TEST_F(QtProfileStoreTest, HandEditedValuesThatAreNoIntegersReadAsTheDefault)
{
    // The three bad values are a word, a number beyond the range of int, and a list, since
    // QSettings splits an unquoted value at its commas.
    home.WriteFile("profile.ini",
                   "[Options]\ninitial=abc\ninfo=99999999999\nunits=1, 2\nbeep=0\n"
                   "[Install]\nmusic=Old, New\n");
    QtProfileStore store(IniPath());
    // The default is 1 here because a failed conversion that gave 0 would otherwise go unnoticed.
    EXPECT_EQ(store.ReadInt("Options", "initial", 1), 1);
    EXPECT_EQ(store.ReadInt("Options", "info", 0), 0);
    EXPECT_EQ(store.ReadInt("Options", "units", 0), 0);
    EXPECT_EQ(store.ReadInt("Options", "beep", 1), 0);
    // QSettings reads this unquoted value as a list of two, so the store has to join the parts
    // again.
    EXPECT_EQ(store.ReadString("Install", "music", ""), "Old, New");
}

TEST_F(QtProfileStoreTest, RemovedKeyStaysRemovedInTheFile)
{
    {
        QtProfileStore store(IniPath());
        store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
        store.WriteInt("DialogPreferences", "FindDialog_POS_Y", 30);
        store.RemoveKey("DialogPreferences", "FindDialog_POS_X");
    }
    QtProfileStore reopened(IniPath());
    EXPECT_EQ(reopened.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(reopened.ReadInt("DialogPreferences", "FindDialog_POS_Y", -1), 30);
}

TEST_F(QtProfileStoreTest, UserProfileLivesUnderTheCompanyAndProgramNames)
{
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const std::filesystem::path configFolder = home.Path() / "config";
    // The path applies only to QSettings objects made afterwards, so it is set before the store is
    // built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(configFolder.string()));
    {
        QtProfileStore store;
        store.WriteInt("Options", "beep", 0);
    }
    // The file is read before the folder is restored and checked after it, so a failed check
    // cannot leave the changed path behind.
    const std::string contents = TempHome::ReadFile((configFolder / "Kelvane LLC" / "Vellmoor.conf").string());
    // The user settings folder is process-wide: back to where it was.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder);
    EXPECT_NE(contents.find("beep=0"), std::string::npos) << contents;
}

TEST_F(QtProfileStoreTest, OptionsRoundTripThroughTheSettingsFile)
{
    ProfileStore::InstallApplication(std::make_shared<QtProfileStore>(IniPath()));
    GameOptions::GameOptionsImpl<GameOptions::OptionCount> registry;
    GameOptions::AddAllOptions(registry);
    // As a 32-bit int this is -2147483647, which tests that the top bit survives being written as
    // text.
    GameOptions::Rules.Set(static_cast<int>(0x80000001u));
    GameOptions::Initial.Set(ZoomNormal3D);
    GameOptions::Beep.Set(false);
    registry.SaveAll();
    ProfileStore::InstallApplication(nullptr);

    // The reset discards the values in memory, so what is checked below must have come from the
    // file through the second store.
    registry.ResetAll();
    ProfileStore::InstallApplication(std::make_shared<QtProfileStore>(IniPath()));
    registry.LoadAll();

    EXPECT_EQ(GameOptions::Rules.Get(), -2147483647);
    EXPECT_EQ(GameOptions::Initial.Get(), ZoomNormal3D);
    EXPECT_FALSE(GameOptions::Beep.Get());
    // This option was never set, so it has to come back with its default.
    EXPECT_TRUE(GameOptions::Wheel.Get());
}
