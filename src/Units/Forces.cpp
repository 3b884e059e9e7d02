// The Forces layer's data: construction, the default answers of the engine's virtual
// operations, the grids' allocation, the reset of the battle state, the loading of the
// battle's map and order of battle, and the computer-opponent script array.
#include "Forces.h"

#include "Auxiliary.h"
#include "BattleFileFormat.h"
#include "Logging.h"
#include "OrderOfBattleFile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

// Builds, resets and tears down the battle state, and replaces the map and order of battle when
// Load runs. Load first empties the lists that refer to order-of-battle items, then reads the map,
// then the order of battle, and sizes the grids last, because their dimensions come from the map
// and the number of loss grids from the order of battle. A failure of either part goes through
// FailLoad, which leaves a reset map, an empty order of battle and grids that match them, with the
// reason in _loadError. Reset clears the battle state but keeps both the map and the order of
// battle.
Forces::Forces()
    : _version(CurrentVersion),
      _rules(0),
      _artilleryAmmo{},
      _victoryLevels{},
      _advantage(0),
      _autoFireRange{{{1, 1}, {1, 1}}},
      _season(SeasonNone),
      _numbersOnly(false),
      _weather(0),
      _loadedVersion(CurrentVersion),
      _newFormat(true),
      _losses{},
      _lossValues{},
      _aiPosture{},
      _aiFlags(0),
      _selectedAIScript(0)
{
    ResetAIScripts();
    AllocateGrids();
}

Forces::~Forces()
{
    // The unit records point into the order of battle, which goes after them.
    FreeGrids();
    DropItemReferences();
}

// The plain answers from here to AIMaxDistance describe a battle without computer player or fog of
// war; a layer above overrides those it supports.
bool Forces::IsComputerSide(int) const { return false; }

bool Forces::UnitsShown(int x, int y) const
{
    const XCList<UnitState>* units = UnitsAt(x, y);
    return units && units->First();
}

int Forces::AIMode(int) const { return 0; }
int Forces::AIStackPercent() const { return 100; }
int Forces::AIChateauStackPercent() const { return 100; }
int Forces::AINearDistance(int) const { return 0; }
int Forces::Reserved() const { return 0; }
bool Forces::HasFogOfWar(int) const { return false; }
void Forces::SpotFrom(int, int, int, int) {}
int Forces::NearestVisibleDistance(int, int, int, int) { return 0; }
int Forces::AICloseDistance() const { return 0; }
int Forces::AIMaxDistance() const { return 0; }

// Needs the map and the order of battle in their final form, so it runs again after either
// changes.
void Forces::AllocateGrids()
{
    const int width = Width();
    const int height = Height();
    _hexUnits.Allocate(width, height);
    _hexState.Allocate(width, height, 0);
    for (HexGrid<std::int32_t>& grid : _spotted)
        grid.Allocate(width, height, 0);
    _objectiveHexes.Allocate(width, height, ObjectiveHex());
    const int lossGrids = LossGridCount();
    for (int slot = 0; slot < MaxLossGrids; ++slot) {
        // Slots past the count are freed, so a smaller order of battle does not keep loss grids
        // sized for an earlier map.
        if (slot < lossGrids)
            _lossGrids[slot].Allocate(width, height, 0);
        else
            _lossGrids[slot].Free();
    }
    _breastworks.Allocate(width, height, DirectionSet());
    _bridges.Allocate(width, height, Bridge());
    // The empty value is -1 because 0 is a side.
    _supplySources.Allocate(width, height, -1);
    _fortifications.Allocate(width, height, 0);
}

void Forces::FreeGrids()
{
    _hexUnits.Free();
    _hexState.Free();
    for (HexGrid<std::int32_t>& grid : _spotted)
        grid.Free();
    _objectiveHexes.Free();
    for (HexGrid<std::int32_t>& grid : _lossGrids)
        grid.Free();
    _breastworks.Free();
    _bridges.Free();
    _supplySources.Free();
    _fortifications.Free();
}

void Forces::Reset()
{
    ResetState();
    // The grids match the map, so allocating them again gives every cell its initial value.
    AllocateGrids();
}

// Leaves the hex grids alone, so a caller must allocate them afterwards; until then they still
// hold the old battle's units and marks.
void Forces::ResetState()
{
    _version = CurrentVersion;
    _loadedVersion = CurrentVersion;
    _newFormat = true;
    _title = "";
    _rules = 0;
    Phase::Reset();

    _losses = {};
    _lossValues = {};

    _schedule.Clear();
    for (XCList<UnitGroup>& arrivals : _arrivals)
        arrivals.Clear();
    _releases.Clear();
    _withdrawals.Clear();
    _leaderCasualties.Clear();

    _victoryLevels = {};
    _artilleryAmmo = {};
    _aiPosture = {};
    _aiFlags = 0;
    _advantage = 0;
    _formationStrengths.Clear();

    ResetAIScripts();

    _exited.Clear();
    _eliminated.Clear();
    _storedUnits.Clear();
    _season = SeasonNone;
    _weather = 0;
    _autoFireRange = {{{1, 1}, {1, 1}}};
}

