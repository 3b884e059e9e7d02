// The in-memory profile, held to the contract of every store, and the process-wide
// application profile.
#include "MemoryProfileStore.h"
#include "ProfileStore.h"
#include "ProfileStoreContract.h"

#include <gtest/gtest.h>

#include <memory>

// Hands the in-memory store to the shared contract suite through a factory, then tests replacing
// the application profile. The factory specialisation has to stand before the suite is
// instantiated, which uses it.
template <> struct ProfileStoreFactory<MemoryProfileStore> {
    std::unique_ptr<ProfileStore> Make() { return std::make_unique<MemoryProfileStore>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, ProfileStoreContract, MemoryProfileStore);

TEST(ProfileStoreTest, ApplicationProfileIsReplaceable)
{
    ProfileStore::Application().WriteInt("Options", "beep", 0);
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "beep", 1), 0) << "the default profile keeps values";

    auto installed = std::make_shared<MemoryProfileStore>();
    // The returned pointer keeps the replaced profile alive, so the value written above can still
    // be read from it.
    const std::shared_ptr<ProfileStore> previous = ProfileStore::InstallApplication(installed);
    EXPECT_EQ(&ProfileStore::Application(), installed.get());
    EXPECT_EQ(previous->ReadInt("Options", "beep", 1), 0);

    ProfileStore::InstallApplication(nullptr);
    // The variable still owns its store, so the new one cannot reuse that address.
    EXPECT_NE(&ProfileStore::Application(), installed.get());
    EXPECT_EQ(ProfileStore::Application().ReadInt("Options", "beep", 1), 1) << "null installs a fresh empty profile";
}
