// The next/previous-unit cursor of the Scenario layer: column by column, each from the top,
// it stops at the hexes of the side to move with a unit that can act in the phase.
#include "Scenario.h"

#include "RecordTraits.h"
#include "Sides.h"

#include <utility>
#include <vector>

// Walks a cursor hex over the map and stops it where the side to move has something to do.
// NextUnit and PreviousUnit repeat CursorForward or CursorBackward on the shared _cursor, whose
// value (-1, -1) stands for being off both ends: a search that runs out answers it, and the next
// search enters the map again from its own starting end. HexCanAct picks the check for the phase.
// The move and melee checks run the rule tests as trials, so they put back the state those tests
// may touch.
bool Scenario::CursorForward()
{
    if (_cursor == HexPos(-1, -1))
        _cursor = HexPos(0, 0);
    else if (_cursor.y + 1 < Height())
        ++_cursor.y;
    else if (_cursor.x + 1 < Width())
        _cursor = HexPos(_cursor.x + 1, 0);
    else
        _cursor = HexPos(-1, -1);
    return !(_cursor == HexPos(-1, -1));
}

bool Scenario::CursorBackward()
{
    if (_cursor == HexPos(-1, -1))
        _cursor = HexPos(Width() - 1, Height() - 1);
    else if (_cursor.y > 0)
        --_cursor.y;
    else if (_cursor.x > 0)
        _cursor = HexPos(_cursor.x - 1, Height() - 1);
    else
        _cursor = HexPos(-1, -1);
    return !(_cursor == HexPos(-1, -1));
}

HexPos Scenario::NextUnit(bool unmovedOnly)
{
    // The cursor steps before the first test, so a repeated call leaves the hex where the last one
    // stopped instead of finding it again.
    while (CursorForward())
        if (SideOfHex(_cursor.x, _cursor.y) == _side && HexCanAct(_cursor.x, _cursor.y, unmovedOnly))
            return _cursor;
    return _cursor;
}

HexPos Scenario::PreviousUnit(bool unmovedOnly)
{
    while (CursorBackward())
        if (SideOfHex(_cursor.x, _cursor.y) == _side && HexCanAct(_cursor.x, _cursor.y, unmovedOnly))
            return _cursor;
    return _cursor;
}

bool Scenario::HexCanAct(int x, int y, bool unmovedOnly)
{
    // With unmovedOnly false the movement phase falls through to HexCanFire, as does each phase
    // other than melee.
    if (_phase == MovementPhase && unmovedOnly)
        return HexCanMove(x, y);
    if (_phase == MeleePhase)
        return HexCanMelee(x, y);
    return HexCanFire(x, y);
}

bool Scenario::HexCanFire(int x, int y)
{
    const int enemy = OtherSide(_side);
    bool can = false;
    for (auto* node = _hexUnits[x][y].First(); node && !can; node = node->_next) {
        const UnitState& unit = node->_item;
        if (!unit.item || !CanUnitFire(unit))
            continue;
        int x0, x1, y0, y1;
        // The box only bounds the search: a weapon range of 5 asks for a reach of 6, and a hex in
        // it must still pass CanFireAt.
        ClampRange(x, y, MaxWeaponRange(unit.item->Weapon()) + 1, x0, x1, y0, y1);
        for (int tx = x0; tx <= x1 && !can; ++tx)
            for (int ty = y0; ty <= y1 && !can; ++ty)
                can = SideOfHex(tx, ty) == enemy && UnitsShown(tx, ty) && CanFireAt(unit, x, y, tx, ty, false);
    }
    return can;
}

bool Scenario::HexCanMove(int x, int y)
{
    // The trial checks leave the player's last refusal as it was.
    const XCString refusal = Move::_refusal;
    bool can = false;
    for (auto* node = _hexUnits[x][y].First(); node && !can; node = node->_next)
        can = node->_item.movementUsed == 0 && CanUnitMove(node->_item);
    Move::_refusal = refusal;
    return can;
}

bool Scenario::HexCanMelee(int x, int y)
{
    // Each trial melee is cleared again; the melee the player is preparing, with its
    // committed attackers, is put back as it was.
    const MeleeState melee = _melee;
    const char* const refusal = Melee::_refusal;
    std::vector<std::pair<UnitState*, bool>> committed;
    // Pointers to the records are kept until the end of the method, so nothing in the trials may
    // add or remove records.
    ForEachRecord([&](UnitState& record, int, int) {
        committed.emplace_back(&record, Record::HasFlags(record, UnitFlag::Committed));
    });
    bool can = false;
    for (Direction d = Direction::Up; d.IsHexside() && !can; d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n) || !CanBeginMelee(n.x, n.y, true))
            continue;
        for (auto* node = _hexUnits[x][y].First(); node && !can; node = node->_next)
            can = !Record::IsLeader(node->_item) && CanAddAttacker(x, y, node->_item);
        ClearMelee();
    }
    // This must follow the last ClearMelee, which would otherwise clear the melee just put back.
    _melee = melee;
    Melee::_refusal = refusal;
    // Only the Committed bit is rewritten; the other flags stay as they are.
    for (const auto& [record, mark] : committed)
        record->flags = mark ? record->flags | UnitFlag::Committed : record->flags & ~UnitFlag::Committed;
    return can;
}
