// The Forces layer of the engine object: on top of the map and the turn phase it holds
// the battle state (the units in each hex, the per-hex grids, the schedules, losses and
// scripts), introduces the engine's virtual operations and performs the elementary
// changes of that state. Its battle file lives in ForcesBattleFile.cpp (read through
// BattleFileReader), its message texts in ForcesMessageTexts.cpp and its schedules in
// ForcesSchedule.cpp.
#pragma once

#include "Direction.h"
#include "DirectionSet.h"
#include "FileError.h"
#include "ForcesRecords.h"
#include "HexGrid.h"
#include "HexPos.h"
#include "ItemList.h"
#include "ItemTypes.h"
#include "Map.h"
#include "OrderOfBattle.h"
#include "Phase.h"
#include "Season.h"
#include "UnitState.h"
#include "XCList.h"
#include "XCString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A value for each of the two sides, index = side.
using SidePair = std::array<std::int32_t, 2>;

// The arms of the casualty totals and loss values, first index of Forces::_losses.
enum LossArm : int {
    LossInfantry = 0,  // infantry men
    LossCavalry = 1,   // cavalry men
    LossArtillery = 2, // artillery guns
    LossWagons = 3,    // supply wagons
};

// The kinds of the automatic defensive fire range, first index of Forces::_autoFireRange.
enum AutoFireKind : int {
    AutoFireOther = 0,     // units other than artillery
    AutoFireArtillery = 1, // artillery
};

// The parts of a hex's per-turn state (Forces::_hexState).
struct HexStateBits {
    enum : std::int32_t {
        ArrivalMovement = 0xFF, // movement already used by arrivals entering the hex this turn
        KnownOccupied = 0x100,  // the hex is known to hold unseen enemy units
        Meleed = 0x200,         // the hex was meleed this turn
    };
};

// The fortification bits of a hex (Forces::_fortifications).
struct FortificationBits {
    enum : std::uint32_t {
        Abatis = 0x1, // abatis
        Trench = 0x2, // trench
    };
};

// The bits of Forces::_aiFlags.
struct AIFlagBits {
    enum : std::uint32_t {
        DistributeOrders = 0x1, // army and wing orders are distributed down the organisation
        KeepColumnsSide0 = 0x2, // side 0's units keep their columns
        KeepColumnsSide1 = 0x4, // side 1's units keep their columns
    };
};

// The casualty summary of both sides: totals and the victory points they are worth.
struct Casualties {
    SidePair infantry{};
    SidePair cavalry{};
    SidePair artillery{};
    SidePair wagons{};
    SidePair leaders{};
    SidePair infantryPoints{};
    SidePair cavalryPoints{};
    SidePair artilleryPoints{};
    SidePair wagonPoints{};
    SidePair leaderPoints{};
};

class Forces : public Map, public Phase {
public:
    // The battle-file version the engine writes.
    static constexpr int CurrentVersion = 14;
    // Loss grids that always exist, and the most there can be (one per nation slot).
    static constexpr int MinLossGrids = 3;
    static constexpr int MaxLossGrids = NationSlotCount;
    // Marker bit of loss grids 0, 1 and 2: gun wreck, dead horses, wagon wreck.
    static constexpr std::int32_t LossMarker = 0x4000;
    // Largest loss of one nation in one hex, below the marker bit.
    static constexpr std::int32_t MaxHexLoss = LossMarker - 1;

    // A 1 x 1 map, empty battle state, one default script, the grids allocated.
    Forces();
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;
    ~Forces() override;

    // ---- The engine's virtual operations that the windows and the tools call ----

