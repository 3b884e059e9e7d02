// The battle file of the Forces layer (scenarios and saved battles, versions 1 to 14):
// its header, records and computer-opponent scripts, read with every value and hex
// checked and written back in the current version, and the texts of hex states, leader
// casualties and ammunition that travel in the multi-player messages.
#include "Forces.h"

#include "Auxiliary.h"
#include "GameMath.h"
#include "Item.h"
#include "LineCountingBuffer.h"
#include "Logging.h"
#include "OrderOfBattleFile.h"
#include "RecordTexts.h"
#include "SafeFileWrite.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

namespace {

// The record kinds of the battle file; each record is a line beginning with its number.
enum BattleRecordKind : int {
    RecordEnd = 0,             // ends the records
    RecordUnit = 1,            // a unit record in a hex
    RecordReinforcement = 2,   // a scheduled reinforcement
    RecordLeaderCasualty = 3,  // a leader lost and not yet replaced
    RecordRelease = 4,         // a scheduled release or fixing
    RecordArrival = 5,         // an arrived group waiting to be placed
    RecordHexState = 6,        // the per-turn state of a hex
    RecordObjective = 7,       // the objective value and holder of a hex
    RecordSpotted = 8,         // a spotted level of a hex
    RecordLosses = 9,          // the losses in a hex
    RecordBreastworks = 10,    // the breastworks of a hex
    RecordBridge = 11,         // the bridge of a hex
    RecordExited = 12,         // a unit that left the map
    RecordEliminated = 13,     // an eliminated unit
    RecordFortification = 14,  // the fortifications of a hex
    RecordSupplySource = 15,   // a supply source hex
    RecordStoredUnit = 16,     // a stored unit record
    RecordWithdrawal = 17,     // a scheduled withdrawal
};
constexpr int LastRecordKind = RecordWithdrawal;

const char* const RecordNames[] = {
    "end",        "unit",         "reinforcement", "leader casualty", "release",       "arrival",
    "hex state",  "objective",    "spotted level", "losses",          "breastworks",   "bridge",
    "exited unit", "eliminated unit", "fortification", "supply source", "stored unit", "withdrawal",
};

// The first version that carries each part of the file.
constexpr int FirstVersion = 1;
constexpr int RulesVersion = 2;
constexpr int HexStateBridgeVersion = 2;
constexpr int ScriptNameVersion = 3;
constexpr int NewFormatVersion = 3;
constexpr int PathVersion = 4;
constexpr int UnconvertedVersion = 5;
constexpr int SeasonVersion = 6;
constexpr int WeatherVersion = 7;
constexpr int WagonVersion = 8;
constexpr int AutoFireVersion = 11;
constexpr int SpottedSideVersion = 13;

const char* const MapFolder = "Maps";
const char* const ParameterFolder = "Data";

// Bounds of values that index tables or stand for a fixed set of meanings.
constexpr int LastOrderKind = 4;       // AIOrderKind "DX" to "AX"
constexpr int LastSeason = SeasonAutumn;
constexpr int LastAutoFireRange = 2;   // full range
constexpr int LastSpottedLevel = 2;    // contact
constexpr int AllHexsides = 0x3F;      // the six direction bits
constexpr int LargestHexState = HexStateBits::ArrivalMovement | HexStateBits::KnownOccupied | HexStateBits::Meleed;
constexpr int LargestHexLoss = Forces::MaxHexLoss | Forces::LossMarker;
constexpr std::uint32_t AllFortifications = FortificationBits::Abatis | FortificationBits::Trench;
// The longest item path of a script entry.
constexpr int MaxScriptPathLength = 255;
// Before version 4 strengths and capacities were counted in these units.
constexpr int OldMenPerStrength = 25;
constexpr int OldWagonsPerStrength = 50;
constexpr int OldFatigueUnit = 100;

constexpr auto WholeLine = std::numeric_limits<std::streamsize>::max();

bool InRange(long long value, long long low, long long high) { return value >= low && value <= high; }

std::string HexText(const HexPos& hex) { return "(" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")"; }

// A text on one line: line ends become blanks.
std::string OneLine(const XCString& text)
{
    std::string line = text.Text();
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

// The path a battle holds for a path line: "\" counts as "/", a line without the folder's
// name is taken inside the folder; the result must stay inside the game folder.
bool HeldPath(const XCString& line, const char* folder, XCString& held, std::string& why)
{
    std::string name = line.Text();
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) {
        held = "";
        return true;
    }
    std::string resolved;
    if (!ResolveGameFile(XCString(folder), name.c_str(), resolved, why))
        return false;
    if (name.find(folder) == std::string::npos)
        name = std::string(folder) + "/" + name;
    held = name.c_str();
    return true;
}

// The path line of a held path: relative to the game folder, without its own folder.
std::string WrittenPath(const XCString& held, const char* folder)
{
    std::string name = held.Text();
    if (!_GameHomeDirectory.empty() && name.size() > _GameHomeDirectory.size() &&
        name.compare(0, _GameHomeDirectory.size(), _GameHomeDirectory) == 0 &&
        name[_GameHomeDirectory.size()] == '/')
        name.erase(0, _GameHomeDirectory.size() + 1);
    const std::size_t length = std::char_traits<char>::length(folder);
    if (name.size() > length && name.compare(0, length, folder) == 0 && (name[length] == '/' || name[length] == '\\'))
        name.erase(0, length + 1);
    return name;
}

bool IsOldInfantryOrCavalry(const Item* item)
{
    return item->Kind() == KindUnit && (item->Arm() == ArmInfantry || item->Arm() == ArmCavalry);
}

// Files before version 4 count men in 25s, wagons in 50s and fatigue in hundreds.
bool ScaleOldUnit(UnitState& unit, std::string& why)
{
    const Item* item = unit.item;
    int scale = 1;
    if (IsOldInfantryOrCavalry(item))
        scale = OldMenPerStrength;
    else if (item->Kind() == KindSupply)
        scale = OldWagonsPerStrength;
    if (scale == 1)
        return true;
    unit.strength = std::min(unit.strength * scale, item->Strength());
    if (scale == OldMenPerStrength) {
        if (!InRange(unit.fatigue, -(INT_MAX / OldFatigueUnit), INT_MAX / OldFatigueUnit)) {
            why = "the fatigue " + std::to_string(unit.fatigue) + " of a unit is out of range";
            return false;
        }
        unit.fatigue *= OldFatigueUnit;
    }
    return true;
}

// ---- What the public readers and the file reader share ----

bool ReadSpottedText(Forces& forces, std::istream& in, std::string& why)
{
    HexPos hex;
    int side = -1;
    int level = 0;
    hex.Read(in);
    if (forces._version >= SpottedSideVersion)
        ReadIntRef(in, side);
    ReadIntRef(in, level);
    if (in.fail()) {
        why = in.eof() ? "the file ends inside the record" : "a value is missing or damaged";
        return false;
    }
    if (!forces.IsOnMap(hex.x, hex.y)) {
        why = "the hex " + HexText(hex) + " is off the map";
        return false;
    }
    if (!InRange(level, 0, LastSpottedLevel)) {
        why = "the level " + std::to_string(level) + " is not one of 0 to 2";
        return false;
    }
    // A record without a side (or with one that is no side) is both sides' level.
    for (int s = 0; s < 2; ++s)
        if (side == s || (side != 0 && side != 1))
            forces._spotted[s].At(hex.x, hex.y) = level;
    return true;
}

// The spotted record with the trace of its failure, which the engine log shows at the
// finer log levels.
bool ReadSpottedRecord(Forces& forces, std::istream& in, std::string& why)
{
    if (ReadSpottedText(forces, in, why))
        return true;
    if (_loglevel > 2)
        logit(LogEngine, false, SeverityTrace, 2022, __FILE__, __LINE__, "Forces::ReadSpotted", "exiting %s()",
              "Forces::ReadSpotted");
    return false;
}

bool ReadLossTotals(Forces& forces, std::istream& in)
{
    std::array<SidePair, 4> losses{};
    const int arms = forces._version >= WagonVersion ? 4 : 3;
    for (int arm = 0; arm < arms; ++arm)
        for (int side = 0; side < 2; ++side)
            ReadIntRef(in, losses[arm][side]);
    if (in.fail())
        return false;
    forces._losses = losses;
    return true;
}

// One script: its entry line with the name, then its entries.
bool ReadScript(const Forces& forces, std::istream& in, int index, AIScript& script, std::string& why)
{
    const std::string which = "script " + std::to_string(index + 1);
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail()) {
        why = in.eof() ? "the file ends before " + which : which + " has no entry count";
        return false;
    }
    if (!InRange(count, 0, RecordText::MaxScriptEntries)) {
        why = which + " gives " + std::to_string(count) + " entries; the count must lie in 0.." +
              std::to_string(RecordText::MaxScriptEntries);
        return false;
    }
    if (forces._version >= ScriptNameVersion) {
        if (in.peek() == ' ')
            in.get();
        script.name.ReadLine(in, '\n');
        if (in.fail()) {
            why = which + "'s name line is missing or too long";
            return false;
        }
    } else {
        in.ignore(WholeLine, '\n');
    }
    if (script.name.Length() == 0)
        script.name = Forces::DefaultScriptName(index);
    int number = 0;
    for (int n = 0; n < count; ++n) {
        XCString path;
        AIScriptEntry entry;
        path.Read(in);
        entry.date.Read(in);
        entry.objective.Read(in);
        ReadIntRef(in, entry.order);
        if (in.fail() || path.Length() > MaxScriptPathLength) {
            why = in.eof() ? "the file ends inside " + which : "an entry of " + which + " is damaged";
            return false;
        }
        if (!InRange(entry.order, 0, LastOrderKind)) {
            why = "an entry of " + which + " gives the order kind " + std::to_string(entry.order) +
                  "; the kinds are 0 to 4";
            return false;
        }
        HexPos& objective = entry.objective;
        if ((objective.x < 0 || objective.y < 0) && objective != HexPos()) {
            why = "an entry of " + which + " has the objective " + HexText(objective) + ", which is off the map";
            return false;
        }
        if (objective != HexPos()) {
            objective.x = std::min(objective.x, forces.Width() - 1);
            objective.y = std::min(objective.y, forces.Height() - 1);
        }
        in.ignore(WholeLine, '\n');
        if (path != "0") {
            entry.organisation = forces._oob.FindByPath(path.Text());
            if (!entry.organisation)
                continue;
        }
        entry.number = ++number;
        script.entries.Append(entry);
    }
    return true;
}

