// The slots of the handshakes and the waits after wrong proofs.
#include "PeerGate.h"

#include <algorithm>

using peerwire::RefusalReason;

namespace {

// Decides which connections may hold a handshake slot and how long an address waits after wrong
// proofs. Open checks the address's wait, then its share, then the total, and may give up one slot
// to fill another. Heard, Close and Expired keep the slots current, while WrongProof and Proved
// keep the records that WaitLeft reads. No socket or clock is touched here: callers pass the time
// in and close the connections whose handles come back.
PeerGate::Admission Refusal(RefusalReason reason, const char* why, std::int64_t waitMs = 0)
{
    PeerGate::Admission refused;
    refused.reason = reason;
    refused.why = why;
    refused.waitMs = waitMs;
    return refused;
}

} // namespace

PeerGate::Admission PeerGate::Open(Handle handle, const std::string& address, Clock now)
{
    // The wait comes first, so that an address still waiting can neither take a slot nor push
    // another connection out of one.
    if (const std::int64_t wait = WaitLeft(address, now); wait > 0)
        return Refusal(RefusalReason::Waiting, "waiting after wrong passwords", wait);
    const int fromAddress = PendingFrom(address);
    if (fromAddress >= _limits.pendingPerAddress)
        return Refusal(RefusalReason::Busy, "too many handshakes from one address");
    Admission admitted;
    if (Pending() >= _limits.pending) {
        // The slots are shared out by address: a newcomer takes one from the busiest address.
        const Slot* victim = Victim();
        // The busiest address must hold strictly more slots than the newcomer's. With 16 slots
        // held four each by four addresses, a fifth address (0) takes one; with 16 addresses
        // holding one each, a second connection from one of them is refused, as 1 <= 1.
        if (victim == nullptr || PendingFrom(victim->address) <= fromAddress)
            return Refusal(RefusalReason::Busy, "too many connections still in their handshake");
        // The victim points into _pending, so its handle is copied out before Close erases the
        // slot.
        admitted.evicted = victim->handle;
        admitted.why = "made room for a connection from another address";
        Close(victim->handle);
    }
    _pending.push_back({handle, address, now, false});
    admitted.admitted = true;
    return admitted;
}

const PeerGate::Slot* PeerGate::Victim() const
{
    // Stays null only when there are no slots; otherwise it is valid until _pending next changes.
    const Slot* victim = nullptr;
    int victimCount = 0;
    for (const Slot& slot : _pending) {
        const int count = PendingFrom(slot.address);
        // The silent go before those that spoke, the oldest before the younger.
        const bool better = victim == nullptr || count > victimCount ||
                            (count == victimCount && (victim->heard > slot.heard ||
                                                      (victim->heard == slot.heard && slot.opened < victim->opened)));
        if (better) {
            victim = &slot;
            victimCount = count;
        }
    }
    return victim;
}

void PeerGate::Heard(Handle handle)
{
    for (Slot& slot : _pending)
        if (slot.handle == handle)
            slot.heard = true;
}

void PeerGate::Close(Handle handle)
{
    // An unknown handle removes nothing, so closing one that was already evicted or expired does
    // no harm.
    std::erase_if(_pending, [handle](const Slot& slot) { return slot.handle == handle; });
}

int PeerGate::PendingFrom(const std::string& address) const
{
    return static_cast<int>(
        std::count_if(_pending.begin(), _pending.end(), [&](const Slot& slot) { return slot.address == address; }));
}

std::int64_t PeerGate::WaitAfter(int wrongProofs) const
{
    if (wrongProofs <= 0)
        return 0;
    std::int64_t wait = _limits.firstWaitMs;
    // Doubling stops at the cap, so a large count cannot overflow. With the defaults one wrong
    // proof gives 1000 ms, two give 2000, and seven reach 64000, which is cut to 60000.
    for (int i = 1; i < wrongProofs && wait < _limits.longestWaitMs; ++i)
        wait *= 2;
    return std::min<std::int64_t>(wait, _limits.longestWaitMs);
}

std::int64_t PeerGate::WaitLeft(const std::string& address, Clock now) const
{
    const auto found = _records.find(address);
    if (found == _records.end() || now - found->second.lastWrong > _limits.forgetMs)
        return 0;
    return std::max<std::int64_t>(0, found->second.waitUntil - now);
}

std::int64_t PeerGate::WrongProof(const std::string& address, Clock now)
{
    // Only an address without a record needs room; this must run before the lookup below, which
    // inserts one.
    if (_records.find(address) == _records.end() && _records.size() >= _limits.addresses)
        Forget(now);
    Record& record = _records[address];
    if (now - record.lastWrong > _limits.forgetMs)
        record.wrongProofs = 0;
    ++record.wrongProofs;
    record.lastWrong = now;
    const std::int64_t wait = WaitAfter(record.wrongProofs);
    record.waitUntil = now + wait;
    return wait;
}

void PeerGate::Forget(Clock now)
{
    std::erase_if(_records, [&](const auto& entry) { return now - entry.second.lastWrong > _limits.forgetMs; });
    // The check for an empty map ends the loop even with a limit of 0 addresses.
    while (!_records.empty() && _records.size() >= _limits.addresses) {
        const auto oldest = std::min_element(_records.begin(), _records.end(), [](const auto& a, const auto& b) {
            return a.second.lastWrong < b.second.lastWrong;
        });
        _records.erase(oldest);
    }
}

void PeerGate::Proved(const std::string& address) { _records.erase(address); }

const char* PeerGate::Overtime(const Slot& slot, Clock now) const
{
    // Both limits count from the opening, so a first frame does not restart the clock. With the
    // defaults a silent connection runs out after 3000 ms, one that spoke after 5000.
    const Clock age = now - slot.opened;
    if (!slot.heard && age > _limits.firstFrameMs)
        return "no first frame in time";
    return age > _limits.handshakeMs ? "handshake timed out" : nullptr;
}

std::vector<PeerGate::Handle> PeerGate::Overdue(Clock now) const
{
    std::vector<Handle> overdue;
    for (const Slot& slot : _pending)
        if (Overtime(slot, now) != nullptr)
            overdue.push_back(slot.handle);
    return overdue;
}

std::vector<PeerGate::Expiry> PeerGate::Expired(Clock now)
{
    std::vector<Expiry> expired;
    for (const Slot& slot : _pending)
        if (const char* why = Overtime(slot, now))
            expired.push_back({slot.handle, why});
    // The slots are closed in a second pass because Close erases from the vector that the first
    // one walks.
    for (const Expiry& expiry : expired)
        Close(expiry.handle);
    return expired;
}

void PeerGate::Forgive(Clock now)
{
    for (Slot& slot : _pending)
        slot.opened = now;
}
