// The effective forces of a melee: each attacker and defender's strength scaled by its
// weapon, arm, formation, order and charge, and changed by the modifiers of flank, fire,
// hexside, elevation, terrain, weather, quality, fatigue and leaders.
#include "Melee.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"

#include <algorithm>
#include <utility>

namespace {

// In attack this weapon code gives light mounted cavalry, dragoons excepted, the quarter bonus of
// cavalry that is not light; a defender who carries it fights at three quarters.
constexpr char LanceWeapon = 'L';
// Nation code whose infantry columns get no melee bonus.
constexpr int NoColumnBonusNation = 1;

} // namespace

// The floor keeps a small unit alive through a chain of cuts: 2 men at a third make 0, raised to
// 1, and a further half leaves 1 again. Multiplying before dividing keeps the rounding to one
// step.
int Melee::ScaleMelee(int value, int num, int den) { return value == 0 ? 0 : std::max(1, num * value / den); }

// Applies a sum of percentages in one go: 300 at -20 gives 240. The sum is held at -100 so that no
// force turns negative, but unlike ScaleMelee the result may round down to 0.
int Melee::Modified(int value, int modifier)
{
    return modifier == 0 ? value : (std::max(modifier, -100) + 100) * value / 100;
}

// Quality 3 to 5 is neutral. The three losses are the caller's scale, and fatigue weighs more on
// attackers (10, 20, 40) than on defenders (0, 10, 20): an exhausted unit of quality 6 below the
// fatigue limit comes to 0 in attack and to +10 in defence.
int Melee::QualityFatigueModifier(const UnitState& unit, int tiredLoss, int exhaustedLoss, int maxLoss) const
{
    int modifier = 0;
    const int quality = unit.Quality();
    if (quality > 5)
        modifier += 20;
    else if (quality < 3)
        modifier -= 20;
    const int level = FatigueLevel(unit);
    if (level == 1)
        modifier -= tiredLoss;
    else if (level == 2)
        modifier -= unit.fatigue >= _parameters._maxFatigue ? maxLoss : exhaustedLoss;
    return modifier;
}

// ---- Both sides ----

void Melee::RecomputeForces()
{
    const HexPos d = _melee.defendingHex;
    // Only the hex outlives the reset. The helpers below add to the members, so without it a
    // second call would count every unit twice.
    _melee = MeleeState();
    _melee.defendingHex = d;
    if (!IsOnMap(d.x, d.y))
        return;
    ComputeDefenderForce(d.x, d.y);
    // The order of the walk matters: the first crewed committed record found sets attackerNation.
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (Neighbour(dir, d.x, d.y, n) && IsOnMap(n.x, n.y))
            AccumulateAttackers(n.x, n.y, HasCommittedLeader(n.x, n.y));
    }
}

// A leader who merely stands in the attacking hex gives no bonus; he must be committed himself.
bool Melee::HasCommittedLeader(int x, int y) const
{
    return AnyInHex(x, y,
                    [](const UnitState& r) { return Record::IsLeader(r) && Record::HasFlags(r, UnitFlag::Committed); });
}

// ---- Attackers ----

void Melee::AccumulateAttackers(int x, int y, bool leaderInHex)
{
    // Counts every record, committed or not, so the seed depends on the place in the whole stack.
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        ++position;
        if (!Record::HasFlags(*record, UnitFlag::Committed))
            continue;
        AddAttackerForce(*record, x, y, leaderInHex);
        // The sum is unsigned and may wrap. Committed leaders enter it too, although they add no
        // force.
        _melee.attackerSeed += UnitEventSeed(*record, x, y, _turn, _phase, position);
    }
}