    // The status line: date, side to move, phase and turn.
    virtual const XCString& StatusText(XCString& out) const;
    // The units of the hex are shown: its unit list is not empty.
    virtual bool UnitsShown(int x, int y) const;
    // The control mode of the side (AIMode); 0 manual.
    virtual int AIMode(int side) const;
    virtual bool HasFogOfWar(int side) const;
    // Loads the battle's map and order of battle and sizes the grids for the map; false,
    // with a 1 x 1 map, an empty order of battle and valid grids, when either fails.
    virtual bool Load();
    // The battle-file chain of the whole engine object: the most-derived layer's answer
    // reads (writes) the battle file with every layer's section, each layer first calling
    // its base's. Here: the Forces part alone (Read, Write). SaveBattle writes through it,
    // so a battle saved by the engine carries every section.
    virtual bool ReadBattle(std::istream& in, bool upgrade, const std::string& source = "battle file");
    virtual bool WriteBattle(std::ostream& out) const;

    // ---- Grids, reset and the scripts ----

    // Sizes every grid for the map's width and height with its initial cells: a battle built
    // in memory calls it once its map has its size.
    void AllocateGrids();
    // Clears the battle state; the grids keep their size, the three file paths and
    // _numbersOnly stay, and so does the order of battle.
    void Reset();
    // "A/I Script #%d" with n + 1.
    static XCString DefaultScriptName(int n);
    // Removes every entry of the selected script.
    void ClearSelectedAIScript();
    int AIScriptCount() const { return static_cast<int>(_aiScripts.size()); }
    // The script of the 0-based number (below AIScriptCount).
    AIScript& AIScriptAt(int index) { return _aiScripts.at(static_cast<std::size_t>(index)); }
    // Why the last Load failed (file and line where the reader gives them), unset after success.
    const FileError& LoadError() const { return _loadError; }

    // ---- The battle's data, for the game program and the tools ----

    const XCString& Title() const { return _title; }
    void SetTitle(const XCString& title) { _title = title; }
    // The battle-file version in force (the one written after an upgrade).
    int BattleVersion() const { return _version; }
    // The version of the last file read.
    int LoadedVersion() const { return _loadedVersion; }
    // The battle's files, joined to their folders "Maps", "OOBs" and "Data".
    const XCString& MapPath() const { return _mapFile; }
    const XCString& OrderOfBattlePath() const { return _oobFile; }
    const XCString& ParameterPath() const { return _parameterFile; }
    void SetFilePaths(const XCString& map, const XCString& orderOfBattle, const XCString& parameters);
    const OrderOfBattle& Oob() const { return _oob; }
    // Why the last Read failed (the file, the line, the record and what was wrong); not set
    // after a success. Its Text() is the message.
    const FileError& ReadError() const { return _readError; }
    // The records that the last Read left out or took for another item, each with its file,
    // line and record ("a unit path naming no item", "a path past a leaf").
    const std::vector<FileError>& DroppedRecords() const { return _droppedRecords; }
    // The units and leaders of the hex, top first; an empty list off the map.
    const XCList<UnitState>& HexUnits(int x, int y) const;
    void SetWeather(int weather) { _weather = weather; }
    // Lowering the ammunition in play is UseAmmunition; these set a battle's start.
    void SetArtilleryAmmo(int slot, int amount);
    void SetAIPosture(int slot, int orderKind);
    XCList<Reinforcement>& ScheduledReinforcements() { return _schedule; }
    const XCList<Reinforcement>& ScheduledReinforcements() const { return _schedule; }
    XCList<Release>& ScheduledReleases() { return _releases; }
    const XCList<Release>& ScheduledReleases() const { return _releases; }
    XCList<Withdrawal>& ScheduledWithdrawals() { return _withdrawals; }
    const XCList<Withdrawal>& ScheduledWithdrawals() const { return _withdrawals; }
    // The objective value and holder of the hex; off the map, no objective.
    ObjectiveHex Objective(int x, int y) const;
    void SetObjective(int x, int y, const ObjectiveHex& objective);
    // The side whose supply source the hex is, -1 none (also off the map).
    int SupplySource(int x, int y) const;
    void SetSupplySource(int x, int y, int side);
    void SetBridge(int x, int y, const Bridge& bridge);
    void SetBreastworks(int x, int y, DirectionSet set);
    void SetFortification(int x, int y, std::uint32_t bits);
    // Stores the OptionalRule bits; without ManualDefensiveFire the phase becomes Movement.
    void SetRules(std::uint32_t bits);
    void SetLossValues(const SidePair& infantry, const SidePair& cavalry, const SidePair& artillery,
                       const SidePair& wagons);
    void SetVictoryLevels(int first, int second, int third, int fourth);