bool ReadScriptsText(Forces& forces, std::istream& in, std::string& why)
{
    int count = 0;
    int selected = 0;
    ReadIntRef(in, count);
    ReadIntRef(in, selected);
    if (in.fail()) {
        why = in.eof() ? "the file ends before the computer-opponent scripts"
                       : "the line of the script count and the selected script is damaged";
        return false;
    }
    if (!InRange(count, 1, RecordText::MaxScripts)) {
        why = "the script count is " + std::to_string(count) + "; it must lie in 1.." +
              std::to_string(RecordText::MaxScripts);
        return false;
    }
    if (!InRange(selected, 0, count - 1)) {
        why = "the selected script is " + std::to_string(selected) + "; with " + std::to_string(count) +
              " scripts it must lie in 0.." + std::to_string(count - 1);
        return false;
    }
    std::vector<AIScript> scripts(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        if (!ReadScript(forces, in, index, scripts[static_cast<std::size_t>(index)], why))
            return false;
    forces._aiScripts.swap(scripts);
    forces._selectedAIScript = selected;
    return true;
}

// ---- The file reader ----

// Reads a battle file into the engine through a line-counting view of the stream, so that
// every refusal names the line; the stream is left where the reading stopped.
class BattleFileReader {
public:
    BattleFileReader(Forces& forces, std::istream& in, std::string source)
        : _forces(forces), _buffer(in.rdbuf()), _in(&_buffer), _source(std::move(source))
    {
        _in.imbue(std::locale::classic());
        if (!in.good())
            _in.setstate(std::ios::failbit);
    }

    bool Read()
    {
        if (!ReadVersion() || !ReadTitleAndPhase() || !ReadLossValues() || !ReadPaths() || !LoadFiles() ||
            !ReadSettings() || !ReadAmmunitionAndTotals() || !ReadAutoFire() || !ReadRecords() || !ReadScripts())
            return false;
        if (_forces._version < UnconvertedVersion)
            _forces.ConvertOldFile();
        return true;
    }

    const std::string& Error() const { return _error; }
    std::ios::iostate State() const { return _in.rdstate(); }

private:
    int Version() const { return _forces._version; }

    bool Fail(const std::string& what) { return FailAt(_buffer.Line(), what); }

    bool FailAt(int line, const std::string& what)
    {
        _error = _source + ", line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool FailRecord(int kind, const std::string& why)
    {
        return FailAt(_recordLine, "record of kind " + std::to_string(kind) + " (" + RecordNames[kind] + "): " + why);
    }

    // The stream failed while the named part was read.
    bool FailedReading(const char* what)
    {
        if (!_in.fail())
            return false;
        Fail(_in.eof() ? std::string("the file ends before ") + what + " is complete"
                       : std::string(what) + " holds a missing or damaged value");
        return true;
    }

    bool ReadVersion()
    {
        int version = 0;
        ReadIntRef(_in, version);
        if (_in.fail())
            return Fail("the file is empty or does not begin with a version number");
        if (!InRange(version, FirstVersion, Forces::CurrentVersion))
            return Fail("version " + std::to_string(version) + " is not one of 1 to 14");
        _forces._version = version;
        _forces._loadedVersion = version;
        _forces._newFormat = version >= NewFormatVersion;
        _in.ignore(WholeLine, '\n');
        return true;
    }

    bool ReadTitleAndPhase()
    {
        XCString title;
        title.ReadLine(_in, '\n');
        if (FailedReading("the title line"))
            return false;
        std::string text = title.Text();
        std::replace(text.begin(), text.end(), '|', ' ');
        _forces._title = text.c_str();
        _forces.Phase::Read(_in);
        return !FailedReading("the date, side, phase and turns (line 3)");
    }

    bool ReadLossValues()
    {
        const int arms = Version() >= WagonVersion ? 4 : 3;
        for (int side = 0; side < 2; ++side)
            for (int arm = 0; arm < arms; ++arm)
                ReadIntRef(_in, _forces._lossValues[arm][side]);
        for (std::int32_t& level : _forces._victoryLevels)
            ReadIntRef(_in, level);
        if (FailedReading("the loss values and victory levels (lines 4 to 6)"))
            return false;
        _in.ignore(WholeLine, '\n');
        return true;
    }

    bool ReadPaths()
    {
        if (Version() < PathVersion)
            return true;
        const std::pair<XCString*, const char*> paths[] = {{&_forces._mapFile, MapFolder},
                                                           {&_forces._oobFile, OrderOfBattleFolder},
                                                           {&_forces._parameterFile, ParameterFolder}};
        for (const auto& [held, folder] : paths) {
            XCString line;
            line.ReadLine(_in, '\n');
            if (FailedReading("the lines of the map, order-of-battle and parameter files"))
                return false;
            std::string why;
            if (!HeldPath(line, folder, *held, why))
                return FailAt(_buffer.Line() - 1, why);
        }
        return true;
    }

    bool LoadFiles()
    {
        if (_forces.Load())
            return true;
        const std::string& why = _forces.LoadError();
        _error = _source + ": the battle's files cannot be loaded" + (why.empty() ? "" : ": " + why);
        return false;
    }

    bool ReadSettings()
    {
        const int slots = _forces._oob.SlotCount();
        for (int slot = 0; slot < slots; ++slot)
            ReadIntRef(_in, _forces._aiPosture[slot]);
        RecordText::ReadUnsigned(_in, _forces._aiFlags);
        ReadIntRef(_in, _forces._advantage);
        if (Version() >= RulesVersion)
            RecordText::ReadUnsigned(_in, _forces._rules);
        if (Version() >= SeasonVersion)
            ReadIntRef(_in, _forces._season);
        if (Version() >= WeatherVersion)
            ReadIntRef(_in, _forces._weather);
        if (FailedReading("the postures, A/I flags, advantage, rules, season and weather (line 10)"))
            return false;
        for (int slot = 0; slot < slots; ++slot)
            if (!InRange(_forces._aiPosture[slot], 0, LastOrderKind))
                return Fail("the posture " + std::to_string(_forces._aiPosture[slot]) + " of nation slot " +
                            std::to_string(slot) + " is not one of 0 to 4");
        if (!InRange(_forces._season, 0, LastSeason))
            return Fail("the season " + std::to_string(_forces._season) + " is not one of 0 to 3");
        if (_forces._weather < 0)
            return Fail("the weather " + std::to_string(_forces._weather) + " is negative");
        return true;
    }

    bool ReadAmmunitionAndTotals()
    {
        for (int slot = 0; slot < _forces._oob.SlotCount(); ++slot)
            ReadIntRef(_in, _forces._artilleryAmmo[slot]);
        if (!_in.fail())
            _forces.ReadLosses(_in);
        return !FailedReading("the ammunition and casualty totals (lines 11 and 12)");
    }

    bool ReadAutoFire()
    {
        if (Version() < AutoFireVersion)
            return true;
        for (int side = 0; side < 2; ++side)
            for (int kind : {AutoFireOther, AutoFireArtillery})
                ReadIntRef(_in, _forces._autoFireRange[kind][side]);
        if (FailedReading("the automatic defensive fire settings (line 13)"))
            return false;
        for (const SidePair& kind : _forces._autoFireRange)
            for (const std::int32_t range : kind)
                if (!InRange(range, 0, LastAutoFireRange))
                    return Fail("an automatic defensive fire setting is " + std::to_string(range) +
                                "; the settings are 0 to 2");
        return true;
    }

    bool ReadRecords()
    {
        for (;;) {
            int kind = 0;
            ReadIntRef(_in, kind);
            _recordLine = _buffer.Line();
            if (_in.fail())
                return Fail(_in.eof() ? "the file ends before the line \"0\" that closes the records"
                                      : "a record kind number was expected");
            if (kind == RecordEnd)
                return true;
            if (!InRange(kind, 1, LastRecordKind))
                return Fail("unknown record kind " + std::to_string(kind) +
                            "; the kinds are 1 to 17, and 0 closes the records");
            std::string why;
            if (!ReadRecord(kind, why))
                return FailRecord(kind, why.empty() ? "a value is missing or damaged" : why);
        }
    }

    bool ReadScripts()
    {
        std::string why;
        if (!ReadScriptsText(_forces, _in, why))
            return Fail(why);
        return true;
    }

    // ---- Records ----

    bool ReadRecord(int kind, std::string& why)
    {
        switch (kind) {
        case RecordUnit: return ReadUnit(why);
        case RecordReinforcement: return ReadReinforcement(why);
        case RecordLeaderCasualty: return ReadLeaderCasualty(why);
        case RecordRelease: return ReadScheduled(why, RecordText::ReadRelease, _forces._releases);
        case RecordArrival: return ReadArrival(why);
        case RecordHexState: return ReadHexValue(why, 0, LargestHexState, _forces._hexState);
        case RecordObjective: return ReadObjective(why);
        case RecordSpotted: return ReadSpottedRecord(_forces, _in, why);
        case RecordLosses: return ReadLosses(why);
        case RecordBreastworks: return ReadBreastworks(why);
        case RecordBridge: return ReadBridge(why);
        case RecordExited: return ReadListedUnit(why, _forces._exited);
        case RecordEliminated: return ReadListedUnit(why, _forces._eliminated);
        case RecordFortification: return ReadFortification(why);
        case RecordSupplySource: return ReadHexValue(why, -1, 1, _forces._supplySources);
        case RecordStoredUnit: return ReadStoredUnit();
        case RecordWithdrawal: return ReadScheduled(why, RecordText::ReadWithdrawal, _forces._withdrawals);
        default: return false;
        }
    }

    bool ReadValues(std::string& why)
    {
        if (!_in.fail())
            return true;
        why = _in.eof() ? "the file ends inside the record" : "a value is missing or damaged";
        return false;
    }

    bool CheckHex(const HexPos& hex, const char* what, std::string& why, bool noneAllowed = false)
    {
        if (_forces.IsOnMap(hex.x, hex.y) || (noneAllowed && hex == HexPos()))
            return true;
        why = std::string(what) + " " + HexText(hex) + " is off the " + std::to_string(_forces.Width()) + " x " +
              std::to_string(_forces.Height()) + " map";
        return false;
    }

    bool ReadHex(HexPos& hex, std::string& why)
    {
        hex.Read(_in);
        return ReadValues(why) && CheckHex(hex, "the hex", why);
    }

    bool CheckValue(long long value, long long low, long long high, const char* what, std::string& why)
    {
        if (InRange(value, low, high))
            return true;
        why = std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
              std::to_string(high) + ")";
        return false;
    }

    bool ReadUnit(std::string& why)
    {
        UnitState unit;
        HexPos hex;
        if (!RecordText::ReadUnitLine(_in, _forces._oob, Version(), unit, why) || !ReadHex(hex, why))
            return false;
        // A record whose item is gone from the order of battle is dropped.
        if (!unit.item)
            return true;
        RecordText::AddTravelFlag(unit);
        if (Version() < PathVersion && !ScaleOldUnit(unit, why))
            return false;
        _forces._hexUnits.At(hex.x, hex.y).Append(unit);
        return true;
    }

    bool CheckGroupHex(const UnitGroup& group, std::string& why)
    {
        return CheckHex(group.hex, "the group's hex", why);
    }

    bool ReadReinforcement(std::string& why)
    {
        Reinforcement reinforcement;
        if (!RecordText::ReadReinforcement(_in, _forces._oob, Version(), reinforcement, why) ||
            !CheckGroupHex(reinforcement.group, why))
            return false;
        for (const auto* node = reinforcement.entries.First(); node; node = node->_next)
            if (!CheckHex(node->_item.hex, "the entry hex", why))
                return false;
        _forces._schedule.Append(reinforcement);
        return true;
    }

    bool ReadLeaderCasualty(std::string& why)
    {
        LeaderCasualty casualty;
        if (!RecordText::ReadLeaderCasualty(_in, _forces._oob, Version(), casualty, why) ||
            !CheckHex(casualty.hex, "the hex", why, true))
            return false;
        _forces._leaderCasualties.Append(casualty);
        return true;
    }

    // A release or withdrawal, appended to its list.
    template <typename Record, typename Reader>
    bool ReadScheduled(std::string& why, Reader read, XCList<Record>& list)
    {
        Record record;
        if (!read(_in, _forces._oob, Version(), record, why))
            return false;
        list.Append(record);
        return true;
    }

    bool ReadArrival(std::string& why)
    {
        int side = 0;
        ReadIntRef(_in, side);
        if (!ReadValues(why) || !CheckValue(side, 0, 1, "the side", why))
            return false;
        UnitGroup group;
        if (!RecordText::ReadGroup(_in, _forces._oob, Version(), group, why) || !CheckGroupHex(group, why))
            return false;
        _forces._arrivals[static_cast<std::size_t>(side)].Append(group);
        return true;
    }

    bool ReadHexValue(std::string& why, int low, int high, HexGrid<std::int32_t>& grid)
    {
        HexPos hex;
        int value = 0;
        if (!ReadHex(hex, why))
            return false;
        ReadIntRef(_in, value);
        if (!ReadValues(why) || !CheckValue(value, low, high, "the value", why))
            return false;
        grid.At(hex.x, hex.y) = value;
        return true;
    }

    bool ReadObjective(std::string& why)
    {
        HexPos hex;
        ObjectiveHex objective;
        if (!ReadHex(hex, why))
            return false;
        ReadIntRef(_in, objective.value);
        ReadIntRef(_in, objective.holder);
        if (!ReadValues(why) || !CheckValue(objective.holder, -1, NationSlotCount - 1, "the holder", why))
            return false;
        _forces._objectiveHexes.At(hex.x, hex.y) = objective;
        return true;
    }

    bool ReadLosses(std::string& why)
    {
        HexPos hex;
        if (!ReadHex(hex, why))
            return false;
        std::array<int, Forces::MaxLossGrids> values{};
        const int grids = _forces.LossGridCount();
        for (int grid = 0; grid < grids; ++grid)
            ReadIntRef(_in, values[grid]);
        if (!ReadValues(why))
            return false;
        for (int grid = 0; grid < grids; ++grid) {
            if (!CheckValue(values[grid], 0, LargestHexLoss, "a loss", why))
                return false;
            _forces._lossGrids[grid].At(hex.x, hex.y) = values[grid];
        }
        return true;
    }

    bool ReadBreastworks(std::string& why)
    {
        HexPos hex;
        int bits = 0;
        if (!ReadHex(hex, why))
            return false;
        ReadIntRef(_in, bits);
        if (!ReadValues(why) || !CheckValue(bits, 0, AllHexsides, "the hexside bits", why))
            return false;
        _forces._breastworks.At(hex.x, hex.y) = DirectionSet(bits);
        return true;
    }

    bool ReadBridge(std::string& why)
    {
        HexPos hex;
        int bits = 0;
        int capacity = 0;
        if (!ReadHex(hex, why))
            return false;
        ReadIntRef(_in, bits);
        ReadIntRef(_in, capacity);
        const int unit = Version() < PathVersion ? OldMenPerStrength : 1;
        if (!ReadValues(why) || !CheckValue(bits, 0, Direction::None, "the hexside bits", why) ||
            !CheckValue(capacity, 0, INT_MAX / unit, "the capacity", why))
            return false;
        _forces._bridges.At(hex.x, hex.y) = Bridge{DirectionSet(bits), capacity * unit};
        return true;
    }

    bool ReadFortification(std::string& why)
    {
        HexPos hex;
        std::uint32_t bits = 0;
        if (!ReadHex(hex, why))
            return false;
        RecordText::ReadUnsigned(_in, bits);
        if (!ReadValues(why) || !CheckValue(bits, 0, AllFortifications, "the fortification bits", why))
            return false;
        _forces._fortifications.At(hex.x, hex.y) = bits;
        return true;
    }

    bool ReadListedUnit(std::string& why, XCList<UnitState>& list)
    {
        UnitState unit;
        if (!RecordText::ReadUnitLine(_in, _forces._oob, Version(), unit, why))
            return false;
        // As in a hex, a record whose item is gone is dropped.
        if (unit.item)
            list.Append(unit);
        return true;
    }

    // The one tolerant kind: a line that cannot be used is skipped.
    bool ReadStoredUnit()
    {
        XCString line;
        line.ReadLine(_in, '\n');
        if (_in.fail()) {
            // At the end of the file the next kind number reports it; an over-long line is skipped.
            if (!_in.eof()) {
                _in.clear();
                _in.ignore(WholeLine, '\n');
            }
            return true;
        }
        std::istringstream text(line.Text());
        text.imbue(std::locale::classic());
        UnitState unit;
        std::string ignored;
        if (!RecordText::ReadUnitLine(text, _forces._oob, Version(), unit, ignored) || !unit.item)
            return true;
        XCList<UnitState>& stored = _forces._storedUnits;
        XCList<UnitState>::Iterator walk(stored);
        while (auto* node = walk.Next())
            if (node->_item.item == unit.item)
                stored.Remove(node);
        stored.Append(unit);
        return true;
    }

    Forces& _forces;
    LineCountingBuffer _buffer;
    std::istream _in;
    std::string _source;
    std::string _error;
    int _recordLine = 1;
};

// ---- Writing ----

void WriteRecordHead(std::ostream& out, int kind, const HexPos& hex)
{
    WriteInt(out, kind);
    out << ' ';
    hex.Write(out);
}

// "kind x y values" and the line end.
void WriteHexRecord(std::ostream& out, int kind, const HexPos& hex, std::initializer_list<int> values)
{
    WriteRecordHead(out, kind, hex);
    for (const int value : values) {
        out << ' ';
        WriteInt(out, value);
    }
    out << '\n';
}

template <typename Visit>
void ForEachHex(const Forces& forces, Visit visit)
{
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y)
            visit(HexPos(x, y));
}

void WriteUnitRecords(std::ostream& out, const Forces& forces)
{
    ForEachHex(forces, [&](const HexPos& hex) {
        for (const auto* node = forces._hexUnits.At(hex.x, hex.y).First(); node; node = node->_next) {
            WriteInt(out, RecordUnit);
            out << ' ';
            node->_item.Write(out, forces._oob);
            out << ' ';
            hex.Write(out);
            out << '\n';
        }
    });
}

void WriteListedUnits(std::ostream& out, const Forces& forces, int kind, const XCList<UnitState>& list)
{
    for (const auto* node = list.First(); node; node = node->_next) {
        WriteInt(out, kind);
        out << ' ';
        node->_item.Write(out, forces._oob);
        out << '\n';
    }
}

void WriteSchedules(std::ostream& out, const Forces& forces)
{
    for (const auto* node = forces._schedule.First(); node; node = node->_next) {
        WriteInt(out, RecordReinforcement);
        out << ' ';
        node->_item.Write(out, forces._oob);
    }
    for (const auto* node = forces._leaderCasualties.First(); node; node = node->_next) {
        WriteInt(out, RecordLeaderCasualty);
        out << ' ';
        node->_item.Write(out, forces._oob);
        out << '\n';
    }
    for (const auto* node = forces._releases.First(); node; node = node->_next) {
        WriteInt(out, RecordRelease);
        out << ' ';
        node->_item.Write(out, forces._oob);
    }
    for (int side = 0; side < 2; ++side) {
        for (const auto* node = forces._arrivals[side].First(); node; node = node->_next) {
            RecordText::WriteInts(out, {RecordArrival, side});
            out << ' ';
            node->_item.Write(out, forces._oob);
        }
    }
}

void WriteHexRecords(std::ostream& out, const Forces& forces)
{
    ForEachHex(forces, [&](const HexPos& hex) {
        if (const int state = forces._hexState.At(hex.x, hex.y))
            WriteHexRecord(out, RecordHexState, hex, {state});
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        const ObjectiveHex& objective = forces._objectiveHexes.At(hex.x, hex.y);
        if (objective.value != 0)
            WriteHexRecord(out, RecordObjective, hex, {objective.value, objective.holder});
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        for (int side = 0; side < 2; ++side)
            if (const int level = forces._spotted[side].At(hex.x, hex.y))
                WriteHexRecord(out, RecordSpotted, hex, {side, level});
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        if (!forces.HasLosses(hex.x, hex.y))
            return;
        WriteRecordHead(out, RecordLosses, hex);
        for (int grid = 0; grid < forces.LossGridCount(); ++grid) {
            out << ' ';
            WriteInt(out, forces._lossGrids[grid].At(hex.x, hex.y));
        }
        out << '\n';
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        if (const int bits = forces._breastworks.At(hex.x, hex.y).Bits())
            WriteHexRecord(out, RecordBreastworks, hex, {bits});
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        const Bridge& bridge = forces._bridges.At(hex.x, hex.y);
        if (bridge.hexsides.Bits() != Direction::None)
            WriteHexRecord(out, RecordBridge, hex, {bridge.hexsides.Bits(), bridge.capacity});
    });
}

void WriteLastRecords(std::ostream& out, const Forces& forces)
{
    WriteListedUnits(out, forces, RecordExited, forces._exited);
    WriteListedUnits(out, forces, RecordEliminated, forces._eliminated);
    WriteListedUnits(out, forces, RecordStoredUnit, forces._storedUnits);
    ForEachHex(forces, [&](const HexPos& hex) {
        const int side = forces._supplySources.At(hex.x, hex.y);
        if (side != -1)
            WriteHexRecord(out, RecordSupplySource, hex, {side});
    });
    ForEachHex(forces, [&](const HexPos& hex) {
        if (const std::uint32_t bits = forces._fortifications.At(hex.x, hex.y)) {
            WriteRecordHead(out, RecordFortification, hex);
            out << ' ';
            RecordText::WriteUnsigned(out, bits);
            out << '\n';
        }
    });
    for (const auto* node = forces._withdrawals.First(); node; node = node->_next) {
        WriteInt(out, RecordWithdrawal);
        out << ' ';
        node->_item.Write(out, forces._oob);
        out << '\n';
    }
}

// The stack, spotted levels, holder, state, losses, breastworks and bridge of one hex.
struct HexStateText {
    XCList<UnitState> units;
    std::array<int, 2> spotted{};
    int holder = -1;
    int state = 0;
    std::array<int, Forces::MaxLossGrids> losses{};
    int breastworks = 0;
    Bridge bridge;
};

bool ReadHexStateText(const Forces& forces, std::istream& in, HexStateText& text)
{
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail() || !InRange(count, 0, RecordText::MaxHexRecords))
        return false;
    for (int n = 0; n < count; ++n) {
        UnitState unit;
        std::string why;
        if (!RecordText::ReadUnitLine(in, forces._oob, forces._version, unit, why))
            return false;
        if (unit.item)
            text.units.Append(unit);
    }
    ReadIntRef(in, text.spotted[0]);
    text.spotted[1] = text.spotted[0];
    if (forces._version >= SpottedSideVersion)
        ReadIntRef(in, text.spotted[1]);
    ReadIntRef(in, text.holder);
    ReadIntRef(in, text.state);
    for (int grid = 0; grid < forces.LossGridCount(); ++grid)
        ReadIntRef(in, text.losses[grid]);
    ReadIntRef(in, text.breastworks);
    int bridgeBits = Direction::None;
    if (forces._version >= HexStateBridgeVersion) {
        ReadIntRef(in, bridgeBits);
        ReadIntRef(in, text.bridge.capacity);
    }
    text.bridge.hexsides = DirectionSet(bridgeBits);
    if (in.fail())
        return false;
    bool good = InRange(text.spotted[0], 0, LastSpottedLevel) && InRange(text.spotted[1], 0, LastSpottedLevel) &&
                InRange(text.holder, -1, NationSlotCount - 1) && InRange(text.state, 0, LargestHexState) &&
                InRange(text.breastworks, 0, AllHexsides) && InRange(bridgeBits, 0, Direction::None) &&
                text.bridge.capacity >= 0;
    for (int grid = 0; grid < forces.LossGridCount(); ++grid)
        good = good && InRange(text.losses[grid], 0, LargestHexLoss);
    return good;
}

} // namespace

