// The AI layer of the engine object: what every step of the computer opponent shares. The
// five per-hex distance maps to the enemy and the attack-claim map, each side's control mode
// and fog-of-war flag, the orders with their step cursor and the tuning values; the engine's
// operations answered from them, the orders' areas kept in step with the units, the log line
// and the layer's part of the battle file. The bodies: AI.cpp (answers, battle and phase,
// orders), AIMaps.cpp (distance and claim maps), AICursor.cpp (the step cursor),
// AIBattleFile.cpp (the battle-file section).
#pragma once

#include "AIOrders.h"
#include "AITuning.h"
#include "Column.h"
#include "HexGrid.h"
#include "HexPos.h"
#include "LineStreamBuffer.h"

#include <climits>
#include <istream>
#include <ostream>
#include <string>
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
    // A side other than 0 and 1 is Manual, without fog, with side 0's near distance.

    // The base answer; for a hex whose side plays with fog of war only at spotted level 1.
    bool UnitsShown(int x, int y) const override;
    int AIMode(int side) const override;
    int AIStackPercent() const override;
    int AIChateauStackPercent() const override;
    int AINearDistance(int side) const override;
    bool HasFogOfWar(int side) const override;
    // The lower layers' load, then the maps sized for the (new) map.
    bool Load() override;
    int AICloseDistance() const override;
    int AIMaxDistance() const override;
    // The five maps for the side to move (AIMaps.cpp).
    void RebuildAIMaps() override;
    // Hexes to the nearest seed of the map, at most the horizon (AIMaxDistance); a hex off
    // the map, or before the maps are built, answers the horizon.
    int AIEnemyDistance(int x, int y) const override;
    int AICavalryDistance(int x, int y) const override;
    int AIInfantryDistance(int x, int y) const override;
    int AIArtilleryDistance(int x, int y) const override;
    int AIFormedDistance(int x, int y) const override;
    bool OpponentUsesFogOfWar(int side) const override;

    // ---- Battle, phase and battle file ----

    // Drops the orders, opens the scenario's battle and clears the claims; false when the
    // scenario fails.
    bool StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source = "scenario file") override;
    // The phase processing, the orders' areas brought up to date and the cursor put on the
    // first order of the side to move. A side to move under computer control has its
    // distance maps rebuilt before the cursor measures its first order. The report is ""
    // for a side that plays with fog of war.
    const XCString& EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                               TurnNumbers& numbers) override;
    // The battle file (AIBattleFile.cpp), then this layer's section: each side's orders and
    // the cursor line "k x y", followed, when any order has a working order number, by the
    // numbers of side 0's orders and then side 1's in written order, and when a script entry
    // no longer has the number of its place, by every script entry's number too (so that
    // scripted orders keep their precedence over a save and load). A file that ends after
    // the lower part (a scenario as shipped)
    // reads with no orders, and HasAISections() is then false: the layers above read
    // nothing either. Every value is checked; a refused section sets the read error
    // (its Text() "source, line n: why"), leaves no battle in use (DiscardBattle) and answers false.
    // After a read the distance maps are rebuilt and, in the movement phase, the cursor
    // order's enemy band measured.
    bool ReadBattle(std::istream& battle, bool upgrade, const std::string& source = "battle file") override;
    // The lower part, then this layer's section; false only when the lower part fails.
    bool WriteBattle(std::ostream& out) const override;
    // The last ReadBattle found the computer opponent's sections after the lower part.
    bool HasAISections() const { return _aiSections; }
    // Each side's orders, as the tools count them.
    const AIOrders& Orders() const { return _orders; }

    // ---- Orders and their areas ----

    // Every claim (-1, -1); the claim map is sized for the map first when it is not.
    void ClearAttackClaims();
    // May an action of the side to move in the hex be shown to the player.
    bool IsHexShown(int x, int y) const;

