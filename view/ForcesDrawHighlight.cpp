// The highlight modes: which units are drawn in the first or second highlight colour, and
// the requests that choose a mode and its parameters.
#include "ForcesDraw.h"

#include "CompoundItem.h"
#include "Control.h"
#include "HexGeometry.h"
#include "RecordTraits.h"
#include "Sides.h"

namespace {

// Accepts null on either side, so the callers can pass a missing formation or an unset highlight
// item directly.
bool Contains(const Item* organisation, const Item* item)
{
    return organisation && item && organisation->Contains(item);
}

} // namespace

const Item* ForcesDraw::DeepestContaining(const XCList<Item*>& list, const Item* formation)
{
    const Item* answer = nullptr;
    for (const auto* node = list.First(); node; node = node->_next) {
        const Item* entry = node->_item;
        // An entry replaces the answer only when it lies inside it, so the order of the list does
        // not matter. With a corps and its division listed, the division wins whether it comes
        // first or last.
        if (Contains(entry, formation) && (!answer || answer->Contains(entry))) {
            answer = entry;
        }
    }
    return answer;
}

// The result is added to the counter cell, so it must stay within 0 to 2. Several modes answer 0
// under fog to keep the state of such a unit hidden.
int ForcesDraw::HighlightTest(const UnitState& unit, int x, int y)
{
    if (!unit.item) {
        return 0;
    }
    const bool fog = HasFogForUnit(unit);
    const int side = _engine.Side();
    const bool melee = _engine.CurrentPhase() == MeleePhase;
    const int kind = unit.item->Kind();
    const bool leader = kind == KindLeader;
    switch (_highlightMode) {
    // Looks at the hex only, so all units of a stack get the same answer.
    case 0: return _engine.SideOfHex(x, y) == side && _engine.SpottedLevel(x, y) == 1 ? 1 : 0;
    case 1:
        // The phase chooses the flag: melee in the melee phase, fire in the others. The second
        // colour exists only outside the melee phase and never under fog.
        if (Record::HasFlags(unit, melee ? UnitFlag::Meleed : UnitFlag::Fired))
            return 1;
        return !melee && Record::HasFlags(unit, UnitFlag::Uncrewed | UnitFlag::OutOfAmmunition) && !fog ? 2 : 0;
    case 2:
        // Movement used is marked even under fog; the fixed state is not.
        if (unit.movementUsed != 0)
            return 1;
        return Record::HasFlags(unit, UnitFlag::Fixed) && !fog ? 2 : 0;
    case 3:
        if (Record::HasFlags(unit, UnitFlag::Routed))
            return 1;
        return Record::HasFlags(unit, UnitFlag::Disordered) && !leader ? 2 : 0;
    case 4:
        if (!Record::HasFlags(unit, UnitFlag::Disordered))
            return 0;
        // A disordered unit is marked even under fog, a disordered leader only without it.
        return !leader ? 1 : fog ? 0 : 2;
    case 5: return kind == KindSupply ? 1 : 0;
    case 6:
        return !_engine.IsFullStrength(unit, x, y) &&
                       !Record::HasFlags(unit, UnitFlag::Skirmishers | UnitFlag::Squadron) && !fog
                   ? 1
                   : 0;
    case 7: return Record::HasFlags(unit, UnitFlag::Fixed) && !fog ? 1 : 0;
    case 8: return Record::HasFlags(unit, UnitFlag::Isolated) ? 1 : 0;
    case 9: return _engine.MixedOrganization(x, y, unit) && !fog ? 1 : 0;
    case HighlightOrganisationMode: {
        if (!_highlightItem)
            return 0;
        // The second item is tested first, so it keeps the second colour even when it also belongs
        // to the first.
        if (_highlightItem2 && _highlightItem2 == unit.item)
            return 2;
        const Item* formation = unit.Formation();
        if (Contains(_highlightItem, formation))
            return 1;
        // Marks the chain of command above the organisation: commanders whose own formation
        // contains it.
        return leader && Contains(formation, _highlightItem) && unit.item->IsCommander() ? 2 : 0;
    }
    case 11:
        if (fog)
            return 0;
        if (Record::HasFlags(unit, UnitFlag::Uncrewed | UnitFlag::OutOfAmmunition))
            return 1;
        return Record::HasFlags(unit, UnitFlag::LowAmmunition) ? 2 : 0;
    case 12: return Fatigue::FatigueLevel(unit) == 2 && !fog ? 1 : 0;
    case 13: return Record::HasFlags(unit, UnitFlag::Detached) && !fog ? (kind == KindSupply ? 2 : 1) : 0;
    case 14: return Record::HasFlags(unit, UnitFlag::ExtendedLine) ? 1 : 0;
    case HighlightFireRangeMode:
        // The tests stop at the first failure, so the line of sight is traced only for spotted
        // enemy hexes within range and arc. An invalid facing means all directions.
        return _engine.SpottedLevel(x, y) == 1 && _engine.SideOfHex(x, y) == OtherSide(side) &&
                       HexDistance(_fireHex.x, _fireHex.y, x, y) <= _fireRange &&
                       (!_fireFacing.IsValid() || IsInArc(_fireHex.x, _fireHex.y, _fireFacing, x, y)) &&
                       _engine.HasLineOfSight(_fireHex.x, _fireHex.y, x, y)
                   ? 1
                   : 0;
    case HighlightCommandedMode: {
        const Item* formation = unit.Formation();
        const Item* own = DeepestContaining(_commandedOwn, formation);
        if (!own)
            return 0;
        const Item* other = DeepestContaining(_commandedOther, formation);
        // The deeper of the two lists' organisations decides. With a corps in the first list and
        // one of its divisions in the second, that division stays unmarked and the rest of the
        // corps is marked.
        return !other || other->Contains(own) ? 1 : 0;
    }
    // NoHighlight also ends here, so committed units are marked when no mode is chosen.
    default: return Record::HasFlags(unit, UnitFlag::Committed) ? 1 : 0;
    }
}