    // ---- Hex queries (a hex off the map answers as an empty hex that is not revealed) ----

    int NationOfHex(int x, int y) const;
    // Inline for the hexes that hold no unit: most of those the path searches and the map
    // scans ask about.
    int SideOfHex(int x, int y) const { return HoldsUnits(x, y) ? SideOfOccupiedHex(x, y) : -1; }
    // The level at which the enemy of the hex's units sees it; 0 for an empty hex.
    int SpottedLevel(int x, int y) const;
    // The level at which the side sees the hex (0 not seen, 1 seen, 2 contact); 0 for another
    // side or a hex off the map.
    int SeenLevel(int side, int x, int y) const;
    // Sets the level at which the side sees the hex, as a message of the other player tells;
    // another side or a hex off the map changes nothing.
    void SetSeenLevel(int side, int x, int y, int level);
    bool IsFullySpotted(int x, int y) const;
    bool IsKnownOccupied(int x, int y) const;
    // A record that is neither leader nor supply wagon, neither routed nor uncrewed.
    bool HasCombatUnit(int x, int y) const;
    // Inline, as every weighed step asks both.
    DirectionSet Breastworks(int x, int y) const
    {
        return _breastworks.Contains(x, y) ? _breastworks[x][y] : DirectionSet();
    }
    bool HasFortification(int x, int y, std::uint32_t bits) const
    {
        return _fortifications.Contains(x, y) && (_fortifications[x][y] & bits) != 0;
    }
    // The loss grid of the nation slot at the hex, without the marker bit.
    int HexLosses(int x, int y, int slot) const;
    bool HasGunWreck(int x, int y) const;
    bool HasDeadHorses(int x, int y) const;
    bool HasWagonWreck(int x, int y) const;
    bool HasLosses(int x, int y) const;
    // The order of battle's slot count, at least MinLossGrids.
    int LossGridCount() const;
    // The arrival list of the side; -1 (or any value but 0 and 1) the side to move.
    XCList<UnitGroup>& Arrivals(int side);
    const XCList<UnitGroup>& Arrivals(int side) const;
    // The Movement phase, and the side to move has arrivals waiting.
    bool HasArrivalsToPlace() const;

    // ---- Units on the map, losses and formations ----

    // Scans the hexes column by column, each from the top; the 1-based position of the
    // first match with hex set, 0 (hex unchanged) when none. byCommander matches the
    // commanding leader of the item as its formation instead of the item itself.
    int FindItemOnMap(const Item* item, HexPos& hex, bool byCommander) const;
    // Puts a copy of the record into the hex with a position slot, on top or at the bottom.
    void PlaceUnit(const UnitState& record, int x, int y, bool atBottom);
    // Removes the records at the given 1-based positions (of the hex before any removal);
    // positions outside the stack and repeated positions are ignored.
    void RemoveUnits(int x, int y, const int positions[], int count);
    // Moves a scheduled reinforcement (one of _schedule) to its side's arrival list, at
    // (x, y) unless that is (-1, -1).
    void ArriveReinforcement(const Reinforcement* reinforcement, int x, int y);
    int LeaderLossValue(const LeaderCasualty& casualty) const;
    void CasualtySummary(Casualties& out) const;
    void RefreshFormationStrengths();

    // ---- Battle file (ForcesBattleFile.cpp, BattleFileReader) ----