bool Forces::Read(std::istream& in, bool upgrade)
{
    const XCString earlierPaths[] = {_mapFile, _oobFile, _parameterFile};
    Reset();
    _readError.clear();
    BattleFileReader reader(*this, in, _readSource.empty() ? std::string("battle file") : _readSource);
    const bool read = reader.Read();
    in.setstate(reader.State() & (std::ios::eofbit | std::ios::failbit | std::ios::badbit));
    if (read) {
        if (upgrade)
            _version = CurrentVersion;
        return true;
    }
    _readError = reader.Error();
    DiscardBattle();
    _mapFile = earlierPaths[0];
    _oobFile = earlierPaths[1];
    _parameterFile = earlierPaths[2];
    logit_text(LogEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "Forces::Read",
               "the battle file cannot be read: " + _readError);
    return false;
}

void Forces::DiscardBattle()
{
    Map::Reset();
    // Reset empties every list that points into the order of battle before it goes.
    Reset();
    _oob.Clear();
    AllocateGrids();
}

bool Forces::ReadScenario(std::istream& in)
{
    const bool read = Read(in, true);
    _exited.Clear();
    _eliminated.Clear();
    const int count = AIScriptCount();
    _selectedAIScript = std::min(static_cast<int>(RandomNumber(false) * count), count - 1);
    for (int index = 0; index < count; ++index)
        if (index != _selectedAIScript)
            _aiScripts[static_cast<std::size_t>(index)].entries.Clear();
    return read;
}

