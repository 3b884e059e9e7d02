// The Count layer: what the checks and commands above it ask of units, hexes and stacks.
// Its movement half (CountMovement.cpp) gives the cost of one step of one unit, road rates,
// hexside, elevation, fortification and weather costs, facing and formation change costs
// and the time-of-day windows. The rest counts and sums the units of a hex or a selection
// for stacking and reports (Count.cpp), shares a stack's fire among its units and finds its
// front (CountFire.cpp), and gives zones of control, the threat of enemy units, morale, the
// rally value of leaders and the automatic-fire threshold (CountThreat.cpp).
//
// A movement cost of 0 means that the step cannot be made. A selection is a hex, an array
// of 1-based stacking positions and their count.
#pragma once

#include "Fatigue.h"
#include "HexPos.h"

#include <array>
#include <cstdint>
#include <vector>

class Count : public Fatigue {
public:
    Count() = default;
    ~Count() override = default;

    // ---- Movement costs (CountMovement.cpp) ----

    bool OpenHexInDirections(int x, int y, DirectionSet directions) const;
    // Movement a charging unit has used beyond its cavalry allowance.
    int ExtraMovement(const UnitState& unit) const;
    bool SelectionAllExtraMove(int x, int y, const int positions[], int count, int toX, int toY) const;

    // ---- Size tests (Count.cpp) ----

    bool IsOversizedLine(const UnitState& unit) const override;
    bool IsLargeUnit(const UnitState& unit) const;
    bool IsSmallUnit(const UnitState& unit) const;
    bool CanExtendLine(const UnitState& unit) const;

    // ---- Counting and sums (Count.cpp) ----

    int HexStackStrength(int x, int y) const;
    int NonLeaderCount(int x, int y) const;
    int HexStrength(int x, int y, bool guns) const;
    int SelectionUnitStrength(int x, int y, const int positions[], int count) const;
    int HexCombatStrength(int x, int y) const;
    int SkirmisherStrength(int x, int y) const;
    // The strength the map label shows.
    int DisplayStrength(int x, int y, bool ignored, bool& limbered, bool guns) const;

    // ---- Hex and unit tests (Count.cpp) ----

    bool ShelteredInSquare(const UnitState& unit, int x, int y) const;
    bool MixedOrganization(int x, int y, const UnitState& unit) const;
    bool AdjacentToSide(int x, int y, int side) const;
    bool EnemyCombatUnitsNear(int x, int y, int side) const;
    // The longest range, 100 down to 1, at which the weapon has a value; 0 when none.
    int MaxWeaponRange(char letter) const;

    // ---- Fire shares and the front of a stack (CountFire.cpp) ----

    // The last position at which the shares of the units whose front holds the toward hex
    // pass 66; 0 when they never do.
    int FrontLineIndex(int towardX, int towardY, int x, int y) const;
    int FrontUnitPosition(int towardX, int towardY, int x, int y) const;

    // ---- Zones of control, threat, morale (CountThreat.cpp) ----

    // Side -1 is the side to move; the zone is the enemy's.
    bool InEnemyZoc(int x, int y, int side) const;
    int EnemyThreat(int x, int y, int side, bool charge) const;
    int ThreatCheckChance(const UnitState& unit, int x, int y, int side) const;
    int MoraleValue(const UnitState& unit, int x, int y, bool fanaticBonus) const;

protected:
    // ---- Movement costs (CountMovement.cpp) ----

