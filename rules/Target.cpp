// The fire checks: whether a unit, a selection or a hex may fire at a target hex, each
// refusal with its text, tested in the order the player learns them.
#include "Target.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

// Decides whether units may fire at a hex, stopping at the first rule that fails. CheckTarget does
// the work for one unit, combining range, the unit's own state through CheckFiringUnit, facing,
// weapon reach and line of sight; CheckFireSelection and CanFireAt add the checks on the whole
// hex. Failures go through Refuse, which stores the text only while _reportRefusals is set, so the
// public checks set that flag before their first test and CheckTarget relies on it. The order of
// the tests decides which reason is given when several apply.
bool Target::Refuse(const char* text)
{
    if (_reportRefusals)
        _refusal = text;
    return false;
}

bool Target::OutsideFirePhases() const
{
    // Without the manual defensive fire option no phase counts as outside, and the test refuses
    // nothing.
    return (_rules & OptionalRule::ManualDefensiveFire) && _phase != DefensiveFirePhase && _phase != OffensiveFirePhase;
}

bool Target::InBannedMeleePhase() const
{
    return (_rules & OptionalRule::OptionalMeleeResolution) && _phase == MeleePhase;
}

// A unit without an item gets -1, which matches neither side 0 nor side 1.
int Target::SideOfUnit(const UnitState& unit) const { return unit.item ? SideOfSlot(unit.item->NationSlot()) : -1; }

bool Target::HasBridgeCapacity(int x, int y) const { return IsOnMap(x, y) && _bridges[x][y].capacity > 0; }

// anyPhase lifts only the fire phase test, as does the RetreatedFromZone mark; the melee phase ban
// and the tests of the unit's state still apply.
bool Target::CheckFiringUnit(const UnitState& unit, int x, int y, bool report, bool anyPhase)
{
    _reportRefusals = report;
    const bool ownTurn = SideOfUnit(unit) == _side;
    const char letter = unit.item ? unit.item->Weapon() : ' ';
    const bool gun = Record::IsGun(unit);
    if (!anyPhase && OutsideFirePhases() && !(unit.flags2 & UnitFlag2::RetreatedFromZone))
        return Refuse("Cannot fire on units except in fire phases");
    if (InBannedMeleePhase() && SideOfHex(x, y) == _side)
        return Refuse("Cannot fire on units in melee Phase");
    if (Record::IsUncrewed(unit))
        return Refuse("Uncrewed artillery unit cannot fire");
    if (MaxWeaponRange(letter) == 0)
        return Refuse("Unit is not capable of firing");
    // Low ammunition binds only the side to move, and not in the defensive fire phase; the other
    // side may still fire with it. Having no ammunition bars both sides in every phase.
    if (Record::HasFlags(unit, UnitFlag::LowAmmunition) && ownTurn && _phase != DefensiveFirePhase)
        return Refuse("Units low on ammo cannot fire during their turn");
    if (Record::HasFlags(unit, UnitFlag::OutOfAmmunition))
        return Refuse("Units with no ammo cannot fire");
    // The Fired flag is ignored for the side not to move.
    if (Record::HasFlags(unit, UnitFlag::Fired) && ownTurn)
        return Refuse("Cannot fire using unit that has already fired");
    if (Record::HasFlags(unit, UnitFlag::Meleed))
        return Refuse("Cannot fire using unit that has meleed");
    if (Record::IsRouted(unit))
        return Refuse("Routed units cannot fire");
    if (gun && Record::IsInTravel(unit))
        return Refuse("Limbered artillery cannot fire");
    if (gun && unit.movementUsed != 0 && !Record::IsHorseArtillery(unit) && !Record::IsOfKind(unit, KindShip))
        return Refuse("Only horse artillery and ships can move and fire in the same turn");
    if (gun) {
        const int slot = NationOfHex(x, y);
        // The slot is checked before it indexes the array, so a hex without a valid nation slot
        // skips this test. Only a count of exactly 0 refuses.
        if (slot >= 0 && slot < NationSlotCount && _artilleryAmmo[static_cast<std::size_t>(slot)] == 0)
            return Refuse("No artillery ammunition");
    }
    if (Record::IsMountedCavalry(unit) && !_parameters.FiresMounted(letter))
        return Refuse("Mounted cavalry cannot fire");
    if (Record::IsCavalry(unit) && Record::IsCharging(unit))
        return Refuse("Charging cavalry cannot fire");
    if (Record::IsUnit(unit) && !HasFireShare(unit, x, y))
        return Refuse("No part of unit is in front");
    return true;
}