// Title, rules, season and the other settings stay as they are on either outcome; only the map,
// the order of battle and what depends on them change.
bool Forces::Load()
{
    // The order of battle is replaced or cleared below; nothing may keep pointing into it.
    // The grids keep their memory: AllocateGrids sizes them once for the new map.
    _hexUnits.Reset();
    DropItemReferences();
    // The order of battle is not read when the map fails. FailLoad takes the error by value, so
    // handing it the member it later writes to is harmless.
    if (!LoadMapPart() || !LoadOrderOfBattlePart())
        return FailLoad(_loadError);
    AllocateGrids();
    _loadError = {};
    return true;
}

bool Forces::LoadMapPart()
{
    if (_mapFile.Length() == 0) {
        _loadError = FileError{{}, 0, {}, "the battle names no map file"};
        return false;
    }
    std::string path;
    std::string problem;
    if (!ResolveHeld(_resolvedMap, BattleFileFormat::MapFolder, _mapFile, path, problem)) {
        // No file is named yet: the record's field names the refused reference.
        _loadError = FileError{{}, 0, std::string("map \"") + _mapFile.Text() + "\"", problem};
        return false;
    }
    return LoadMapFileInPlace(path, _loadError);
}

bool Forces::LoadOrderOfBattlePart()
{
    if (_oobFile.Length() == 0) {
        _loadError = FileError{{}, 0, {}, "the battle names no order-of-battle file"};
        return false;
    }
    std::string path;
    std::string problem;
    if (!ResolveHeld(_resolvedOrderOfBattle, OrderOfBattleFolder, _oobFile, path, problem)) {
        _loadError = OrderOfBattleRefusal(_oobFile.Text(), problem);
        return false;
    }
    // A load that fails leaves no order of battle (FailLoad), so the old one can go first.
    return ReadOrderOfBattleInPlace(path, _oob, _loadError);
}

bool Forces::ResolveHeld(ResolvedFile& found, const char* folder, const XCString& held, std::string& path,
                         std::string& problem)
{
    // Empties found whether or not the name matches, so a stale path cannot serve a later load. If
    // found holds the name "a" and held is "b", the entry is dropped and "b" is resolved in the
    // folder.
    ResolvedFile taken = std::exchange(found, {});
    if (!taken.path.empty() && taken.name == held.Text()) {
        path = std::move(taken.path);
        return true;
    }
    return ResolveGameFile(XCString(folder), held.Text(), path, problem);
}

bool Forces::FailLoad(FileError error)
{
    // A map that loaded well is discarded too when the order of battle fails, so the two never
    // stay mismatched.
    Map::Reset();
    _oob.Clear();
    AllocateGrids();
    return RefuseLoad(std::move(error));
}

bool Forces::RefuseLoad(FileError error)
{
    _loadError = std::move(error);
    // The text comes from the member, as error has been moved from by now.
    logit_text(LogEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "Forces::Load",
               "the battle's files cannot be loaded: " + _loadError.Text());
    return false;
}

void Forces::DropItemReferences()
{
    _formationStrengths.Clear();
    _schedule.Clear();
    _leaderCasualties.Clear();
    _releases.Clear();
    _withdrawals.Clear();
    for (XCList<UnitGroup>& arrivals : _arrivals)
        arrivals.Clear();
    _exited.Clear();
    _eliminated.Clear();
    _storedUnits.Clear();
    // Only the entries go; the scripts and their names stay, so the selected number remains valid.
    for (AIScript& script : _aiScripts)
        script.entries.Clear();
}

XCString Forces::DefaultScriptName(int n)
{
    // The longest int takes 11 characters, which with the 12 before it and the terminator makes
    // 24.
    char text[32];
    std::snprintf(text, sizeof text, "A/I Script #%d", n + 1);
    return XCString(text);
}

void Forces::ResetAIScripts()
{
    _aiScripts.clear();
    _aiScripts.push_back(AIScript{XCList<AIScriptEntry>(), DefaultScriptName(0)});
    _selectedAIScript = 0;
}

void Forces::ResizeAIScripts(int n)
{
    // A request for 0 still leaves one script. With script 4 selected, shrinking to 3 puts the
    // selection back to 0.
    _aiScripts.resize(static_cast<std::size_t>(std::max(n, 1)));
    if (_selectedAIScript < 0 || _selectedAIScript >= AIScriptCount())
        _selectedAIScript = 0;
}

AIScript* Forces::SelectedAIScript()
{
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<AIScript*>(static_cast<const Forces&>(*this).SelectedAIScript());
}

const AIScript* Forces::SelectedAIScript() const
{
    if (_selectedAIScript < 0 || _selectedAIScript >= AIScriptCount())
        return nullptr;
    return &_aiScripts[static_cast<std::size_t>(_selectedAIScript)];
}

void Forces::ClearSelectedAIScript()
{
    if (AIScript* script = SelectedAIScript())
        script->entries.Clear();
}

// An order of battle with 1 slot still gives 3 grids, since grids 0 to 2 also carry the wreck and
// dead-horse markers.
int Forces::LossGridCount() const { return std::clamp(_oob.SlotCount(), MinLossGrids, MaxLossGrids); }