protected:
    // ---- What the computer opponent's steps above share ----

    // The 1-based line of the battle file at which the sections above this layer begin
    // (set by ReadBattle); they count their lines from it for their errors.
    int SectionLine() const { return _sectionLine; }
    // The record of a refusal of the battle file at line of the read's stream (its Text()
    // "source, line n: what"), or the line reader's own error when it has one.
    static FileError BattleFileError(const LineStreamBuffer& read, int line, const std::string& what);

    // Orders and their areas.
    // The hex from which an attack on the enemy hex is claimed; (-1, -1) none or off the map.
    HexPos Claim(int x, int y) const;
    void SetClaim(int x, int y, HexPos from);
    void ClearOrders();
    void DropOrders(int side);
    int OrderKindOf(const Item* item) const;
    // The order of the unit's own item, else of its formation.
    bool FindUnitOrder(const UnitState& record, AIOrder& order) const;
    bool IsUnitOrderDefend(const UnitState& record) const;
    bool IsOwnExitHex(int x, int y, int side) const;
    void RecordUnitsInAreas(int x, int y, int side);
    void RebuildOrderArea(AIOrder& order, int side);
    void RebuildAreas(int side);

    // The step cursor (AICursor.cpp).
    // The cursor hex on the corner of the cursor order's area that faces its objective
    // (measuring the order's enemy band first in the movement phase); none for no cursor
    // order or an empty area.
    void StartCursor();
    // The next hex of the cursor order's area in scan order; (-1, -1) past the last.
    void NextAreaHex();
    // The next hex of the whole map, row by row; (-1, -1) past the last.
    void NextRasterHex();
    void StartRasterCursor();
    // The cursor order becomes the next order of the side to move's list (null past the
    // last) and the cursor starts on it (StartCursor): what a step does when an order's area
    // is exhausted.
    void NextCursorOrder();
    // The cursor order becomes the first order of the side to move (null when it has none)
    // and the cursor starts on it.
    void FirstCursorOrder();

    // The seed of the computer opponent's reproducible tie-breaks: the cursor hex and the
    // battle's date and time.
    int TieSeed() const;
    // The hex has a fort on a hexside facing the target hex.
    bool HasFortToward(int x, int y, int tx, int ty) const;
    // One line of "ai.log" when the log level asks for it.
    void Log(const char* tag, const AIOrder& order) const;

    static bool IsSide(int side) { return side == 0 || side == 1; }

    // The state of the computer opponent that its steps read and change.
    int SideMode(int side) const { return _modes[side]; }
    bool SideFog(int side) const { return _fog[side]; }
    void SetSideControl(int side, int mode, bool fog)
    {
        _modes[side] = mode;
        _fog[side] = fog;
    }
    AIOrders& OrderLists() { return _orders; }
    const AIOrders& OrderLists() const { return _orders; }
    XCList<AIOrder>::Node* CursorOrder() const { return _cursorOrder; }
    void SetCursorOrder(XCList<AIOrder>::Node* order) { _cursorOrder = order; }
    const HexPos& CursorHex() const { return _cursorHex; }
    // The scan direction of the cursor order.
    int CursorScanCode() const { return _scanCode; }
    const AITuning& Tuning() const { return _tuning; }
    // The cursor order's enemy band: the nearest and the farthest enemy distance in its area
    // (INT_MAX and INT_MIN when none was measured).
    int NearestEnemy() const { return _nearestEnemy; }
    int FarthestEnemy() const { return _farthestEnemy; }

private:
    int _modes[2] = {Manual, Manual};
    bool _fog[2] = {false, false};
    AIOrders _orders;
    XCList<AIOrder>::Node* _cursorOrder = nullptr;
    HexPos _cursorHex{-1, -1};
    int _scanCode = 0;
    AITuning _tuning;
    int _nearestEnemy = INT_MAX;
    int _farthestEnemy = INT_MIN;

    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class AIView;

    void RecordAllUnits(int side);
    void RecordFormationUnitsAt(int x, int y, AIOrder& order, int side);
    void RecordFormationUnits(AIOrder& order, int side);
    void RecordArrivals();
    void MeasureEnemyRange(const AIOrder& order);
    int ScanCode(const AIOrder& order) const;
    // The text of the "ai.log" line (with its line end).
    std::string LogLine(const char* tag, const AIOrder& order) const;

    // [x][y], the horizon minus the distance to the nearest seed, 0 at and beyond it.
    HexGrid<signed char> _maps[MapCount];
    // [x][y], for an enemy hex the hex from which its attack is claimed.
    HexGrid<HexPos> _claims;

    // An enemy hex and the maps it seeds (bit k for map k).
    struct MapSeed {
        HexPos hex;
        unsigned maps = 0;
        bool operator==(const MapSeed&) const = default;
    };
    // The seeds and the horizon the maps were last spread from, while the maps hold that spread.
    bool _spreadKept = false;
    std::vector<MapSeed> _spread;
    signed char _spreadHorizon = 0;

    // The maps and the claim map sized for the map when they are not.
    void SizeMaps();
    void ClearMaps();
    std::vector<MapSeed> EnemySeeds() const;
    void SpreadMap(int map, const std::vector<MapSeed>& seeds, signed char horizon);
    int Distance(int map, int x, int y) const;
    void ClearCursor();
    void RecordArrival(const UnitGroup& group);

    bool ReadSection(std::istream& in, const std::string& source);
    // The working order numbers after the cursor hex; none (only blanks) leaves them 0.
    bool ReadSequences(const std::string& text, std::string& why);
    void WriteSequences(std::ostream& out) const;
    // The largest working order number a file may give.
    static constexpr int MaxSequence = 1000000;
    void MeasureAfterRead();

    bool _aiSections = false;
    int _sectionLine = 1;
};