bool Target::CheckTarget(const UnitState& unit, int x, int y, int tx, int ty, bool anyPhase)
{
    // The flag is read here to be handed on, since CheckFiringUnit sets it again from its own
    // parameter.
    const bool report = _reportRefusals;
    const int range = HexDistance(x, y, tx, ty);
    const char letter = unit.item ? unit.item->Weapon() : ' ';
    // Weapons that fire indirectly skip both the visibility limit here and the line of sight
    // below, but not the weapon's range table.
    const bool indirect = _parameters.CanFireIndirect(letter);
    if (range == 0)
        return Refuse("Cannot fire at own hex");
    if (!indirect && range > CurrentVisibility())
        return Refuse("Maximum visibility exceeded");
    if (!CheckFiringUnit(unit, x, y, report, anyPhase))
        return false;
    // Only formed units are held to their facing; skirmishers, squares and records that are not
    // units may fire in any direction.
    const bool facesEverywhere = !Record::IsUnit(unit) || Record::IsSkirmisher(unit) || Record::IsInSquare(unit);
    if (!facesEverywhere && !IsInArc(x, y, unit.facing, tx, ty))
        return Refuse("Firing unit is not facing target");
    if (letter != ' ' && _parameters.WeaponValue(letter, range) == 0.0) {
        // A gap in the weapon's table between its least and greatest range still refuses,
        // and a refusal never comes without its reason.
        const XCString reason = WeaponRangeText(letter, range);
        return Refuse(reason.Length() > 0 ? reason.Text() : "Unit is not capable of firing");
    }
    if (!indirect && !LineTo(x, y, tx, ty, report))
        return false;
    if (ShelteredInSquare(unit, x, y))
        return Refuse("Skirmishers/Gunners sheltered in square");
    const bool gun = Record::IsGun(unit);
    // What is left to refuse is a unit other than a gun aiming at a bridge hex where no units are
    // shown and which is not fully spotted. A hex without a bridge passes even when nothing is
    // seen in it; CheckFireSelection tests for that case beforehand.
    if (UnitsShown(tx, ty) || IsFullySpotted(tx, ty) || gun || !HasBridgeCapacity(tx, ty)) {
        if (!gun && _parameters.WeatherFireMod(_weather) == 0)
            return Refuse("Weather prevents firing by non-artillery units");
        return true;
    }
    return Refuse("Only artillery may fire at bridges");
}

bool Target::LineTo(int x, int y, int tx, int ty, bool report)
{
    if (LineOfSight(x, y, tx, ty, report))
        return true;
    if (report)
        _refusal = SightRefusal();
    else
        _blockingHex = HexPos(-1, -1);
    return false;
}

// With a greatest range of 5, a target at 7 is "exceeded by 2 hexes"; with a least range of 3, one
// at 2 is "lacking by 1 hex". Between the two limits the text is empty, and CheckTarget supplies
// its own.
XCString Target::WeaponRangeText(char letter, int range) const
{
    const int maximum = MaxWeaponRange(letter);
    if (maximum == 0)
        return XCString("Unit is not capable of firing");
    const auto hexes = [](const char* start, int n) {
        return XCString((std::string(start) + std::to_string(n) + (n == 1 ? " hex" : " hexes")).c_str());
    };
    if (range - maximum >= 1)
        return hexes("Range of weapon exceeded by ", range - maximum);
    const int lacking = MinWeaponRange(letter) - range;
    if (lacking >= 1)
        return hexes("Range of weapon lacking by ", lacking);
    return XCString();
}