bool Forces::Write(std::ostream& out) const
{
    WriteHeader(out);
    WriteUnitRecords(out, *this);
    WriteSchedules(out, *this);
    WriteHexRecords(out, *this);
    WriteLastRecords(out, *this);
    out << "0\n";
    WriteAIScripts(out);
    return static_cast<bool>(out);
}

bool Forces::SaveBattle(const std::string& path, std::string& error) const
{
    return WriteFileSafely(path, [this](std::ostream& out) { return Write(out); }, error);
}

void Forces::WriteHeader(std::ostream& out) const
{
    // The writer always writes the layout of the current version, so it names that version.
    WriteInt(out, CurrentVersion);
    out << '\n' << OneLine(_title) << '\n';
    Phase::Write(out);
    out << '\n';
    for (int side = 0; side < 2; ++side) {
        RecordText::WriteInts(out, {_lossValues[LossInfantry][side], _lossValues[LossCavalry][side],
                                    _lossValues[LossArtillery][side], _lossValues[LossWagons][side]});
        out << '\n';
    }
    RecordText::WriteInts(out, {_victoryLevels[0], _victoryLevels[1], _victoryLevels[2], _victoryLevels[3]});
    out << '\n';
    out << WrittenPath(_mapFile, MapFolder) << '\n';
    out << WrittenPath(_oobFile, OrderOfBattleFolder) << '\n';
    out << WrittenPath(_parameterFile, ParameterFolder) << '\n';
    const int slots = _oob.SlotCount();
    for (int slot = 0; slot < slots; ++slot) {
        WriteInt(out, _aiPosture[slot]);
        out << ' ';
    }
    RecordText::WriteUnsigned(out, _aiFlags);
    out << ' ';
    WriteInt(out, _advantage);
    out << ' ';
    RecordText::WriteUnsigned(out, _rules);
    out << ' ';
    RecordText::WriteInts(out, {_season, _weather});
    out << '\n';
    for (int slot = 0; slot < slots; ++slot) {
        if (slot > 0)
            out << ' ';
        WriteInt(out, _artilleryAmmo[slot]);
    }
    out << '\n';
    WriteLosses(out);
    out << '\n';
    RecordText::WriteInts(out, {_autoFireRange[AutoFireOther][0], _autoFireRange[AutoFireArtillery][0],
                                _autoFireRange[AutoFireOther][1], _autoFireRange[AutoFireArtillery][1]});
    out << '\n';
}

