// The in-memory profile and the process-wide application profile.
#include "MemoryProfileStore.h"
#include "ProfileStore.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ProfileStoreTest, MemoryStoreKeepsIntegersAndTextsBySectionAndKey)
{
    MemoryProfileStore store;
    store.WriteInt("Options", "rules", INT_MIN);
    store.WriteInt("Options", "beep", 0);
    store.WriteString("Install", "music", "Music, old = 1");

    EXPECT_EQ(store.ReadInt("Options", "rules", 7), INT_MIN);
    EXPECT_EQ(store.ReadInt("Options", "beep", 7), 0);
    EXPECT_EQ(store.ReadString("Install", "music", "x"), "Music, old = 1");
    EXPECT_EQ(store.ReadInt("Options", "missing", 7), 7);
    EXPECT_EQ(store.ReadInt("Install", "beep", 7), 7) << "keys belong to their section";
    EXPECT_EQ(store.ReadString("Install", "videos", "Media"), "Media");
    EXPECT_EQ(store.ReadString("Options", "beep", ""), "0") << "an integer reads back as its text";
}

TEST(ProfileStoreTest, TextThatIsNoIntegerReadsAsTheDefault)
{
    const char* const notIntegers[] = {"", "abc", "12abc", "1.5", "2147483648", "-2147483649"};
    MemoryProfileStore store;
    for (const char* text : notIntegers) {
        store.WriteString("Options", "initial", text);
        EXPECT_EQ(store.ReadInt("Options", "initial", 1), 1) << '"' << text << '"';
    }
}

TEST(ProfileStoreTest, RemoveSectionDropsOnlyThatSection)
{
    MemoryProfileStore store;
    store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
    store.WriteInt("Options", "beep", 0);

    store.RemoveSection("DialogPreferences");
    store.RemoveSection("NoSuchSection");

    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(store.ReadInt("Options", "beep", 1), 0);
}

TEST(ProfileStoreTest, RemoveKeyDropsOnlyThatKey)
{
    MemoryProfileStore store;
    store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
    store.WriteInt("DialogPreferences", "FindDialog_POS_Y", 30);
    store.WriteInt("Options", "FindDialog_POS_X", 5);

    store.RemoveKey("DialogPreferences", "FindDialog_POS_X");
    store.RemoveKey("DialogPreferences", "NoSuchKey");
    store.RemoveKey("NoSuchSection", "FindDialog_POS_X");

    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_Y", -1), 30);
    EXPECT_EQ(store.ReadInt("Options", "FindDialog_POS_X", -1), 5);
}

TEST(ProfileStoreTest, ApplicationProfileIsReplaceable)
{
    ProfileStore::Application().WriteInt("Options", "beep", 0);
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "beep", 1), 0) << "the default profile keeps values";

    auto installed = std::make_shared<MemoryProfileStore>();
    const std::shared_ptr<ProfileStore> previous = ProfileStore::InstallApplication(installed);
    EXPECT_EQ(&ProfileStore::Application(), installed.get());
    EXPECT_EQ(previous->ReadInt("Options", "beep", 1), 0);

    ProfileStore::InstallApplication(nullptr);
    EXPECT_NE(&ProfileStore::Application(), installed.get());
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "beep", 1), 1) << "null installs a fresh empty profile";
}