void ForcesDraw::ToggleHighlight(HighlightMode mode)
{
    _highlightItem = nullptr;
    _highlightItem2 = nullptr;
    // Choosing the active mode again switches it off.
    _highlightMode = mode == _highlightMode ? NoHighlight : mode;
    RedrawAll();
}

void ForcesDraw::HighlightOrganization(Item* item, Item* item2)
{
    const HighlightMode mode = item ? HighlightOrganisationMode : NoHighlight;
    // Compared before the mode is overwritten; otherwise a change of mode with the same items
    // would go unnoticed and leave the map as it was.
    const bool modeChanged = mode != _highlightMode;
    _highlightMode = mode;
    if (item == _highlightItem && item2 == _highlightItem2) {
        // The items stay; a mode that went away still leaves the map to redraw.
        if (modeChanged) {
            RedrawAll();
        }
        return;
    }
    _highlightItem = item;
    _highlightItem2 = item2;
    RedrawAll();
}

void ForcesDraw::HighlightFireRange(int range, int x, int y, Direction facing)
{
    _fireRange = range;
    _fireHex = {x, y};
    _fireFacing = facing;
    SetParameterMode(HighlightFireRangeMode);
}

void ForcesDraw::ClearFireRangeHighlight()
{
    // Leaves any other mode untouched, so a caller can drop the fire range without knowing what is
    // highlighted now.
    if (_highlightMode == HighlightFireRangeMode) {
        _highlightMode = NoHighlight;
        RedrawAll();
    }
}

void ForcesDraw::HighlightCommanded(const XCList<Item*>& own, const XCList<Item*>& other)
{
    // The lists hold raw item pointers that HighlightTest follows, so the items must live as long
    // as this mode is active.
    _commandedOwn = own;
    _commandedOther = other;
    SetParameterMode(HighlightCommandedMode);
}

// Callers store their parameters first, because the redraw requested here depends on them.
void ForcesDraw::SetParameterMode(HighlightMode mode)
{
    _highlightMode = mode;
    _highlightItem = nullptr;
    _highlightItem2 = nullptr;
    RedrawAll();
}

// Unlike the other requests this one does not redraw; the caller has to see to that.
void ForcesDraw::ClearHighlight()
{
    _highlightMode = NoHighlight;
    _highlightItem = nullptr;
    _highlightItem2 = nullptr;
}
