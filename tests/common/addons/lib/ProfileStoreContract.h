// What every profile store keeps to: integers and texts by section and key, defaults
// for what is missing or no integer, and removing one key or one section. Each test program that
// links a store instantiates the suite for it with a ProfileStoreFactory of its own.
#pragma once

#include "ProfileStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

// Makes a fresh, empty store of type Store: `std::unique_ptr<ProfileStore> Make()`.
// Specialised beside the instantiation of the suite for Store.
template <typename Store> struct ProfileStoreFactory;

template <typename Store> class ProfileStoreContract : public testing::Test {
protected:
    ProfileStoreFactory<Store> factory;
    std::unique_ptr<ProfileStore> store = factory.Make();
};

TYPED_TEST_SUITE_P(ProfileStoreContract);

TYPED_TEST_P(ProfileStoreContract, KeepsIntegersAndTextsBySectionAndKey)
{
    ProfileStore& store = *this->store;
    store.WriteInt("Options", "rules", INT_MIN);
    store.WriteInt("Options", "beep", 0);
    store.WriteString("Install", "music", "Music, old = 1");
    store.WriteString("Install", "sounds", "Médias ;#\\x");

    EXPECT_EQ(store.ReadInt("Options", "rules", 7), INT_MIN);
    EXPECT_EQ(store.ReadInt("Options", "beep", 7), 0);
    EXPECT_EQ(store.ReadString("Install", "music", "x"), "Music, old = 1");
    EXPECT_EQ(store.ReadString("Install", "sounds", "x"), "Médias ;#\\x");
    EXPECT_EQ(store.ReadInt("Options", "missing", 7), 7);
    EXPECT_EQ(store.ReadInt("Install", "beep", 7), 7) << "keys belong to their section";
    EXPECT_EQ(store.ReadString("Install", "videos", "Media"), "Media");
    EXPECT_EQ(store.ReadString("Options", "beep", ""), "0") << "an integer reads back as its text";
}

TYPED_TEST_P(ProfileStoreContract, TextThatIsNoIntegerReadsAsTheDefault)
{
    const char* const notIntegers[] = {"", "abc", "12abc", "1.5", "2147483648", "-2147483649"};
    ProfileStore& store = *this->store;
    for (const char* text : notIntegers) {
        store.WriteString("Options", "initial", text);
        EXPECT_EQ(store.ReadInt("Options", "initial", 1), 1) << '"' << text << '"';
    }
}

TYPED_TEST_P(ProfileStoreContract, RemoveSectionDropsOnlyThatSection)
{
    ProfileStore& store = *this->store;
    store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
    store.WriteInt("Options", "beep", 0);

    store.RemoveSection("DialogPreferences");
    store.RemoveSection("NoSuchSection");
    store.RemoveSection("");

    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(store.ReadInt("Options", "beep", 1), 0);
}

TYPED_TEST_P(ProfileStoreContract, RemoveKeyDropsOnlyThatKey)
{
    ProfileStore& store = *this->store;
    store.WriteInt("DialogPreferences", "FindDialog_POS_X", 40);
    store.WriteInt("DialogPreferences", "FindDialog_POS_Y", 30);
    store.WriteInt("Options", "FindDialog_POS_X", 5);

    store.RemoveKey("DialogPreferences", "FindDialog_POS_X");
    store.RemoveKey("DialogPreferences", "NoSuchKey");
    store.RemoveKey("DialogPreferences", "");
    store.RemoveKey("NoSuchSection", "FindDialog_POS_X");

    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_X", -1), -1);
    EXPECT_EQ(store.ReadInt("DialogPreferences", "FindDialog_POS_Y", -1), 30) << "an empty key removes nothing";
    EXPECT_EQ(store.ReadInt("Options", "FindDialog_POS_X", -1), 5);
}

REGISTER_TYPED_TEST_SUITE_P(ProfileStoreContract, KeepsIntegersAndTextsBySectionAndKey,
                            TextThatIsNoIntegerReadsAsTheDefault, RemoveSectionDropsOnlyThatSection,
                            RemoveKeyDropsOnlyThatKey);
