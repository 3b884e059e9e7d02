// The AIMelee layer: the computer opponent's charges and melees, chosen hex by hex along the
// orders' areas, their attackers committed with the step's own weights and risk rolls, the
// odds each order accepts, and the resolution of the melee set up.
#include "AIMelee.h"

#include "DirectionSet.h"
#include "GameMath.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "Terrain.h"

namespace {

// The parts of the d100 risk that a unit gone beyond its movement allowance aborts its
// hex's attack.
constexpr int RiskPerQuality = 5;
constexpr int RiskPerExtraMovement = 15;
constexpr int RiskPerFatigueLevel = 10;
constexpr int RiskBase = 30;
constexpr int RiskWhenDefending = 25;

// Weights are cut to a third for disordered chargers and hindered attackers.
constexpr int HinderedDivisor = 3;
// A skirmisher target is overwhelmed at this many times its stacking strength.
constexpr int SkirmisherOverwhelm = 3;
// A melee of skirmishers alone may weigh at most this part of the maximum stacking.
constexpr int SkirmisherStackingDivisor = 8;

// A charge goes in unless the defender has more than a slight advantage.
constexpr int ChargeRequiredLevel = -1;
constexpr int RiskDie = 100;

const HexPos NoHex(-1, -1);

} // namespace

// ---- The step ----

XCString& AIMelee::NextMelee(XCString& report, HexPos& target)
{
    while (CursorOrder()) {
        while (CursorHex() != NoHex) {
            if (TryHex(CursorOrder()->_item.item, true)) {
                report = _meleeReport;
                target = _meleeTarget;
                return report;
            }
            NextAreaHex();
        }
        NextCursorOrder();
        StartCursor();
    }
    report = "";
    target = NoHex;
    return report;
}

XCString& AIMelee::ResolveMelee(XCString& report, HexPos& target)
{
    target = _meleeTarget;
    Resolve(report);
    RecordUnitsInAreas(target.x, target.y, _side);
    UpdateAreasAround(target.x, target.y);
    return report;
}

void AIMelee::UpdateAreasAround(int x, int y)
{
    if (!IsOnMap(x, y))
        return;
    const int other = OtherSide(_side);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == other)
            RecordUnitsInAreas(n.x, n.y, other);
    }
}

// ---- Choosing the direction ----

bool AIMelee::TryHex(Item* item, bool asked)
{
    const HexPos h = CursorHex();
    if (!item || !IsOnMap(h.x, h.y) || SideOfHex(h.x, h.y) != _side)
        return false;
    const bool mounted = HasMountedCavalry(h.x, h.y);
    if (!AIOrderKind::IsAttack(OrderKindOf(item))) {
        const bool objective = Objective(h.x, h.y).value != 0;
        if (Terrain(h.x, h.y) == TerrainType::Chateau || OnlySkirmishers(h.x, h.y) || (objective && !mounted))
            return false;
    }
    const int enemy = OtherSide(_side);
    // Toward a hex of nothing but support units the step goes only with horse at hand or
    // while formed enemies keep their distance.
    const bool supportOpen = mounted || AIFormedDistance(h.x, h.y) > 1;
    const auto enemyAt = [&](Direction d, HexPos& n) {
        return Neighbour(d, h.x, h.y, n) && SideOfHex(n.x, n.y) == enemy;
    };
    DirectionSet tried;
    for (const UnitState* unit : HexRecords(h.x, h.y)) {
        if (unit->Formation() != item)
            continue;
        const Direction f = unit->facing;
        const Direction c = f.Clockwise();
        Direction g = f;
        Direction second = c;
        HexPos n;
        if (enemyAt(f, n)) {
            if (HasGunsOfSide(n.x, n.y, enemy, true)) {
                g = f;
                second = c;
            } else if (OnlySupportUnits(n.x, n.y)) {
                g = c;
                second = supportOpen ? f : Direction(Direction::None);
            }
        }
        if (enemyAt(c, n)) {
            if (HasGunsOfSide(n.x, n.y, enemy, true)) {
                g = c;
                second = f;
            } else if (OnlySupportUnits(n.x, n.y)) {
                g = f;
                second = supportOpen ? c : Direction(Direction::None);
            }
        }
        const Direction order[] = {g, second};
        if (mounted)
            for (Direction d : order)
                if (d.IsHexside() && !tried.Contains(d) && TryCharge(item, d, asked))
                    return true;
        for (Direction d : order) {
            if (!d.IsHexside() || tried.Contains(d))
                continue;
            if (TryMelee(item, d, asked))
                return true;
            tried.Add(d);
        }
    }
    return false;
}

