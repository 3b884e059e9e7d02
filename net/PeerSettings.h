// The transport's settings: the TCP port kept in the profile, and the timings and limits that
// protect a session (tests shorten them).
#pragma once

#include <cstddef>

class ProfileStore;

struct PeerSettings {
    static constexpr int DefaultPort = 47312;

    // Port that hosts listen on and joiners call when the host text names none; 0 lets the
    // system choose (tests).
    int port = DefaultPort;
    bool loopbackOnly = false;        // listen on 127.0.0.1 only (tests)
    int keepAliveMs = 1000;           // a silent connection sends a keep-alive this often
    int timeoutMs = 10000;            // a connection that stays silent this long is lost
    int firstFrameMs = 3000;          // an incoming connection sends its first frame within this
    int handshakeMs = 5000;           // a connection must prove the password and join within this
    int probeMs = 1000;               // how long FindHosts waits for more answers after the first
    int connectMs = 10000;            // how long FindHosts waits for a first answer and Connect for
                                      // the host and the other peers
    std::size_t frameCap = 64u << 20; // longest frame after the handshake
    std::size_t handshakeCap = 4096;  // longest frame before it
    int maxPendingConnections = 16;   // incoming connections still in their handshake
    int maxPendingPerAddress = 4;     // of them from one address
    int maxConnections = 32;          // connections past their handshake
    int firstWaitMs = 1000;           // an address waits this long after its first wrong proof,
    int longestWaitMs = 60000;        // twice as long after each further one, up to this

    // The port from the profile ("Network", "TCP Port"); out-of-range values give the default.
    static PeerSettings Load(const ProfileStore& profile);
    static void SavePort(ProfileStore& profile, int port);
};
