// The texts of hex states, leader casualties and ammunition that travel in the
// multi-player messages: each is read whole or not at all, so that a damaged text changes
// nothing, and written in the current version's layout.
#include "Forces.h"

#include "Auxiliary.h"
#include "BattleFileFormat.h"
#include "GameMath.h"
#include "RecordTexts.h"

#include <string>

using namespace BattleFileFormat;

namespace {

// The stack, spotted levels, holder, state, losses, breastworks and bridge of one hex.
struct HexStateText {
    XCList<UnitState> units;
    std::array<int, 2> spotted{};
    // A holder is a nation slot; -1, the lowest value the reader accepts, stands for a hex held by
    // nobody.
    int holder = -1;
    int state = 0;
    std::array<int, Forces::MaxLossGrids> losses{};
    int breastworks = 0;
    Bridge bridge;
};

// Takes the fields in the order in which WriteHexState puts them out and tests their ranges at the
// end. On false the text may be half filled, so the caller must drop it.
bool ReadHexStateText(const Forces& forces, std::istream& in, HexStateText& text)
{
    int count = 0;
    ReadIntRef(in, count);
    // The count is tested before the loop, so a damaged number cannot drive it; 0 is valid and
    // describes an empty hex.
    if (in.fail() || !InRange(count, 0, RecordText::MaxHexRecords))
        return false;
    for (int n = 0; n < count; ++n) {
        UnitState unit;
        std::string why;
        if (!RecordText::ReadUnitLine(in, forces._oob, forces._version, unit, why))
            return false;
        // A record without an item has used up its line but does not enter the stack.
        if (unit.item)
            text.units.Append(unit);
    }
    ReadIntRef(in, text.spotted[0]);
    // Before SpottedSideVersion a text has one level, which then holds for both sides: a single 2
    // gives {2, 2}. Later texts overwrite the second entry with a number of their own.
    text.spotted[1] = text.spotted[0];
    if (forces._version >= SpottedSideVersion)
        ReadIntRef(in, text.spotted[1]);
    ReadIntRef(in, text.holder);
    ReadIntRef(in, text.state);
    for (int grid = 0; grid < forces.LossGridCount(); ++grid)
        ReadIntRef(in, text.losses[grid]);
    ReadIntRef(in, text.breastworks);
    // This default is also the upper end of the range tested below, so a text without bridge
    // fields passes that test.
    int bridgeBits = Direction::None;
    if (forces._version >= HexStateBridgeVersion) {
        ReadIntRef(in, bridgeBits);
        ReadIntRef(in, text.bridge.capacity);
    }
    text.bridge.hexsides = DirectionSet(bridgeBits);
    // A failed stream stays failed, so this single test covers the reads above, and the range
    // tests see only numbers that were really read.
    if (in.fail())
        return false;
    bool good = InRange(text.spotted[0], 0, LastSpottedLevel) && InRange(text.spotted[1], 0, LastSpottedLevel) &&
                InRange(text.holder, -1, NationSlotCount - 1) && InRange(text.state, 0, LargestHexState) &&
                InRange(text.breastworks, 0, AllHexsides) && InRange(bridgeBits, 0, Direction::None) &&
                text.bridge.capacity >= 0;
    for (int grid = 0; grid < forces.LossGridCount(); ++grid)
        good = good && InRange(text.losses[grid], 0, LargestHexLoss);
    return good;
}

} // namespace

// The text is read into a local first. A check, if one is given, compares the hex's present units
// with the new ones before anything is stored, and its refusal counts like a damaged text. With
// takeSpotted false the levels are still read and tested, but both sides keep their own.
bool Forces::ReadHexState(std::istream& in, HexPos hex, bool takeSpotted, const HexUnitsCheck& check)
{
    if (!IsOnMap(hex.x, hex.y))
        return false;
    HexStateText text;
    if (!ReadHexStateText(*this, in, text) || (check && !check(hex, _hexUnits.At(hex.x, hex.y), text.units)))
        return false;
    // A damaged text changes nothing; a good one replaces the whole state of the hex.
    _hexUnits.At(hex.x, hex.y) = text.units;
    if (takeSpotted)
        for (int side = 0; side < 2; ++side)
            _spotted[side].At(hex.x, hex.y) = text.spotted[side];
    _objectiveHexes.At(hex.x, hex.y).holder = text.holder;
    _hexState.At(hex.x, hex.y) = text.state;
    for (int grid = 0; grid < LossGridCount(); ++grid)
        _lossGrids[grid].At(hex.x, hex.y) = text.losses[grid];
    _breastworks.At(hex.x, hex.y) = DirectionSet(text.breastworks);
    // An older text says nothing about bridges, so the hex keeps its bridge instead of losing it
    // to the empty default.
    if (_version >= HexStateBridgeVersion)
        _bridges.At(hex.x, hex.y) = text.bridge;
    return true;
}