bool AIMelee::EnemyNeighbour(Direction d, HexPos& target) const
{
    const HexPos h = CursorHex();
    return IsOnMap(h.x, h.y) && Neighbour(d, h.x, h.y, target) && SideOfHex(target.x, target.y) == OtherSide(_side);
}

// ---- Charges and melees ----

bool AIMelee::TryCharge(Item* item, Direction d, bool asked)
{
    HexPos t;
    if (!EnemyNeighbour(d, t) || !CanBeginMelee(t.x, t.y, asked))
        return false;
    _meleeLines = "";
    int weight = 0;
    for (Direction around = Direction::Up; around.IsHexside(); around = around.Next()) {
        HexPos n;
        if (Neighbour(around, t.x, t.y, n))
            weight += CommitChargers(n.x, n.y, item);
    }
    if (weight == 0 || !OddsAllow(t, ChargeRequiredLevel))
        return Abandon();
    return SetUp("Charge attack by\n", t);
}

bool AIMelee::TryMelee(Item* item, Direction d, bool asked)
{
    const HexPos h = CursorHex();
    HexPos t;
    if (!EnemyNeighbour(d, t))
        return false;
    const int kind = OrderKindOf(item);
    const bool cannotFire = HexCannotFire(h.x, h.y);
    if (!cannotFire) {
        // A stack that can fire melees only where its order wants it, and never over its
        // own breastworks.
        const bool hesitant = IsObstructedStep(h.x, h.y, t.x, t.y, true) || IsUnsupportedMelee(h.x, h.y, t.x, t.y) ||
                              HasFortToward(h.x, h.y, t.x, t.y);
        if ((!AIOrderKind::IsAttack(kind) && hesitant) || Breastworks(h.x, h.y).Contains(d))
            return false;
    }
    if (!CanBeginMelee(t.x, t.y, asked))
        return false;
    _meleeLines = "";
    if (CommitAttackers(item) == 0)
        return Abandon();
    const bool guns = HasGunsOfSide(t.x, t.y, OtherSide(_side), false);
    int required = 0;
    if (cannotFire && (HasEngagedUnit(h.x, h.y, nullptr) || guns))
        required = -1;
    if ((OnlySkirmishers(h.x, h.y) || FormedInSquare(h.x, h.y)) && !guns)
        required += 2;
    if (AIOrderKind::IsDefend(kind) && OnlySkirmishers(t.x, t.y))
        required += 2;
    if (!OddsAllow(t, required))
        return Abandon();
    return SetUp("Melee attack by\n", t);
}

bool AIMelee::OddsAllow(const HexPos& target, int required)
{
    int level = OddsRefused;
    MeleeOdds(level);
    // A melee that the rules would refuse to resolve is never set up, or the step would
    // come back to it for ever.
    if (level == OddsRefused)
        return false;
    return DefenderStrength(target.x, target.y) == 0 || level >= required;
}

bool AIMelee::Abandon()
{
    ClearMelee();
    _meleeLines = "";
    return false;
}

bool AIMelee::SetUp(const char* headline, const HexPos& target)
{
    _meleeReport = XCString(headline) + _meleeLines + "against defenders" + AtHexText(target.x, target.y);
    _meleeTarget = target;
    _meleeLines = "";
    return true;
}

// ---- Committing the attackers ----

int AIMelee::CommitAttackers(Item* item)
{
    const HexPos t = _melee.defendingHex;
    if (!item || !IsOnMap(t.x, t.y))
        return 0;
    const int targetStacking = HexStackStrength(t.x, t.y);
    const bool skirmisherTarget = OnlySkirmishers(t.x, t.y);
    const int side = SideOfSlot(item->NationSlot());
    const bool defending = AIOrderKind::IsDefend(OrderKindOf(item));
    bool allSkirmishers = true;
    int weight = 0;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, t.x, t.y, n))
            continue;
        // A defence keeps its objective hexes held.
        if (defending && SideOfHex(n.x, n.y) == side && Objective(n.x, n.y).value != 0)
            continue;
        const int added = CommitMeleeUnits(n.x, n.y, item);
        if (added != 0 && !OnlySkirmishers(n.x, n.y))
            allSkirmishers = false;
        weight += added;
        if (skirmisherTarget && weight > SkirmisherOverwhelm * targetStacking)
            break;
    }
    if (allSkirmishers && weight > _parameters._maxStacking / SkirmisherStackingDivisor)
        return 0;
    return weight;
}