    int MoveCost(const UnitState& unit, int x, int y, Direction d, int moverCount, bool withBoats, int weight) const;
    int LineMoveCost(int x, int y, Direction facing, Direction d) const;
    int ColumnMoveCost(int x, int y, Direction d, int moverCount, int weight) const;
    int LimberedArtilleryMoveCost(int x, int y, Direction d, int moverCount, int weight) const;
    int HorseArtilleryMoveCost(int x, int y, Direction d, int moverCount, int weight) const;
    int SupplyWagonMoveCost(int x, int y, Direction d, int moverCount, int weight) const;
    int CavalryMoveCost(int x, int y, Direction d, int moverCount, int weight, bool charging,
                        bool beyondAllowance) const;
    bool HexsideBlocksMovement(int x, int y, Direction d) const;
    bool CreekRoadCrossing(int x, int y, Direction d) const;
    bool StreamRoadCrossing(int x, int y, Direction d) const;
    bool RoadConnects(int fromX, int fromY, int toX, int toY) const;
    bool FordCrossing(int fromX, int fromY, int toX, int toY) const;
    bool BridgeCarries(int fromX, int fromY, int toX, int toY, int weight) const;
    static int BridgeWeightClass(const UnitState& unit);
    int SelectionBridgeWeight(int x, int y, const int positions[], int count) const;
    bool CanUseRoad(int fromX, int fromY, int toX, int toY, int moverCount, int weight, bool enemyAllowed) const;
    // CanUseRoad with the enemy allowed, for a step across side d of a hex on the map into a
    // neighbour on the map, as the step costs know it.
    bool CanUseRoadAlong(int x, int y, HexPos to, Direction d, int moverCount, int weight) const;
    bool HasRoad(int x, int y) const;
    // The movement a reinforcement placed in the hex has already used.
    int EntryCostByRoad(int x, int y) const;
    bool IsOpenTerrain(int x, int y) const;
    // The damaged bridge in one of the two hexes ahead of the unit; (-1, -1) when none.
    HexPos RepairableBridgeAhead(const UnitState& unit, int x, int y) const;
    HexPos RepairableBridgeAdjacent(int x, int y) const;
    // The cost under the weather's move percent; a cost that is not 0 stays at least 1.
    int WeatherScaledCost(int value) const;
    int AboutFaceCost(const UnitState& unit) const;
    int ChangeFacingCost(const UnitState& unit) const;
    int SquareChangeCost(const UnitState& unit) const;
    int ExtendedLineChangeCost(const UnitState& unit) const;
    bool HasPointsForFormationChange(const UnitState& unit) const;
    void ChargeAboutFaceCost(int x, int y, const int positions[], int count);
    void ChargeFacingCost(int x, int y, const int positions[], int count);
    // Called after the change: cavalry's movement used moves to its new scale first.
    void ChargeFormationCost(int x, int y, const int positions[], int count);
    void ChargeSquareCost(int x, int y, const int positions[], int count);
    void ChargeExtendedLineCost(int x, int y, const int positions[], int count);
    int SelectionExtraMovement(int x, int y, const int positions[], int count) const;
    // Every non-leader carries boats and is in column, and there is one.
    bool SelectionAllFlagged(int x, int y, const int positions[], int count) const;
    bool SelectionAllShips(int x, int y, const int positions[], int count) const;
    bool IsDawn() const;
    bool IsDusk() const;
    bool IsDaylight() const;
    bool IsFullDay() const;
    bool IsNight() const;

    // ---- Counting and sums (Count.cpp) ----

    int CounterPoints(const UnitState& unit) const;
    int SelectionCounterPoints(int x, int y, const int positions[], int count) const;
    int HexCounterPoints(int x, int y) const;
    // Men counted against "Max Stacking".
    int StackStrength(const UnitState& unit) const;
    int SelectionStackStrength(int x, int y, const int positions[], int count) const;
    int SelectionNonLeaderCount(int x, int y, const int positions[], int count) const;
    int HexFightingUnitCount(int x, int y) const;
    int SelectionArtilleryStrength(int x, int y, const int positions[], int count) const;
    int HexArtilleryStrength(int x, int y) const;
    int HexLineStrength(int x, int y) const;
    int HexCavalryStrength(int x, int y, bool withDisordered) const;
    int FiredStrength(int x, int y, bool withSkirmishers) const;

    // ---- Hex and unit tests (Count.cpp) ----