    // Reads a whole battle file; read errors begin with source, the file's name.
    [[nodiscard]] bool Read(std::istream& in, bool upgrade, const std::string& source = "battle file");
    [[nodiscard]] bool ReadScenario(std::istream& in, const std::string& source = "battle file");
    bool Write(std::ostream& out) const;
    // Leaves no battle in use after a refused read: the battle state reset, a 1 x 1 map, an
    // empty order of battle and the grids allocated. The layers above call it when their
    // own section of a battle file is refused.
    void DiscardBattle();
    // Writes the battle (WriteBattle, with every layer's section) to path through a
    // temporary file beside it that replaces path only when complete; false, with error set
    // and an earlier file untouched, otherwise.
    bool SaveBattle(const std::string& path, std::string& error) const;

    // ---- Message texts (ForcesMessageTexts.cpp); each is read whole or not at all ----

    // The artillery ammunition of each nation slot and the casualty totals of each arm and
    // side, as a message of them holds them.
    struct AmmoAndLosses {
        std::array<std::int32_t, NationSlotCount> ammunition{};
        std::array<SidePair, 4> losses{};
    };
    // What a reader asks before it replaces the battle's data with what it read: true when
    // the new data may stand. A refusal leaves the battle as it was, and the read fails.
    using HexUnitsCheck = std::function<bool(HexPos hex, const XCList<UnitState>& now, const XCList<UnitState>& read)>;
    using CasualtiesCheck = std::function<bool(const XCList<LeaderCasualty>& now, const XCList<LeaderCasualty>& read)>;
    using AmmoAndLossesCheck = std::function<bool(const AmmoAndLosses& now, const AmmoAndLosses& read)>;

    bool ReadHexState(std::istream& in, HexPos hex, bool takeSpotted, const HexUnitsCheck& check = {});
    void WriteHexState(std::ostream& out, HexPos hex) const;
    bool ReadLeaderCasualties(std::istream& in, const CasualtiesCheck& check = {});
    void WriteLeaderCasualties(std::ostream& out) const;
    bool ReadAmmoAndLosses(std::istream& in, const AmmoAndLossesCheck& check = {});
    void WriteAmmoAndLosses(std::ostream& out) const;

    // ---- Members that the windows and the tools read ----

    // Battle-file version in force: 14 for writing; while a file is read, that file's.
    std::int32_t _version;
    // The battle's map file, held joined to its folder "Maps".
    XCString _mapFile;
    XCString _title;
    // OptionalRule bits of the battle.
    std::uint32_t _rules;
    OrderOfBattle _oob;
    // Strength on the map of every formation, rebuilt by RefreshFormationStrengths.
    XCList<FormationStrength> _formationStrengths;
    // The units and leaders in each hex, the head of the list the top of the stack.
    HexGrid<XCList<UnitState>> _hexUnits;
    HexGrid<ObjectiveHex> _objectiveHexes;
    // The side whose supply source the hex is, -1 none.
    HexGrid<std::int32_t> _supplySources;
    HexGrid<Bridge> _bridges;
    XCList<Reinforcement> _schedule;
    XCList<LeaderCasualty> _leaderCasualties;
    XCList<Release> _releases;
    XCList<Withdrawal> _withdrawals;
    // Per nation slot: artillery ammunition supply.
    std::array<std::int32_t, NationSlotCount> _artilleryAmmo;
    // Victory-point thresholds of the battle's result, rising.
    std::array<std::int32_t, 4> _victoryLevels;
    // Advantage percentage of the battle.
    std::int32_t _advantage;
    // [AutoFireKind][side]: 0 adjacent only (artillery 4 hexes), 1 half range + 1, 2 full range.
    std::array<SidePair, 2> _autoFireRange;
    // A Season.
    std::int32_t _season;
    // Fire, melee and bridge loss reports give bare numbers (option "onmap").
    bool _numbersOnly;
    // Number of the current weather entry of the parameter table, 0 none.
    std::int32_t _weather;
    // Units that left the map by exit hexes.
    XCList<UnitState> _exited;

protected:
    // ---- The engine's virtual operations that the layers above answer or call ----

