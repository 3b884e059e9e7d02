// The transport's port setting in the profile.
#include "MemoryProfileStore.h"
#include "PeerSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PeerSettings, ThePortComesFromTheProfileAndOutOfRangeGivesTheDefault)
{
    MemoryProfileStore profile;
    EXPECT_EQ(PeerSettings::Load(profile).port, PeerSettings::DefaultPort);
    for (const auto& [stored, expected] : {std::pair{5000, 5000},
                                           {0, PeerSettings::DefaultPort},
                                           {70000, PeerSettings::DefaultPort},
                                           {-3, PeerSettings::DefaultPort}}) {
        PeerSettings::SavePort(profile, stored);
        EXPECT_EQ(PeerSettings::Load(profile).port, expected) << stored;
    }
}

} // namespace
