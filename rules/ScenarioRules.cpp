// The rules of the Scenario layer that the phase processing runs: weather, breastworks,
// bridge repair and random bridge damage, recrewing of batteries, and the split of cavalry
// too strong for one hex into squadrons, with the ammunition its arriving guns take.
#include "Scenario.h"

#include "GameMath.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

XCString UnitLine(const UnitState& unit, int x, int y) { return "    " + unit.DisplayName() + AtHexText(x, y) + "\n"; }

// Calls visit(unit, x, y) for every unit of the side to move that carries the work bit.
template <typename Visit> void ForEachWorker(Scenario& engine, unsigned bit, Visit visit)
{
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            if (engine.SideOfHex(x, y) != engine._side)
                continue;
            // The next node is read after visit returns, so a visitor may change the record or
            // clear its bit but must not remove it from the hex.
            for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                if (Record::HasFlags(node->_item, bit))
                    visit(node->_item, x, y);
        }
}

} // namespace

void Scenario::InitialWeather()
{
    // Counts the entries already begun: 0 means none, n means the nth is in force. Counting stops
    // at the first entry still to come, so the list has to be in order of time.
    _weather = 0;
    for (auto* node = _parameters.Weather().First(); node && node->_item.from <= *this; node = node->_next)
        ++_weather;
}

void Scenario::WeatherAdvance()
{
    // Each later entry has a chance of its own: the roll advances for every entry.
    const int count = _parameters.Weather().Count();
    // Entries are numbered from 1, and the last one that passes wins: from weather 1 with four
    // entries, rolls are made for 2, 3 and 4, and if 2 and 4 pass the weather ends at 4.
    for (int n = std::max(_weather, 0) + 1; n <= count; ++n) {
        const int roll = DieRoll(100, false);
        if (_parameters.WeatherStart(n) <= *this && _parameters.WeatherChance(n) >= roll)
            _weather = n;
    }
}

bool Scenario::BreastworksDone(const UnitState& unit) const
{
    const double chance = _parameters._breastworksChance / 100.0;
    // One trial for each point of strength, so large units finish sooner. With a chance of 1
    // percent and evenly spread rolls, a strength of 100 succeeds about 63 times in 100. The first
    // success ends the rolls, and a strength of 0 never succeeds.
    for (int trial = 0; trial < unit.strength; ++trial)
        if (RandomNumber(false) <= chance)
            return true;
    return false;
}

const XCString& Scenario::BreastworksBuilt(XCString& report, XCList<HexPos>& changedHexes)
{
    XCString lines;
    const bool night = IsNight();
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            for (auto* node = _hexUnits[x][y].First(); node; node = node->_next) {
                UnitState& builder = node->_item;
                if (!Record::HasFlags(builder, UnitFlag::MakingBreastworks) || !BreastworksDone(builder))
                    continue;
                const Direction side = builder.facing;
                AddBreastworks(x, y, side);
                lines += UnitLine(builder, x, y);
                // The work ends for the whole hex: those at that hexside stop, and everyone in
                // the hex takes the fatigue of stopping.
                for (auto* other = _hexUnits[x][y].First(); other; other = other->_next) {
                    // Builders facing another hexside keep their flag and go on working at a later
                    // call.
                    if (Record::HasFlags(other->_item, UnitFlag::MakingBreastworks) && other->_item.facing == side)
                        other->_item.flags &= ~UnitFlag::MakingBreastworks;
                    WorkFatigue(other->_item, night, false);
                }
                changedHexes.Append(HexPos(x, y));
                // At most one hexside is finished per hex and call; the units after the successful
                // builder get no trial of their own this time.
                break;
            }
        }
    report = lines.Length() != 0 ? BreastworksHeader + lines : XCString();
    return report;
}

HexPos Scenario::BridgeToRepair(const UnitState& unit, int x, int y) const
{
    // The bridge ahead comes first; only skirmishers fall back on one in a neighbouring hex. An
    // answer of (-1, -1) tells the callers that there is nothing left to repair.
    const HexPos ahead = RepairableBridgeAhead(unit, x, y);
    if (ahead == HexPos(-1, -1) && Record::IsSkirmisher(unit))
        return RepairableBridgeAdjacent(x, y);
    return ahead;
}

void Scenario::StopWork(UnitState& unit, unsigned bit, int x, int y, XCList<HexPos>& changedHexes)
{
    unit.flags &= ~bit;
    WorkFatigue(unit, IsNight(), false);
    changedHexes.Append(HexPos(x, y));
}

