// The multi-player state of the main window without its windows: the running mode, the side
// played here, the players of each side, and the answers every other layer asks for before it
// lets the player act (local control, commander, who commands a unit or a hex).
#pragma once

#include "MultiPlayerMode.h"
#include "PlayerEntry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MultiPlayerState {
public:
    // The parent of an order-of-battle item, or a negative number for a root.
    using ParentOf = std::function<int(int item)>;

    explicit MultiPlayerState(ParentOf parentOf = {}) : _parentOf(std::move(parentOf)) {}

    MultiPlayerMode mode = MultiPlayerMode::Single;
    int localSide = 0;
    bool onHostSide = false;
    bool replaying = false;
    bool turnCompleted = false;
    bool hasTransport = false;
    std::uint32_t localPlayerId = 0;
    std::array<std::vector<PlayerEntry>, 2> players;

    bool IsLocalControl(int sideToMove) const;
    bool IsCommanderInControl(int sideToMove) const;
    bool IsSideCommander(int side) const;
    // Sets the local side; true when it changed while a transport exists, which swaps the
    // player lists here and must be told to the others ('q').
    bool SetLocalSide(int side);
    void SwapPlayerLists() { std::swap(players[0], players[1]); }

    // The player of the item's side whose assigned organisation holds the item, the deepest
    // such organisation deciding; nothing when no player holds it.
    std::optional<std::uint32_t> PlayerOfItem(int item, int side) const;
    // Every unit (given by its formation's item) is commanded by this computer's player; true
    // without a transport.
    bool MayCommandUnits(const std::vector<int>& formations, int side) const;
    // Some unit of the hex is; false for an empty hex, true without a transport.
    bool MayCommandHex(const std::vector<int>& formations, int side) const;
    // The players who may change the battle while the side moves: that side's players, each
    // commanding the formations assigned to it.
    std::vector<std::uint32_t> GameCommanders(int sideToMove) const;
    // The players a side-only chat line goes to: the local side's players but this one.
    std::vector<std::uint32_t> SideRecipients() const;

private:
    // How many steps down from org the item lies; nothing when org does not hold it.
    std::optional<int> DepthBelow(int org, int item) const;

    ParentOf _parentOf;
};