bool Forces::ReadLosses(std::istream& in) { return ReadLossTotals(*this, in); }

void Forces::WriteLosses(std::ostream& out) const
{
    RecordText::WriteInts(out, {_losses[LossInfantry][0], _losses[LossInfantry][1], _losses[LossCavalry][0],
                                _losses[LossCavalry][1], _losses[LossArtillery][0], _losses[LossArtillery][1],
                                _losses[LossWagons][0], _losses[LossWagons][1]});
}

bool Forces::ReadAIScripts(std::istream& in)
{
    std::string why;
    return ReadScriptsText(*this, in, why);
}

void Forces::WriteAIScripts(std::ostream& out) const
{
    RecordText::WriteInts(out, {AIScriptCount(), _selectedAIScript});
    out << '\n';
    for (const AIScript& script : _aiScripts) {
        WriteInt(out, script.entries.Count());
        out << ' ' << OneLine(script.name) << '\n';
        for (const auto* node = script.entries.First(); node; node = node->_next) {
            const AIScriptEntry& entry = node->_item;
            XCString path = _oob.PathOf(entry.organisation);
            if (!entry.organisation || path.Length() == 0)
                path = "0";
            path.Write(out, ' ');
            entry.date.Write(out);
            out << ' ';
            entry.objective.Write(out);
            out << ' ';
            WriteInt(out, entry.order);
            out << '\n';
        }
    }
}