void Melee::AddAttackerForce(const UnitState& unit, int x, int y, bool leaderInHex)
{
    // Stands before the test for fighting units, so a committed record that brings no strength can
    // still name the nation that CaptureWagons hands over.
    if (_melee.attackerNation == -1 && !Record::IsUncrewed(unit) && unit.item)
        _melee.attackerNation = unit.item->NationSlot();
    if (!Record::IsUnit(unit))
        return;
    const HexPos d = _melee.defendingHex;
    int v = unit.strength;
    // Taken before any scaling: DefenderLoses measures losses against this number of men.
    _melee.attackerActual += v;
    // One unit that is not mounted clears the flag for the whole side, and with it the rules for
    // squares facing horse.
    if (!Record::IsMountedCavalry(unit))
        _melee.attackersAllMounted = false;
    int m = 0;
    // Against a bridge the weapon, arm, formation, charge, flank and fire do not count; hindrance,
    // hexside, terrain, weather, quality and leaders below still do.
    if (!IsBridgeMelee()) {
        const char weapon = unit.item->Weapon();
        if (!_parameters.HasBayonet(weapon))
            v = ScaleMelee(v, 1, 3);
        // At most one branch applies, so a dragoon gets a tenth and never the quarter: 200 mounted
        // dragoons count 220, 200 heavy cavalry 250.
        if (Record::IsDismountedCavalry(unit))
            v = ScaleMelee(v, 3, 4);
        else if (Record::IsMountedCavalry(unit) && unit.item->IsDragoon())
            v += v / 10;
        else if (Record::IsMountedCavalry(unit) && (!unit.item->IsLight() || weapon == LanceWeapon))
            v += v / 4;
        if (Record::IsInfantry(unit) && Record::IsInTravel(unit) && !Record::IsSkirmisher(unit) &&
            unit.item->NationCode() != NoColumnBonusNation)
            v += v / 4;
        // The first case that holds wins. A real charge multiplies the strength and therefore
        // takes neither of the two percentage bonuses.
        if (IsChargingCavalry(unit, x, y, d.x, d.y, true))
            v = ScaleMelee(v, _parameters._cavalryChargeFactor, 1);
        else if (_melee.attackersAllMounted && IsOpenTerrain(d.x, d.y) && OnlySupportUnits(d.x, d.y))
            m = 80;
        else if (!Record::IsSkirmisher(unit) && FlankAttack(x, y))
            m = 40;
        if (CanUnitFire(unit))
            m += 20;
        m -= DefensiveFirePenalty(x, y);
    }
    // A factor and not a percentage, so it cuts the strength before the modifiers in m are applied
    // to it.
    if (AttackerHindered(unit, x, y))
        v = ScaleMelee(v, 1, 3);
    m += HexsideMeleeModifier(x, y);
    // Either the terrain table or the plain halving for a chateau applies, never both.
    if (_rules & OptionalRule::MeleeTerrainModifiers)
        m += _parameters._terrainCombat[static_cast<int>(Terrain(d.x, d.y))];
    else if (Terrain(d.x, d.y) == TerrainType::Chateau)
        v = ScaleMelee(v, 1, 2);
    m += _parameters.WeatherAttackMod(_weather);
    m += QualityFatigueModifier(unit, 10, 20, 40);
    if (leaderInHex)
        m += 20;
    // The percentages are added first and applied once: 300 men with +40 for the flank, +20 for a
    // leader and -10 for fire make 300 x 150 / 100 = 450.
    _melee.attackerForce += Modified(v, m);
    _melee.attackerCounterPoints += CounterPoints(unit);
    _melee.attackerStackingStrength += StackStrength(unit);
    if (!Record::IsSkirmisher(unit))
        _melee.attackersAllSkirmishers = false;
}

// With strict the unit must be in a charge, have moved and have a clear step into the hex; without
// it only the arm, its own hex and the target are judged. Defenders in square or mounted rule a
// charge out in both cases.
bool Melee::IsChargingCavalry(const UnitState& unit, int x, int y, int defenderX, int defenderY, bool strict) const
{
    if (!Record::IsCavalry(unit))
        return false;
    if (strict &&
        !(Record::IsCharging(unit) && unit.movementUsed != 0 && !IsObstructedStep(x, y, defenderX, defenderY, true)))
        return false;
    if (IsObstructedHex(x, y, true) || FormedInSquareOrMounted(defenderX, defenderY))
        return false;
    if (OnlySkirmishers(defenderX, defenderY) && Terrain(defenderX, defenderY) == TerrainType::Building)
        return false;
    // Militia cavalry charges only where at least one gun, skirmisher or routed unit is in the
    // target hex.
    if (unit.item->IsMilitia())
        return AnyInHex(defenderX, defenderY, [](const UnitState& r) {
            return Record::IsGun(r) || Record::IsSkirmisher(r) || Record::IsRouted(r);
        });
    return true;
}