void Scenario::RepairBridges(XCString& lines, XCList<HexPos>& changedHexes)
{
    const int enemy = OtherSide(_side);
    ForEachWorker(*this, UnitFlag::RepairingBridge, [&](UnitState& unit, int x, int y) {
        const HexPos bridge = BridgeToRepair(unit, x, y);
        // The work ends with its fatigue, but the unit adds no line to the report because it
        // repaired nothing.
        if (bridge == HexPos(-1, -1)) {
            StopWork(unit, UnitFlag::RepairingBridge, x, y, changedHexes);
            return;
        }
        // The flag is kept here, so a unit out of good order, or facing a bridge in enemy hands,
        // adds nothing now but can resume later.
        if (!Record::IsInGoodOrder(unit) || SideOfHex(bridge.x, bridge.y) == enemy)
            return;
        std::int32_t& capacity = _bridges[bridge.x][bridge.y].capacity;
        // The division drops the remainder and the lower limit is 1: if RepairMenPerPoint were
        // 100, 250 men would add 2 points and 40 men would add 1.
        capacity += std::max(1, unit.strength / RepairMenPerPoint);
        if (capacity >= RepairedBridge) {
            capacity = RepairedBridge;
            StopWork(unit, UnitFlag::RepairingBridge, x, y, changedHexes);
        }
        lines += UnitLine(unit, x, y);
        changedHexes.Append(HexPos(x, y));
        changedHexes.Append(HexPos(bridge.x, bridge.y));
    });
}

void Scenario::EndFinishedRepairs(XCList<HexPos>& changedHexes)
{
    // A second pass is needed because several units may work on one bridge: one visited early in
    // RepairBridges still carries its flag when a later unit brings the capacity to
    // RepairedBridge.
    ForEachWorker(*this, UnitFlag::RepairingBridge, [&](UnitState& unit, int x, int y) {
        const HexPos bridge = BridgeToRepair(unit, x, y);
        if (bridge == HexPos(-1, -1) || std::as_const(_bridges)[bridge.x][bridge.y].capacity >= RepairedBridge)
            StopWork(unit, UnitFlag::RepairingBridge, x, y, changedHexes);
    });
}

const XCString& Scenario::BridgesRepaired(XCString& report, XCList<HexPos>& changedHexes)
{
    XCString lines;
    RepairBridges(lines, changedHexes);
    EndFinishedRepairs(changedHexes);
    report = lines.Length() != 0 ? BridgesHeader + lines : XCString();
    return report;
}

const XCString& Scenario::RandomBridgeDamage(XCString& report, XCList<HexPos>& changedHexes)
{
    report = "";
    const int value = _parameters._bridgeDamageValue;
    // A value below 0 would repair bridges: only a positive value damages.
    if (value <= 0 || RandomNumber(false) >= 0.5)
        return report;
    RandomHolder chooser(&_randomSC);
    HexPos chosen(-1, -1);
    // A single pass chooses the bridge without collecting a list: the first candidate is offered
    // as Better, the later ones as Equal. Bridges with a capacity below 1 are not offered, so the
    // damage below is at least 1.
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (HasBridge(x, y) && std::as_const(_bridges)[x][y].capacity >= 1 &&
                chooser.Offer(chosen.x < 0 ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal))
                chosen = HexPos(x, y);
    if (chosen.x < 0)
        return report;
    std::int32_t& capacity = _bridges[chosen.x][chosen.y].capacity;
    // The cast drops the fraction: with a value of 3, a roll of 0.5 gives 2.5 and so 2 points. The
    // minimum keeps the capacity from falling below 0.
    const int damage = std::min(capacity, static_cast<int>(RandomNumber(false) * value + 1));
    // Damage equal to the capacity destroys the bridge. EliminateHex runs before the subtraction,
    // while the capacity still has its old value.
    if (damage == capacity)
        EliminateHex(chosen.x, chosen.y);
    capacity -= damage;
    changedHexes.Append(HexPos(chosen.x, chosen.y));
    report =
        ("Random bridge damage" + AtHexText(chosen.x, chosen.y) + " - " + std::to_string(damage).c_str() + " Points\n");
    return report;
}

// Infantry in the hex, or in a neighbour that the side holds.
bool Scenario::InfantryNear(int x, int y) const
{
    // The hex itself counts whichever side holds it; the side is tested for the neighbours only.
    bool near = HasInfantry(x, y);
    for (Direction d = Direction::Up; d.IsHexside() && !near; d = d.Next()) {
        HexPos n;
        near = Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == _side && HasInfantry(n.x, n.y);
    }
    return near;
}