    // The whole side is played by the computer.
    virtual bool IsComputerSide(int side) const;
    virtual int AIStackPercent() const;
    virtual int AIChateauStackPercent() const;
    virtual int AINearDistance(int side) const;
    virtual int Reserved() const;
    virtual void SpotFrom(int x, int y, int side, int range);
    virtual int NearestVisibleDistance(int x, int y, int side, int range);
    virtual int AICloseDistance() const;
    virtual int AIMaxDistance() const;

    // Keeps error as LoadError and logs it; false. A layer whose Load reads a file of its
    // own after the map and the order of battle reports its failure through it.
    bool RefuseLoad(FileError error);
    // A layer above that refuses its own section of a battle file keeps why here.
    void SetReadError(FileError error) { _readError = std::move(error); }
    // The selected script; null when the selected number names none.
    AIScript* SelectedAIScript();
    const AIScript* SelectedAIScript() const;
    std::vector<AIScript>& AIScripts() { return _aiScripts; }
    const std::vector<AIScript>& AIScripts() const { return _aiScripts; }
    // The AIOrderKind the computer gives the formations of the nation slot.
    int AIPosture(int slot) const { return _aiPosture.at(static_cast<std::size_t>(slot)); }
    // AIFlagBits.
    std::uint32_t AIFlags() const { return _aiFlags; }

    // ---- Hex queries and changes for the rules ----

    // Some unit is in the hex, which may lie off the map. Inline: scans of the whole map ask
    // it of every hex before anything dearer.
    bool HoldsUnits(int x, int y) const { return _hexUnits.Contains(x, y) && _hexUnits[x][y].First(); }
    // Records whose item is not a leader.
    int CountUnits(int x, int y) const;
    bool IsHexRevealed(int x, int y) const;
    bool WasMeleed(int x, int y) const;
    // The movement already used by arrivals entering the hex this turn.
    int ArrivalMovementUsed(int x, int y) const;
    void MarkKnownOccupied(int x, int y);
    void ClearKnownOccupied(int x, int y);
    void MarkMeleed(int x, int y);
    // Sets the movement used by arrivals in the hex (0 to 0xFF), keeping its flag bits.
    void SetArrivalMovementUsed(int x, int y, int movement);
    void ClearSpotted();
    void AddBreastworks(int x, int y, Direction d);
    // Lowers the nation's artillery ammunition by amount, not below 0.
    void UseAmmunition(int slot, int amount);

    // ---- Units on the map and losses, for the rules ----

    // Moves the record (one of the hex's) to the eliminated units.
    void EliminateUnit(int x, int y, const UnitState* record);
    // Hands the detachment-parent mark of the record (one of the hex's) to the nearest
    // record of the same item without it.
    void PassParentMark(int x, int y, UnitState* record);
    // Moves the selected records one step to the bottom of the destination and answers how
    // many moved; the first that many positions then hold their new positions there.
    // Positions outside the stack and repeated ones are dropped from the selection.
    int TransferUnits(int fromX, int fromY, int toX, int toY, int positions[], int count);
    void AssignPositionSlot(UnitState& record, int x, int y) const;
    void AssignPositionSlots(UnitState* const records[], int count, int x, int y, bool fromOpposite) const;
    // Exchanges the hex's unit list and objective holder with the given ones.
    void RestoreHex(int x, int y, XCList<UnitState>& list, int& holder);
    void AddLoss(const Item* item, int x, int y, int amount, bool horses, bool wreck);
    int LossValue(const UnitState& record) const;

    // ---- Battle-file sections and turn-start schedules the layers above run ----