bool Forces::ReadSpotted(std::istream& in)
{
    std::string why;
    return ReadSpottedRecord(*this, in, why);
}

void Forces::ConvertOldFile()
{
    ForEachHex(*this, [&](const HexPos& hex) {
        for (const auto* node = _hexUnits.At(hex.x, hex.y).First(); node; node = node->_next) {
            if (!(node->_item.flags & UnitFlag::Skirmishers))
                continue;
            // The records of the detachment's item become its parents, up to the first
            // one that is not in extended line.
            const Item* item = node->_item.item;
            bool done = false;
            ForEachHex(*this, [&](const HexPos& other) {
                for (auto* record = _hexUnits.At(other.x, other.y).First(); record && !done; record = record->_next) {
                    UnitState& unit = record->_item;
                    if (unit.item != item || (unit.flags & UnitFlag::Skirmishers))
                        continue;
                    unit.flags |= UnitFlag::DetachmentParent;
                    done = !(unit.flags & UnitFlag::ExtendedLine);
                }
            });
        }
    });
}

bool Forces::ReadHexState(std::istream& in, HexPos hex, bool takeSpotted)
{
    if (!IsOnMap(hex.x, hex.y))
        return false;
    HexStateText text;
    if (!ReadHexStateText(*this, in, text))
        return false;
    // A damaged text changes nothing; a good one replaces the whole state of the hex.
    _hexUnits.At(hex.x, hex.y) = text.units;
    if (takeSpotted)
        for (int side = 0; side < 2; ++side)
            _spotted[side].At(hex.x, hex.y) = text.spotted[side];
    _objectiveHexes.At(hex.x, hex.y).holder = text.holder;
    _hexState.At(hex.x, hex.y) = text.state;
    for (int grid = 0; grid < LossGridCount(); ++grid)
        _lossGrids[grid].At(hex.x, hex.y) = text.losses[grid];
    _breastworks.At(hex.x, hex.y) = DirectionSet(text.breastworks);
    if (_version >= HexStateBridgeVersion)
        _bridges.At(hex.x, hex.y) = text.bridge;
    return true;
}