const XCString& Scenario::BatteriesRecrewed(XCString& report, XCList<HexPos>& changedHexes)
{
    int checked = 0;
    int recrewed = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            // Asked only of a hex with a battery to recrew: most hold none.
            std::optional<bool> infantryNear;
            const auto hasInfantryNear = [&] {
                if (!infantryNear)
                    infantryNear = InfantryNear(x, y);
                return *infantryNear;
            };
            for (auto* node = _hexUnits[x][y].First(); node; node = node->_next) {
                UnitState& unit = node->_item;
                // The side is taken from the battery's own nation slot, not from the hex it stands
                // in.
                if (!Record::IsUncrewed(unit) || !unit.item || SideOfSlot(unit.item->NationSlot()) != _side)
                    continue;
                // Counted before the infantry test, so the report's total includes the batteries
                // that stay uncrewed.
                ++checked;
                if (hasInfantryNear()) {
                    Recrew(unit);
                    ++recrewed;
                    changedHexes.Append(HexPos(x, y));
                }
            }
        }
    report = CountLine(recrewed, " batteries recrewed out of ", checked);
    return report;
}

template <typename Place> void Scenario::SplitCavalry(UnitState& unit, Place place)
{
    const int fraction = _parameters._squadronFraction;
    if (fraction <= 0 || !unit.item || !Record::IsUnit(unit) || !Record::IsCavalry(unit))
        return;
    // The size comes from the item's strength, not from the unit's current one. A strength of 600
    // and a fraction of 4 give squadrons of 150 and at most three of them, so a full unit can go
    // 600, 450, 300, 150. The loop ends sooner once the unit's stack strength is within the limit.
    const int squadron = unit.item->Strength() / fraction;
    if (squadron < 1)
        return;
    // Saved before the loop so that the squadrons do not inherit the DetachmentParent flag that
    // the split gives their parent.
    const unsigned earlier = unit.flags;
    // The parent keeps at least one squadron's men, and no unit gives more squadrons
    // than the fraction makes (nor than MaxSquadrons, whatever a file says).
    const int most = std::min(fraction - 1, MaxSquadrons);
    for (int n = 0; n < most && _parameters._maxStacking < StackStrength(unit) && unit.strength > squadron; ++n) {
        unit.strength -= squadron;
        unit.flags |= UnitFlag::DetachmentParent;
        UnitState copy = unit;
        copy.strength = squadron;
        copy.flags = earlier | UnitFlag::Squadron;
        place(copy);
    }
}

void Scenario::SplitOversizedCavalry()
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            // The records are gathered before any split, so squadrons placed in the hex are not
            // visited and split in turn. The pointers must stay valid while PlaceUnit adds
            // records.
            std::vector<UnitState*> records;
            for (auto* node = _hexUnits[x][y].First(); node; node = node->_next)
                records.push_back(&node->_item);
            for (UnitState* record : records)
                SplitCavalry(*record, [&](const UnitState& copy) { PlaceUnit(copy, x, y, true); });
        }
}

void Scenario::SplitReinforcementCavalry()
{
    for (auto* r = _schedule.First(); r; r = r->_next) {
        XCList<UnitState>& units = r->_item.group.units;
        std::vector<UnitState*> records;
        for (auto* node = units.First(); node; node = node->_next)
            records.push_back(&node->_item);
        // Squadrons join the parent's own group and so keep its place in the schedule. As on the
        // map, only the records gathered beforehand are split.
        for (UnitState* record : records)
            SplitCavalry(*record, [&](const UnitState& copy) { units.Append(copy); });
    }
}

void Scenario::ReserveArrivalsAmmo()
{
    // Ammunition is taken once for each gun record, not once per group: three guns of a slot with
    // a resupply of 5 make three calls of 5.
    for (auto* r = _schedule.First(); r; r = r->_next)
        for (auto* node = r->_item.group.units.First(); node; node = node->_next)
            if (Record::IsGun(node->_item) && node->_item.item) {
                const int slot = node->_item.item->NationSlot();
                // The slot is checked before it is used as an index; a gun with a slot outside the
                // table takes nothing.
                if (slot >= 0 && slot < NationSlotCount)
                    UseAmmunition(slot, _parameters._artilleryResupply[static_cast<std::size_t>(slot)]);
            }
}