int AIMelee::CommitMeleeUnits(int x, int y, Item* item) { return CommitFromHex(x, y, item, false); }

int AIMelee::CommitChargers(int x, int y, Item* item) { return CommitFromHex(x, y, item, true); }

bool AIMelee::BelongsToOrAbove(const UnitState& unit, const Item* item)
{
    const Item* formation = unit.Formation();
    return formation && formation->Contains(item);
}

int AIMelee::CommitFromHex(int x, int y, const Item* item, bool charge)
{
    const HexPos t = _melee.defendingHex;
    if (!item || !IsOnMap(x, y) || !IsOnMap(t.x, t.y))
        return 0;
    // Guns keep their stack from melee.
    if (!charge && HasGunsOfSide(x, y, SideOfHex(x, y), true))
        return 0;
    const bool defending = AIOrderKind::IsDefend(OrderKindOf(item));
    std::vector<UnitState*> committed;
    XCString lines;
    int weight = 0;
    for (UnitState* unit : HexRecords(x, y)) {
        if (!BelongsToOrAbove(*unit, item))
            continue;
        if (charge && !(Record::IsCavalry(*unit) && Record::IsCharging(*unit)) && !Record::IsLeader(*unit))
            continue;
        if (!CanAddAttacker(x, y, *unit))
            continue;
        committed.push_back(unit);
        lines += XCString("    ") + unit->DisplayName() + "\n";
        if (charge ? !Record::IsCavalry(*unit) : !Record::IsUnit(*unit))
            continue;
        const bool hindered = charge ? Record::IsDisordered(*unit) : AttackerHindered(*unit, x, y);
        const int extra = ExtraMovement(*unit);
        if (weight == 0 && extra != 0) {
            // The first to go has ridden beyond its allowance: the hex may not follow. The
            // roll comes from the generator that is not seeded per event.
            const bool blocked = charge ? IsObstructedStep(x, y, t.x, t.y, true) : hindered;
            if (blocked || DieRoll(RiskDie, false) <= ChargeRisk(*unit, defending, extra)) {
                Withdraw(committed);
                return 0;
            }
        }
        int strength = hindered ? unit->strength / HinderedDivisor : unit->strength;
        if (IsChargingCavalry(*unit, x, y, t.x, t.y, !charge))
            strength *= _parameters._cavalryChargeFactor;
        weight += strength;
    }
    if (!HasFogOfWar(_side))
        _meleeLines += lines;
    return weight;
}

void AIMelee::Withdraw(const std::vector<UnitState*>& committed)
{
    for (UnitState* unit : committed)
        unit->flags &= ~UnitFlag::Committed;
    RecomputeForces();
}

// ---- Estimates ----

int AIMelee::DefenderStrength(int x, int y) const
{
    if (!IsOnMap(x, y))
        return 0;
    return SumInHex(x, y, [this](const UnitState& r) {
        if (!Record::IsUnit(r))
            return 0;
        if (Record::IsGun(r))
            return Record::IsUncrewed(r) ? 0 : r.strength * _parameters._artilleryMeleeValue;
        return Record::IsDisordered(r) ? 2 * r.strength / 3 : r.strength;
    });
}

int AIMelee::ChargeRisk(const UnitState& unit, bool defending, int extra) const
{
    const int quality = unit.item ? unit.item->Quality() : 0;
    return RiskPerQuality * quality + RiskPerExtraMovement * extra + RiskPerFatigueLevel * FatigueLevel(unit) +
           RiskBase + (defending ? RiskWhenDefending : 0);
}

bool AIMelee::IsUnsupportedMelee(int x, int y, int tx, int ty) const
{
    const auto heldAround = [this](int cx, int cy, int exceptX, int exceptY) {
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos n;
            if (Neighbour(d, cx, cy, n) && n != HexPos(exceptX, exceptY) && SideOfHex(n.x, n.y) == _side)
                return true;
        }
        return false;
    };
    if (!IsOnMap(x, y) || !IsOnMap(tx, ty) || !heldAround(x, y, -1, -1) || heldAround(tx, ty, x, y))
        return false;
    return AnyInHex(tx, ty, [](const UnitState& r) { return Record::IsUnit(r) && !Record::IsGun(r); });
}
