// The multi-player control answers.
#include "MultiPlayerState.h"

#include <algorithm>

// Works out who may act from the running mode, the local side and the two player lists, which
// callers set directly as public fields. Control of the side to move comes first, then command of
// that side, then command of single formations, which is found by walking up the order of battle
// from the formation to an assigned organisation. Without a transport the command questions answer
// yes, leaving the mode alone to decide. A side other than 0 or 1 gives an empty answer instead of
// indexing the lists.
bool MultiPlayerState::IsLocalControl(int sideToMove) const
{
    if (replaying)
        return false;
    switch (mode) {
    case MultiPlayerMode::DirectPlayHost:
    case MultiPlayerMode::DirectPlayCaller:
    case MultiPlayerMode::HotSeat: return localSide == sideToMove;
    case MultiPlayerMode::PlayByEmail: return localSide == sideToMove && !turnCompleted;
    default: return true;
    }
}

bool MultiPlayerState::IsSideCommander(int side) const
{
    if (side != 0 && side != 1)
        return false;
    // The commander is the first entry of the side's list, so the order of the list carries
    // meaning.
    const auto& list = players[static_cast<std::size_t>(side)];
    return !list.empty() && list.front().id == localPlayerId;
}

bool MultiPlayerState::IsCommanderInControl(int sideToMove) const
{
    return IsLocalControl(sideToMove) && (!hasTransport || IsSideCommander(localSide));
}

bool MultiPlayerState::SetLocalSide(int side)
{
    const bool changed = side != localSide;
    // The side is stored even when false is returned; without a transport the lists stay as they
    // are.
    localSide = side;
    if (!changed || !hasTransport)
        return false;
    SwapPlayerLists();
    return true;
}

std::optional<int> MultiPlayerState::DepthBelow(int org, int item) const
{
    int depth = 0;
    // Bounded: a damaged tree with a cycle must not hang the game.
    for (int current = item; current >= 0 && depth < 1000; ++depth) {
        // The item itself counts as depth 0, so an organisation holds itself.
        if (current == org)
            return depth;
        if (!_parentOf)
            break;
        current = _parentOf(current);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> MultiPlayerState::PlayerOfItem(int item, int side) const
{
    if (side != 0 && side != 1)
        return std::nullopt;
    std::optional<std::uint32_t> player;
    int nearest = 0;
    for (const PlayerEntry& entry : players[static_cast<std::size_t>(side)])
        for (const int org : entry.organisations) {
            const std::optional<int> depth = DepthBelow(org, item);
            // The smallest depth wins: if item 12 lies under 10 and 10 under 3, the holder of 10
            // (depth 1) beats the holder of 3 (depth 2). On a tie the earlier entry stays.
            if (depth && (!player || *depth < nearest)) {
                player = entry.id;
                nearest = *depth;
            }
        }
    return player;
}

bool MultiPlayerState::MayCommandUnits(const std::vector<int>& formations, int side) const
{
    // An empty list passes here, unlike in MayCommandHex. A formation nobody holds compares
    // unequal to any id, even 0.
    return !hasTransport || std::all_of(formations.begin(), formations.end(),
                                        [&](int formation) { return PlayerOfItem(formation, side) == localPlayerId; });
}

bool MultiPlayerState::MayCommandHex(const std::vector<int>& formations, int side) const
{
    if (!hasTransport)
        return true;
    return std::any_of(formations.begin(), formations.end(),
                       [&](int formation) { return PlayerOfItem(formation, side) == localPlayerId; });
}

std::vector<std::uint32_t> MultiPlayerState::GameCommanders(int sideToMove) const
{
    std::vector<std::uint32_t> ids;
    if (sideToMove != 0 && sideToMove != 1)
        return ids;
    for (const PlayerEntry& entry : players[static_cast<std::size_t>(sideToMove)])
        ids.push_back(entry.id);
    return ids;
}

std::vector<std::uint32_t> MultiPlayerState::SideRecipients() const
{
    std::vector<std::uint32_t> ids;
    if (localSide != 0 && localSide != 1)
        return ids;
    for (const PlayerEntry& entry : players[static_cast<std::size_t>(localSide)])
        if (entry.id != localPlayerId)
            ids.push_back(entry.id);
    return ids;
}