bool Melee::FlankAttack(int x, int y) const
{
    // Comes before the test for squares, so defenders who have all fought already are open to a
    // flank attack from every side, whatever their formation.
    if (AllDefendersMeleed())
        return true;
    const HexPos d = _melee.defendingHex;
    if (OnlySkirmishers(d.x, d.y) || FormedInSquare(d.x, d.y))
        return false;
    // One formed unit facing the attacking hex, or one in square, is enough to deny the flank for
    // the whole stack.
    bool faced = false;
    ForEachInHex(d.x, d.y, [&](const UnitState& r) {
        faced = faced || Record::IsInSquare(r) ||
                (Record::IsUnit(r) && !Record::IsSkirmisher(r) && IsInArc(d.x, d.y, r.facing, x, y));
    });
    return !faced;
}

// Weighs the strength able to fire at this hex against the strength committed from it. Against 400
// attackers, 400 firing cost 20, 200 to 399 cost 10, and fewer cost nothing.
int Melee::DefensiveFirePenalty(int x, int y) const
{
    const HexPos d = _melee.defendingHex;
    const int firing = SumInHex(d.x, d.y, [&](const UnitState& r) {
        // Squares and skirmishers fire all round, so their facing is not asked.
        const bool facing = Record::IsInSquare(r) || Record::IsSkirmisher(r) || IsInArc(d.x, d.y, r.facing, x, y);
        return facing && CanUnitFire(r) ? r.strength : 0;
    });
    const int attacking = CommittedStrength(x, y);
    if (firing >= attacking)
        return 20;
    return firing >= attacking / 2 ? 10 : 0;
}

bool Melee::AttackerHindered(const UnitState& unit, int x, int y) const
{
    const HexPos d = _melee.defendingHex;
    if (Record::IsDisordered(unit))
        return true;
    const bool column = Record::IsInTravel(unit);
    // The attacker's own hex and the hexside to be crossed count here. A column is spared unless
    // it is cavalry; the terrain of the defending hex matters only for infantry columns under the
    // optional rule.
    const bool rough = IsDisorderTerrain(x, y, true) || IsObstructedHexside(x, y, DirectionTo(x, y, d.x, d.y), _season);
    if (rough && (!column || Record::IsCavalry(unit)))
        return true;
    return (_rules & OptionalRule::ColumnMovementRestriction) && Record::IsInfantry(unit) && column &&
           IsDisorderTerrain(d.x, d.y, true);
}

// Hexside layers and breastworks do not add up, only the lowest counts: -20 and -30 give -30. The
// climb is added on top.
int Melee::HexsideMeleeModifier(int x, int y) const
{
    const HexPos d = _melee.defendingHex;
    // Seen from the defending hex, because the hexsides and breastworks are read there.
    const Direction toward = DirectionTo(d.x, d.y, x, y);
    int worst = 0;
    // The values of the layers follow those of the terrain types in the same table, hence the
    // offset.
    for (int layer = 0; layer < HexsideLayerCount; ++layer)
        if (Hexsides(d.x, d.y, static_cast<HexsideLayer>(layer)).Contains(toward))
            worst = std::min(worst, _parameters._terrainCombat[TerrainTypeCount + layer]);
    if (Breastworks(d.x, d.y).Contains(toward))
        worst = std::min(worst, _parameters._breastworksFireModifier);
    // Only an uphill attack is changed; attacking downhill brings no bonus.
    const int climb = Elevation(d.x, d.y) - Elevation(x, y);
    if (climb > 0)
        worst += _parameters._elevationCombat * climb;
    return std::max(worst, -90);
}

// ---- Defenders ----

void Melee::SetBridgeDefender(int x, int y)
{
    _melee.defenderForce = std::as_const(_bridges)[x][y].capacity;
    _melee.defenderActual = _melee.defenderForce;
    // The flag starts as true, and here no unit exists that could clear it.
    _melee.defendersAllMounted = false;
}

void Melee::ComputeDefenderForce(int x, int y)
{
    _melee.defenderForce = 0;
    _melee.defendersAllMounted = true;
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        ++position;
        AddDefenderForce(*record, x, y);
        _melee.defenderSeed += UnitEventSeed(*record, x, y, _turn, _phase, position);
    }
    // An empty hex has no unit to clear the flag set above, and would otherwise pass for all
    // mounted.
    if (_melee.defenderForce == 0)
        _melee.defendersAllMounted = false;
}

