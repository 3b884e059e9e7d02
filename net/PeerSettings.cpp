// The transport's settings in the profile.
#include "PeerSettings.h"

#include "ProfileStore.h"

namespace {
// Loads and saves the TCP port under this section and key of the profile.
const char* const Section = "Network";
const char* const PortKey = "TCP Port";
} // namespace

PeerSettings PeerSettings::Load(const ProfileStore& profile)
{
    PeerSettings settings;
    const int port = profile.ReadInt(Section, PortKey, DefaultPort);
    // A stored 0 or 70000 gives the default, though the field itself may hold 0.
    settings.port = port >= 1 && port <= 65535 ? port : DefaultPort;
    return settings;
}

void PeerSettings::SavePort(ProfileStore& profile, int port) { profile.WriteInt(Section, PortKey, port); }