    bool ReadLosses(std::istream& in);
    bool ReadSpotted(std::istream& in);
    const XCString& TurnStartReport(XCString& out, XCList<ReinforcementNumber>& reinforcementNumbers,
                                    XCList<int>& releaseNumbers, XCList<int>& withdrawalNumbers,
                                    XCList<HexPos>& changedHexes);
    const XCString& ReinforcementArrivals(XCString& out, XCList<ReinforcementNumber>& reinforcementNumbers);
    const XCString& ReleaseUnits(XCString& out, XCList<int>& releaseNumbers, XCList<HexPos>& changedHexes);
    const XCString& Withdrawals(XCString& out, XCList<int>& withdrawalNumbers, XCList<HexPos>& changedHexes);
    const XCString& ReleaseSpottedFixedUnits(XCString& out, XCList<HexPos>& changedHexes);

    // The breastworks and fortifications of every hex, for the path searches that keep a
    // copy of the map's state.
    const HexGrid<DirectionSet>& BreastworkGrid() const { return _breastworks; }
    const HexGrid<std::uint32_t>& FortificationGrid() const { return _fortifications; }

    // ---- State that the layers above keep up to date ----

    // Per side: the level at which that side sees each hex (0 not seen, 1 seen, 2 contact),
    // recomputed by the spotting layer.
    std::array<HexGrid<std::int32_t>, 2> _spotted;
    // The eliminated units; the replacement layer adds the units of a hex it eliminates.
    XCList<UnitState> _eliminated;

private:
    // SideOfHex of a hex that holds units.
    int SideOfOccupiedHex(int x, int y) const;
    // The casualty totals of the file version in force, into losses; false when they do not read.
    bool ReadLossTotals(std::istream& in, std::array<SidePair, 4>& losses) const;
    // Frees every grid; none may be used until AllocateGrids runs again.
    void FreeGrids();
    // Keeps the first min(count, n) scripts and adds empty, unnamed ones up to n (at least 1).
    void ResizeAIScripts(int n);
    // Every list that points into the order of battle is emptied (before it is replaced).
    void DropItemReferences();
    // The Load failure: 1 x 1 map, empty order of battle, grids allocated, then RefuseLoad.
    bool FailLoad(FileError error);
    bool LoadMapPart();
    bool LoadOrderOfBattlePart();
    // A held file name and the path it resolved to.
    struct ResolvedFile {
        std::string name;
        std::string path;
    };
    // The path of the held name: the one found for that very name just before, when there is
    // one (taken, so that it serves once), else resolved in the folder now.
    static bool ResolveHeld(ResolvedFile& found, const char* folder, const XCString& held, std::string& path,
                            std::string& problem);
    void ResetAIScripts();
    // Reset without the grids, for a read that sizes them once the map is known.
    void ResetState();

    // The first record (top first) that is not uncrewed; when all are, the first; null
    // for an empty hex.
    const UnitState* OwnerUnit(int x, int y) const;
    UnitState* OwnerUnit(int x, int y);
    const XCList<UnitState>* UnitsAt(int x, int y) const;
    XCList<UnitState>::Node* NodeOf(int x, int y, const UnitState* record);
    // The nodes of the given positions, in selection order, without invalid or repeated ones.
    int SelectedNodes(int x, int y, const int positions[], int count, std::vector<XCList<UnitState>::Node*>& nodes);
    void ClearFortification(int x, int y, std::uint32_t bits);
    void GetLossValues(SidePair& infantry, SidePair& cavalry, SidePair& artillery, SidePair& wagons) const;
    // The position slots, other than None, of the hex's leaders (or of its other records).
    DirectionSet UsedPositionSlots(int x, int y, bool leaders) const;
    // The facing turned as little as possible so that d is one of its two front hexsides.
    static Direction FacingTowards(Direction facing, Direction d);
    bool HasEnemyAdjacent(int x, int y, int side) const;
    void SwapHexUnits(int x, int y, XCList<UnitState>& list);
    // Adds the count and the points of every leader casualty with a hex, by side.
    void LeaderCasualtyPoints(SidePair& counts, SidePair& points) const;
    // Moves the battle state with a map shifted by (dx, dy) and sized width x height
    // (-1 keeps the current size): every per-hex value moves, what lands beyond the size
    // is cleared, and every hex the lists keep moves with it, kept inside the size (script
    // objectives that leave it are removed). The grids keep the size of the map in force.
    void ShiftPositions(int dx, int dy, int width, int height);
    void ShiftHexes(int dx, int dy, int width, int height);
    void ShiftStoredHexes(int dx, int dy, int width, int height);