// Guns and skirmishers sheltering in a square are left out against horse. ApplyDefenderLosses asks
// the same question, so a unit left out takes no loss either.
bool Melee::CountsAsDefender(const UnitState& unit) const
{
    if (!Record::IsUnit(unit) || Record::IsUncrewed(unit))
        return false;
    const HexPos d = _melee.defendingHex;
    const bool squareAgainstHorse = _melee.attackersAllMounted && FormedInSquare(d.x, d.y);
    return !(squareAgainstHorse && (Record::IsGun(unit) || Record::IsSkirmisher(unit)));
}

void Melee::AddDefenderForce(const UnitState& unit, int x, int y)
{
    if (!CountsAsDefender(unit))
        return;
    const bool gun = Record::IsGun(unit);
    // Gun strength counts guns. Two factors turn it into men for the actual strength and into
    // fighting value for the force.
    const int actual = gun ? unit.strength * _parameters._strengthPoint : unit.strength;
    _melee.defenderActual += actual;
    int v = gun ? unit.strength * _parameters._artilleryMeleeValue : actual;
    const char weapon = unit.item->Weapon();
    if (weapon == LanceWeapon)
        v = ScaleMelee(v, 3, 4);
    if (!_parameters.HasBayonet(weapon))
        v = ScaleMelee(v, 1, 3);
    if (Record::IsDismountedCavalry(unit))
        v = ScaleMelee(v, 3, 4);
    const bool isolated = Record::HasFlags(unit, UnitFlag::Isolated);
    // Isolated routed units are worth 0, even fanatical ones. If nobody else defends, the force is
    // 0 and Resolve treats the melee as an overrun.
    if (Record::IsRouted(unit))
        v = isolated ? 0 : ScaleMelee(v, 1, 3);
    else if (isolated && !unit.IsFanatical())
        v = ScaleMelee(v, 1, 2);
    const bool column = Record::IsInTravel(unit);
    const bool rough = IsDisorderTerrain(x, y, true);
    // Disorder and bad terrain share one cut: a disordered unit on rough ground still keeps two
    // thirds.
    if (Record::IsDisordered(unit) || (rough && (!column || Record::IsCavalry(unit))) ||
        ((_rules & OptionalRule::ColumnMovementRestriction) && Record::IsInfantry(unit) && column && rough))
        v = ScaleMelee(v, 2, 3);
    if ((ChargedInFlank(unit, x, y) || CavalryAgainstSupport(unit, x, y)) && IsOpenTerrain(x, y))
        v = ScaleMelee(v, 1, 3);
    int m = QualityFatigueModifier(unit, 0, 10, 20);
    // Unlike in attack, any leader in the hex will do.
    if (HasLeader(x, y))
        m += 20;
    // A routed unit of 300 with bayonets, neither isolated nor otherwise cut, falls to 100; with a
    // leader and neutral quality it counts 120.
    _melee.defenderForce += Modified(v, m);
    _melee.defenderCounterPoints += CounterPoints(unit);
    if (!Record::IsMountedCavalry(unit))
        _melee.defendersAllMounted = false;
}

bool Melee::ChargedInFlank(const UnitState& unit, int x, int y) const
{
    if (Record::IsInSquare(unit))
        return false;
    bool charged = false;
    ForEachAround([&](const UnitState& r, int nx, int ny) {
        // Skirmishers have no protected front, so a charge from any side may catch them.
        const bool outsideFront = Record::IsSkirmisher(unit) || !IsInArc(x, y, unit.facing, nx, ny);
        charged =
            charged || (Record::HasFlags(r, UnitFlag::Committed) && Record::IsCavalry(r) && Record::IsCharging(r) &&
                        r.movementUsed > 0 && outsideFront && r.facing.IsSelfOrClockwise(DirectionTo(nx, ny, x, y)));
    });
    return charged;
}

// No charge is asked for here: committed mounted cavalry in any neighbouring hex is enough against
// a unit of these kinds.
bool Melee::CavalryAgainstSupport(const UnitState& unit, int, int) const
{
    const bool support =
        Record::IsLeader(unit) || Record::IsWagon(unit) || Record::IsSkirmisher(unit) || Record::IsGun(unit);
    if (!support)
        return false;
    bool cavalry = false;
    ForEachAround([&](const UnitState& r, int, int) {
        cavalry = cavalry || (Record::HasFlags(r, UnitFlag::Committed) && Record::IsMountedCavalry(r));
    });
    return cavalry;
}