void Forces::WriteHexState(std::ostream& out, HexPos hex) const
{
    if (!IsOnMap(hex.x, hex.y))
        return;
    const XCList<UnitState>& units = _hexUnits.At(hex.x, hex.y);
    WriteInt(out, units.Count());
    for (const auto* node = units.First(); node; node = node->_next) {
        out << ' ';
        node->_item.Write(out, _oob);
    }
    out << ' ';
    RecordText::WriteInts(out, {_spotted[0].At(hex.x, hex.y), _spotted[1].At(hex.x, hex.y),
                                _objectiveHexes.At(hex.x, hex.y).holder, _hexState.At(hex.x, hex.y)});
    for (int grid = 0; grid < LossGridCount(); ++grid) {
        out << ' ';
        WriteInt(out, _lossGrids[grid].At(hex.x, hex.y));
    }
    const Bridge& bridge = _bridges.At(hex.x, hex.y);
    out << ' ';
    RecordText::WriteInts(out, {_breastworks.At(hex.x, hex.y).Bits(), bridge.hexsides.Bits(), bridge.capacity});
}

bool Forces::ReadLeaderCasualties(std::istream& in)
{
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail() || !InRange(count, 0, RecordText::MaxLeaderCasualties))
        return false;
    XCList<LeaderCasualty> casualties;
    for (int n = 0; n < count; ++n) {
        LeaderCasualty casualty;
        std::string why;
        if (!RecordText::ReadLeaderCasualty(in, _oob, _version, casualty, why))
            return false;
        if (!IsOnMap(casualty.hex.x, casualty.hex.y) && casualty.hex != HexPos())
            return false;
        casualties.Append(casualty);
    }
    // A damaged text leaves the earlier list in place.
    _leaderCasualties = casualties;
    return true;
}

void Forces::WriteLeaderCasualties(std::ostream& out) const
{
    WriteInt(out, _leaderCasualties.Count());
    for (const auto* node = _leaderCasualties.First(); node; node = node->_next) {
        out << '\n';
        node->_item.Write(out, _oob);
    }
}

bool Forces::ReadAmmoAndLosses(std::istream& in)
{
    std::array<std::int32_t, NationSlotCount> ammunition{};
    for (int slot = 0; slot < _oob.SlotCount(); ++slot)
        ReadIntRef(in, ammunition[slot]);
    if (in.fail() || !ReadLosses(in))
        return false;
    _artilleryAmmo = ammunition;
    return true;
}

void Forces::WriteAmmoAndLosses(std::ostream& out) const
{
    for (int slot = 0; slot < _oob.SlotCount(); ++slot) {
        WriteInt(out, _artilleryAmmo[slot]);
        out << ' ';
    }
    WriteLosses(out);
}
