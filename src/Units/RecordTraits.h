// What a unit record is, read from its item and its flag word: the kinds, arms and
// formations that the hex and selection tests and the changes of a hex ask about.
// A record without an item is none of them.
#pragma once

#include "Item.h"
#include "ItemTypes.h"
#include "UnitState.h"

namespace Record {

inline bool HasFlags(const UnitState& r, unsigned bits) { return (r.flags & bits) != 0; }

inline bool IsOfKind(const UnitState& r, ItemKind kind) { return r.item && r.item->Kind() == kind; }
inline bool IsOfArm(const UnitState& r, ArmType arm) { return r.item && r.item->Arm() == arm; }

inline bool IsUnit(const UnitState& r) { return IsOfKind(r, KindUnit); }
inline bool IsLeader(const UnitState& r) { return IsOfKind(r, KindLeader); }
inline bool IsWagon(const UnitState& r) { return IsOfKind(r, KindSupply); }
inline bool IsGun(const UnitState& r) { return r.item && r.item->IsGun(); }

inline bool IsInfantry(const UnitState& r) { return IsOfArm(r, ArmInfantry); }
inline bool IsCavalry(const UnitState& r) { return IsOfArm(r, ArmCavalry); }
inline bool IsHorseArtillery(const UnitState& r) { return IsOfArm(r, ArmHorseArtillery); }

inline bool IsSkirmisher(const UnitState& r) { return HasFlags(r, UnitFlag::Skirmishers); }
inline bool IsDetachment(const UnitState& r) { return HasFlags(r, UnitFlag::Skirmishers | UnitFlag::Squadron); }
inline bool IsRouted(const UnitState& r) { return HasFlags(r, UnitFlag::Routed); }
inline bool IsDisordered(const UnitState& r) { return HasFlags(r, UnitFlag::Disordered); }
inline bool IsInGoodOrder(const UnitState& r) { return !HasFlags(r, UnitFlag::Routed | UnitFlag::Disordered); }
// Column, mounted or limbered.
inline bool IsInTravel(const UnitState& r) { return HasFlags(r, UnitFlag::Travel); }
inline bool IsInSquare(const UnitState& r) { return HasFlags(r, UnitFlag::Square); }
inline bool IsExtended(const UnitState& r) { return HasFlags(r, UnitFlag::ExtendedLine); }
inline bool IsCharging(const UnitState& r) { return HasFlags(r, UnitFlag::Charging); }
inline bool IsUncrewed(const UnitState& r) { return HasFlags(r, UnitFlag::Uncrewed); }

inline bool IsMountedCavalry(const UnitState& r) { return IsCavalry(r) && IsInTravel(r); }
inline bool IsDismountedCavalry(const UnitState& r) { return IsCavalry(r) && !IsInTravel(r); }
// Infantry neither in travel formation nor in square, or dismounted cavalry.
inline bool IsInLine(const UnitState& r)
{
    return (IsInfantry(r) && !IsInTravel(r) && !IsInSquare(r)) || IsDismountedCavalry(r);
}

} // namespace Record