bool Target::OverStackedHexFires(int x, int y)
{
    const int counters = HexCounterPoints(x, y);
    // Too many counter points always refuse, but strength over the stacking limit is forgiven when
    // the hex holds no more than one counter point, so a single large unit can still fire.
    if (counters <= _parameters._maxCounters && (HexStackStrength(x, y) <= _parameters._maxStacking || counters <= 1))
        return true;
    return Refuse("Cannot fire from over-stacked hex");
}

bool Target::CheckFireSelection(int x, int y, int tx, int ty, const int positions[], int count, bool report)
{
    _reportRefusals = report;
    if (count == 0)
        return Refuse("No units have been selected to fire");
    if (OutsideFirePhases())
        return Refuse("Cannot fire on units except in fire phases");
    if (InBannedMeleePhase())
        return Refuse("Cannot fire on units in melee Phase");
    if (SideOfHex(x, y) != _side)
        return Refuse("Cannot fire using units from other side");
    // A target is called empty only when it lies in line of sight; otherwise the checks of each
    // unit decide.
    if (HasLineOfSight(x, y, tx, ty) && !UnitsShown(tx, ty) && !IsFullySpotted(tx, ty) && !HasBridgeCapacity(tx, ty))
        return Refuse("Target hex is empty");
    if (!OverStackedHexFires(x, y))
        return false;
    bool anyFirer = false;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        // Leaders in the selection are passed over without a test, so a selection of leaders alone
        // ends with no valid firing units.
        if (Record::IsLeader(*record))
            continue;
        anyFirer = true;
        // One unit that may not fire refuses the whole selection, with that unit's reason.
        if (!CheckTarget(*record, x, y, tx, ty, false))
            return false;
    }
    if (!anyFirer)
        return Refuse("No valid firing units have been selected");
    return true;
}

// An empty out means the selection may fire. On success positions and count are then cut down in
// place to the units with a share in front; a refusal by the checks leaves them untouched.
XCString& Target::TryFireSelection(XCString& out, int x, int y, int tx, int ty, int positions[], int& count)
{
    if (!CheckFireSelection(x, y, tx, ty, positions, count, true)) {
        out = _refusal;
        return out;
    }
    const bool noneLeft = DropUnitsWithoutFireShare(positions, count, x, y);
    out = noneLeft ? "No part of unit is in front" : "";
    return out;
}

bool Target::CanFireAt(const UnitState& unit, int x, int y, int tx, int ty, bool report)
{
    // Set before the stacking test, which may already refuse.
    _reportRefusals = report;
    if (!OverStackedHexFires(x, y) || !CheckTarget(unit, x, y, tx, ty, false))
        return false;
    // The unit is passed as a selection of one, so that the same fire share rule applies; if it is
    // dropped, nothing is left to fire.
    int position[] = {PositionOf(x, y, &unit)};
    int count = 1;
    if (DropUnitsWithoutFireShare(position, count, x, y))
        return Refuse("No part of unit is in front");
    return true;
}

// Looks at the unit's state alone, with no target, phase, facing or stacking, and leaves no
// refusal text. Low ammunition does not bar here, and Fired bars whichever side is to move, so the
// answer can differ from CheckFiringUnit.
bool Target::CanUnitFire(const UnitState& unit) const
{
    const unsigned barred =
        UnitFlag::Routed | UnitFlag::Fired | UnitFlag::Uncrewed | UnitFlag::OutOfAmmunition | UnitFlag::Charging;
    if (!Record::IsUnit(unit) || Record::HasFlags(unit, barred))
        return false;
    const char letter = unit.item->Weapon();
    if (MaxWeaponRange(letter) == 0 || (Record::IsGun(unit) && Record::IsInTravel(unit)))
        return false;
    return !Record::IsMountedCavalry(unit) || _parameters.FiresMounted(letter);
}