    void WriteHeader(std::ostream& out) const;
    void WriteLosses(std::ostream& out) const;
    bool ReadAIScripts(std::istream& in);
    void WriteAIScripts(std::ostream& out) const;
    void ConvertOldFile();

    bool WithdrawOrganisation(const Item* organisation, XCList<HexPos>& changedHexes);
    void ClearHexStates(XCList<HexPos>& changedHexes);
    bool ReleaseDue(const Release& release);
    // The roll of a release or withdrawal: at most its chance.
    bool ChanceRoll(int chance);
    bool ScriptHasDueEntry(const Item* organisation) const;
    HexPos ChooseArrivalHex(const Reinforcement& reinforcement);
    void SetFixedFlag(const ItemView& organisations, XCList<HexPos>& changedHexes, bool release);
    const XCString& ReleaseOrganisation(XCString& out, const Item* item, XCList<int>& releaseNumbers,
                                        XCList<HexPos>& changedHexes);

    // Version of the last file read.
    std::int32_t _loadedVersion;
    // The file read has version 3 or more.
    bool _newFormat;
    // The battle's order-of-battle and parameter files, held joined to their folders "OOBs" and "Data".
    XCString _oobFile;
    XCString _parameterFile;
    // [LossArm][side]: casualty totals.
    std::array<SidePair, 4> _losses;
    // [LossArm][side that suffered them]: victory points per 25 infantry, per 25 cavalry,
    // per gun, per 10 wagons.
    std::array<SidePair, 4> _lossValues;
    // Per nation slot: the AIOrderKind the computer gives the nation's formations.
    std::array<std::int32_t, NationSlotCount> _aiPosture;
    // AIFlagBits.
    std::uint32_t _aiFlags;
    // The computer-opponent scripts (at least one) and the 0-based number of the selected one.
    std::vector<AIScript> _aiScripts;
    std::int32_t _selectedAIScript;
    std::vector<FileError> _droppedRecords;
    // Why the last Read failed (the file, the line, the record and what was wrong); not set
    // after a success. A failed Read leaves nothing of the file in use: the battle state is
    // reset, the map is 1 x 1, the order of battle empty and the three paths are those
    // before the read.
    FileError _readError;
    FileError _loadError;
    HexGrid<DirectionSet> _breastworks;
    // Per side: reinforcement groups that arrived and wait to be placed.
    std::array<XCList<UnitGroup>, 2> _arrivals;
    // Per nation slot: losses in each hex; LossGridCount of them are allocated.
    std::array<HexGrid<std::int32_t>, MaxLossGrids> _lossGrids;
    // FortificationBits of each hex.
    HexGrid<std::uint32_t> _fortifications;
    // HexStateBits of each hex, cleared at the beginning of each turn.
    HexGrid<std::int32_t> _hexState;
    // Unit records carried in the battle file, at most one per item; written back only.
    XCList<UnitState> _storedUnits;

    // What the battle file's reader resolved the held map and order-of-battle names to just
    // before it calls Load, so that Load does not resolve them again.
    ResolvedFile _resolvedMap;
    ResolvedFile _resolvedOrderOfBattle;

    // The battle file's reader fills the state it reads in place; its writer reads it.
    friend class BattleFileReader;
    friend class BattleFileWriter;
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class ForcesView;
};