// Both spotted levels and the bridge go out whatever _version is, so the reading side needs a
// _version that expects them. A hex off the map writes nothing.
void Forces::WriteHexState(std::ostream& out, HexPos hex) const
{
    if (!IsOnMap(hex.x, hex.y))
        return;
    const XCList<UnitState>& units = _hexUnits.At(hex.x, hex.y);
    WriteInt(out, units.Count());
    for (const auto* node = units.First(); node; node = node->_next) {
        out << ' ';
        node->_item.Write(out, _oob);
    }
    out << ' ';
    RecordText::WriteInts(out, {_spotted[0].At(hex.x, hex.y), _spotted[1].At(hex.x, hex.y),
                                _objectiveHexes.At(hex.x, hex.y).holder, _hexState.At(hex.x, hex.y)});
    for (int grid = 0; grid < LossGridCount(); ++grid) {
        out << ' ';
        WriteInt(out, _lossGrids[grid].At(hex.x, hex.y));
    }
    const Bridge& bridge = _bridges.At(hex.x, hex.y);
    out << ' ';
    RecordText::WriteInts(out, {_breastworks.At(hex.x, hex.y).Bits(), bridge.hexsides.Bits(), bridge.capacity});
}

bool Forces::ReadLeaderCasualties(std::istream& in, const CasualtiesCheck& check)
{
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail() || !InRange(count, 0, RecordText::MaxLeaderCasualties))
        return false;
    XCList<LeaderCasualty> casualties;
    for (int n = 0; n < count; ++n) {
        LeaderCasualty casualty;
        std::string why;
        if (!RecordText::ReadLeaderCasualty(in, _oob, _version, casualty, why))
            return false;
        // A casualty may lie off the map only with the default position; other positions outside
        // it make the whole text invalid.
        if (!IsOnMap(casualty.hex.x, casualty.hex.y) && casualty.hex != HexPos())
            return false;
        casualties.Append(casualty);
    }
    // A damaged or refused text leaves the earlier list in place.
    if (check && !check(_leaderCasualties, casualties))
        return false;
    _leaderCasualties = casualties;
    return true;
}

void Forces::WriteLeaderCasualties(std::ostream& out) const
{
    WriteInt(out, _leaderCasualties.Count());
    for (const auto* node = _leaderCasualties.First(); node; node = node->_next) {
        out << '\n';
        node->_item.Write(out, _oob);
    }
}

bool Forces::ReadAmmoAndLosses(std::istream& in, const AmmoAndLossesCheck& check)
{
    // Filled completely before the members change, so that the check can compare old and new
    // values side by side.
    AmmoAndLosses read;
    for (int slot = 0; slot < _oob.SlotCount(); ++slot)
        ReadIntRef(in, read.ammunition[slot]);
    if (in.fail() || !ReadLossTotals(in, read.losses))
        return false;
    if (check && !check(AmmoAndLosses{_artilleryAmmo, _losses}, read))
        return false;
    // The whole array is replaced, so slots from SlotCount() on take what a new AmmoAndLosses
    // holds.
    _artilleryAmmo = read.ammunition;
    _losses = read.losses;
    return true;
}

void Forces::WriteAmmoAndLosses(std::ostream& out) const
{
    for (int slot = 0; slot < _oob.SlotCount(); ++slot) {
        WriteInt(out, _artilleryAmmo[slot]);
        out << ' ';
    }
    WriteLosses(out);
}