    bool HasShip(int x, int y) const;
    // A unit that fired or fought this turn belongs to the formation (any when null).
    bool HasEngagedUnit(int x, int y, const Item* formation) const;
    static bool IsMountedCavalry(const UnitState& unit);
    static bool IsInfantryColumn(const UnitState& unit);
    static bool CanChangeFacingInLine(const UnitState& unit, bool squareMatters);
    bool SameHexSelectionComplete(int x, int y, const int positions[], int count) const;
    int NationOfSideInSelection(int x, int y, const int positions[], int count) const;
    bool HexHoldsParentOf(const UnitState& unit, int x, int y) const;
    int DistanceToParentUnit(const UnitState& unit, int x, int y) const;
    bool SkirmisherNearParent(const UnitState& unit, int x, int y) const;
    bool HexCannotFire(int x, int y) const;
    bool ArtilleryAmmoPlentiful(const UnitState& unit) const;

    // ---- Fire shares and the front of a stack (CountFire.cpp) ----

    // Per record of the hex, top first: its share of the hex's 100 fire points and its fire
    // multiplier (how many strength units of it fire); leaders and wagons -1.0 and 0,
    // records that get no share 0 and 0.
    void FireShares(std::vector<int>& shares, std::vector<double>& multipliers, int x, int y) const;
    bool HasFireShare(const UnitState& unit, int x, int y) const;
    // Drops the selected positions without share and multiplier; true when none is left.
    bool DropUnitsWithoutFireShare(int positions[], int& count, int x, int y) const;

    // ---- Zones of control, threat, morale (CountThreat.cpp) ----

    bool InKnownEnemyZoc(int x, int y, int side) const;
    // While one is open, each hex's zone-of-control answers are worked out once and then
    // kept: for the searches of one path query, during which no unit moves, turns or is
    // spotted. Memos may nest; the outermost one decides how long the answers hold.
    class ZocMemo {
    public:
        explicit ZocMemo(const Count& count);
        ~ZocMemo();
        ZocMemo(const ZocMemo&) = delete;
        ZocMemo& operator=(const ZocMemo&) = delete;

    private:
        const Count& _count;
    };
    int LeaderRatingNear(const UnitState& unit, int x, int y) const;
    int AutoFireThreshold(const UnitState& unit) const;
    // Calls visit(record) for each record of the hex, top first; none off the map.
    template <typename Visit> void ForEachInHex(int x, int y, Visit visit) const
    {
        if (!IsOnMap(x, y))
            return;
        for (const auto* node = _hexUnits[x][y].First(); node; node = node->_next)
            visit(node->_item);
    }
    // Sums value(record) over the hex or over the selection.
    template <typename Value> int SumInHex(int x, int y, Value value) const
    {
        int sum = 0;
        ForEachInHex(x, y, [&](const UnitState& record) { sum += value(record); });
        return sum;
    }
    template <typename Test> bool AnyInHex(int x, int y, Test test) const
    {
        bool found = false;
        ForEachInHex(x, y, [&](const UnitState& record) { found = found || test(record); });
        return found;
    }

    // Whether so many non-leaders may take the road rates into the hex: none always, two or
    // more never, one when the hex holds no non-leader (or, when allowed, an enemy).
    bool RoadRateAllowed(int moverCount, int toX, int toY, bool enemyAllowed) const;

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class CountView;

    // A bridge that carries every weight.
    static constexpr int FullBridge = 200;
    // The range within which enemy units threaten a hex.
    static constexpr int ThreatRange = 6;
    // The least strength that exerts a zone of control.
    static constexpr int ZoneStrength = 25;

    // ---- Movement costs (CountMovement.cpp) ----

    // The hexside, fortification and elevation part of a step; -1 when it cannot be made.
    int HexsideCost(int fromX, int fromY, int toX, int toY, Direction d,
                    const std::array<int, HexsideLayerCount>& costs, int climbCost) const;
    bool UnitBridgeCarries(int fromX, int fromY, int toX, int toY, const UnitState& unit) const;
    bool SelectionBridgeCarries(int fromX, int fromY, int toX, int toY, const int positions[], int count) const;
    // RoadConnects and BridgeCarries for a step across side d of a hex on the map into a
    // neighbour on the map.
    bool RoadConnectsAlong(int x, int y, Direction d) const;
    bool BridgeCarriesAlong(int x, int y, HexPos to, Direction d, int weight) const;
    int FormationChangeBase(const UnitState& unit) const;
    int FormationChangeCost(const UnitState& unit) const;

