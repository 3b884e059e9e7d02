// Which incoming connections the transport takes while they prove the session password: a
// short limit for the first frame and one for the whole handshake, a few handshakes per
// address and a fair share of the slots when they run short, and for an address a wait that
// doubles with each wrong proof. Plain C++ over a clock the caller gives (milliseconds), so
// that the tests and the fuzz target drive it without a network.
#pragma once

#include "PeerWire.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PeerGate {
public:
    struct Limits {
        int pending = 16;             // connections in their handshake at once
        int pendingPerAddress = 4;    // of them from one address
        int firstFrameMs = 3000;      // a connection sends its first frame within this
        int handshakeMs = 5000;       // and proves the password within this
        int firstWaitMs = 1000;       // an address waits this long after its first wrong proof,
        int longestWaitMs = 60000;    // twice as long after each further one, up to this
        int forgetMs = 15 * 60000;    // an address without a wrong proof this long starts afresh
        std::size_t addresses = 4096; // addresses whose wrong proofs are remembered (oldest go)
    };
    using Handle = std::uint64_t;
    using Clock = std::int64_t;

    struct Admission {
        bool admitted = false;
        peerwire::RefusalReason reason = peerwire::RefusalReason::Busy; // when refused
        std::int64_t waitMs = 0;                                        // Waiting: what is left
        std::optional<Handle> evicted; // admitted in the place of this one, which the caller closes
        std::string why;               // the refusal or eviction, for the log
    };
    struct Expiry {
        Handle handle;
        std::string why;
    };

    explicit PeerGate(const Limits& limits) : _limits(limits) {}

    // A new connection from an address (a caller's name for where it comes from).
    Admission Open(Handle handle, const std::string& address, Clock now);
    // The connection's first whole frame arrived.
    void Heard(Handle handle);
    // The connection proved the password or is gone: it no longer holds a slot.
    void Close(Handle handle);
    // How long the address must still wait before a proof of it is checked (0: none).
    std::int64_t WaitLeft(const std::string& address, Clock now) const;
    // Counts a wrong proof of the address; answers the wait it has now.
    std::int64_t WrongProof(const std::string& address, Clock now);
    // The address proved the password: its wrong proofs are forgotten.
    void Proved(const std::string& address);
    // The connections whose time ran out, each once; the caller closes them.
    std::vector<Expiry> Expired(Clock now);
    // Those that Expired would answer now, left in their slots (to read what they sent first).
    std::vector<Handle> Overdue(Clock now) const;
    // This computer's own loop stood still: the time lost does not count against anyone.
    void Forgive(Clock now);

    int Pending() const { return static_cast<int>(_pending.size()); }
    int PendingFrom(const std::string& address) const;
    // The wait after the given number of wrong proofs.
    std::int64_t WaitAfter(int wrongProofs) const;

private:
    struct Slot {
        Handle handle;
        std::string address;
        Clock opened;
        bool heard;
    };
    struct Record {
        int wrongProofs = 0;
        Clock lastWrong = 0;
        Clock waitUntil = 0;
    };

    const Slot* Victim() const;
    const char* Overtime(const Slot& slot, Clock now) const;
    void Forget(Clock now);

    Limits _limits;
    std::vector<Slot> _pending;
    std::map<std::string, Record> _records;
};
