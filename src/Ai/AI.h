// The AI layer of the engine object: what every step of the computer opponent shares. The
// five per-hex distance maps to the enemy and the attack-claim map, each side's control mode
// and fog-of-war flag, the orders with their step cursor and the tuning values; the engine's
// operations answered from them, the orders' areas kept in step with the units, the log line
// and the layer's part of the battle file.
#pragma once

#include "AIOrders.h"
#include "AITuning.h"
#include "Column.h"
#include "HexPos.h"

#include <climits>
#include <istream>
#include <ostream>
#include <vector>

class AI : public Column {
public:
    // The computer opponent's control modes of a side.
    enum Mode : int { Manual = 0, CommandControl = 1, Automatic = 2 };
    // The distance maps by index.
    enum MapKind : int { EnemyMap = 0, CavalryMap = 1, InfantryMap = 2, ArtilleryMap = 3, FormedMap = 4 };
    static constexpr int MapCount = 5;

    AI();
    ~AI() override;

    // ---- The engine's virtual operations answered here ----
    bool UnitsShown(int x, int y) const override;
    int AIMode(int side) const override;
    int AIStackPercent() const override;
    int AIChateauStackPercent() const override;
    int AINearDistance(int side) const override;
    bool HasFogOfWar(int side) const override;
    bool Load() override;
    int AICloseDistance() const override;
    int AIMaxDistance() const override;
    void RebuildAIMaps() override;
    int AIEnemyDistance(int x, int y) const override;
    int AICavalryDistance(int x, int y) const override;
    int AIInfantryDistance(int x, int y) const override;
    int AIArtilleryDistance(int x, int y) const override;
    int AIFormedDistance(int x, int y) const override;
    bool OpponentUsesFogOfWar(int side) const override;

    // ---- Battle, phase and battle file ----
    bool StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source = "scenario file");
    const XCString& EnterPhase(
        XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes, TurnNumbers& numbers);
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file");
    bool WriteBattle(std::ostream& out) const;

    // ---- Orders and their areas ----
    void ClearAttackClaims();
    bool IsHexShown(int x, int y) const;
    void ClearOrders();
    void DropOrders(int side);
    int OrderKindOf(const Item* item) const;
    bool FindUnitOrder(const UnitState& record, AIOrder& order) const;
    bool IsUnitOrderDefend(const UnitState& record) const;
    bool IsOwnExitHex(int x, int y, int side) const;
    void RecordUnitsInAreas(int x, int y, int side);
    void RecordAllUnits(int side);
    void RecordFormationUnitsAt(int x, int y, AIOrder& order, int side);
    void RecordFormationUnits(AIOrder& order, int side);
    void RebuildOrderArea(AIOrder& order, int side);
    void RebuildAreas(int side);
    void RecordArrivals();

    // ---- The step cursor ----
    void MeasureEnemyRange(const AIOrder& order);
    int ScanCode(const AIOrder& order) const;
    void StartCursor();
    void NextAreaHex();
    void NextRasterHex();
    void StartRasterCursor();
    // The cursor order moves to the next order of the side to move's list (null past the last).
    void NextCursorOrder();

    // The seed of the computer opponent's reproducible tie-breaks.
    int TieSeed() const;
    bool HasFortToward(int x, int y, int tx, int ty) const;
    // One line of "ai.log" when the log level asks for it.
    void Log(const char* tag, const AIOrder& order) const;

    // ---- Members ----
    std::vector<signed char> _maps[MapCount];
    std::vector<HexPos> _claims;
    int _nearestEnemy = INT_MAX;
    int _farthestEnemy = INT_MIN;
    int _modes[2] = {Manual, Manual};
    bool _fog[2] = {false, false};
    AIOrders _orders;
    XCList<AIOrder>::Node* _cursorOrder = nullptr;
    HexPos _cursorHex{-1, -1};
    int _scanCode = 0;
    AITuning _tuning;
};