    // ---- Size tests (Count.cpp) ----

    bool IsModerateUnit(const UnitState& unit) const;

    // ---- Counting and sums (Count.cpp) ----

    int HexMountedCavalryStrength(int x, int y, Direction d) const;

    // ---- Hex and unit tests (Count.cpp) ----

    bool IsFrontOfStack(const UnitState& unit, int x, int y) const;
    int ArtilleryInRangeCount(const UnitState& unit) const;

    // ---- Fire shares and the front of a stack (CountFire.cpp) ----

    bool ScreensFire(const UnitState& unit, int towardX, int towardY, int x, int y) const;

    // ---- Zones of control, threat, morale (CountThreat.cpp) ----

    static bool ExertsZocToward(const UnitState& unit, Direction d);
    bool CanThreaten(const UnitState& enemy, int ex, int ey, int x, int y) const;
    int UnitThreat(const UnitState& enemy, int ex, int ey, int x, int y, int distance, bool charge) const;
    static int ThreatPercent(int morale, int threat);
    bool FlankCovered(const UnitState& unit, int x, int y) const;
    template <typename Value> int SumInSelection(int x, int y, const int positions[], int count, Value value) const
    {
        int sum = 0;
        for (const UnitState* record : SelectedRecords(x, y, positions, count))
            sum += value(*record);
        return sum;
    }
    // How one mover class pays for a step.
    struct MoverCosts {
        MoverClass roadTable;    // road rates
        MoverClass waterTable;   // the Stream entry of a path into water
        MoverClass hexsideTable; // hexside row and climb cost
        bool horseArtillery;     // terrain from two tables
    };
    int RoadRateMoveCost(int x, int y, Direction d, int moverCount, int weight, const MoverCosts& mover,
                         bool roadsAllowed) const;
    int RoadCost(int x, int y, HexPos to, Direction d, const MoverCosts& mover) const;
    int CrossCountryCost(int x, int y, HexPos to, Direction d, const MoverCosts& mover) const;
    int TerrainCost(MoverClass table, HexPos to) const;
    int HorseArtilleryTerrainCost(HexPos to) const;
    // The neighbour of a step that is not blocked; false otherwise.
    bool StepTarget(int x, int y, Direction d, HexPos& to) const;
    // The first neighbour in the directions whose bridge is damaged; (-1, -1) when none.
    HexPos RepairableBridgeAmong(int x, int y, const std::vector<Direction>& directions) const;
    // The scale of a cavalry unit's movement used against the infantry allowance.
    double CavalryScale(const UnitState& unit) const;
    int FacingCost(const UnitState& unit, const std::array<int, FacingArmCount>& costs) const;
    template <typename Cost>
    void ChargeCost(int x, int y, const int positions[], int count, bool (*takesPart)(const UnitState&), Cost cost);
    int MinutesOfDay() const;
    bool InWindow(int fromHour, int fromMinute, int toHour, int toMinute) const;
    void ScanLeaderRating(const UnitState& unit, int x, int y, bool higherFormationsOnly, int& best) const;
    bool ZocFrom(int x, int y, int side, bool knownOnly) const;
    bool ZocOfEnemy(int x, int y, int enemy, bool knownOnly) const;
    bool FlankHexHolds(const UnitState& unit, int x, int y, Direction d) const;
    int SideOfUnit(const UnitState& unit) const;

    // The open memo's answers by hex (y * width + x): the memo's stamp above the low 8 bits,
    // and for each enemy side and knownOnly a bit that the answer is known and the answer.
    mutable std::vector<std::uint32_t> _zocMemo;
    mutable std::uint32_t _zocMemoStamp = 0;
    mutable int _zocMemosOpen = 0;
};
