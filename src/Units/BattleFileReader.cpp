// The reader of battle files: the header lines, the records and the computer-opponent
// scripts, each value and hex checked against the map and the order of battle.
#include "BattleFileReader.h"

#include "Auxiliary.h"
#include "BattleFileFormat.h"
#include "Forces.h"
#include "GameMath.h"
#include "Item.h"
#include "ItemPaths.h"
#include "Logging.h"
#include "OrderOfBattleFile.h"
#include "RecordTexts.h"
#include "TextHelpers.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

using namespace BattleFileFormat;

namespace {

// The path a battle holds for a path line: "\" counts as "/", a line whose first component
// is not the folder ("x.map", "oldMaps/x.map") is taken inside the folder; the result must
// stay inside the game folder.
// resolved is the file on disk that the held path names ("" for none).
bool HeldPath(const XCString& line, const char* folder, XCString& held, std::string& resolved, std::string& why)
{
    std::string name = line.Text();
    std::replace(name.begin(), name.end(), '\\', '/');
    resolved.clear();
    // An empty path line is accepted as "no file": held and resolved both end up empty and nothing
    // is looked up.
    if (name.empty()) {
        held = "";
        return true;
    }
    if (!ResolveGameFile(XCString(folder), name.c_str(), resolved, why))
        return false;
    if (!StartsWithFolder(name, folder)) {
        // A bare file name was resolved inside the folder just as the held path is; a name in
        // another folder ("oldMaps/x.map") gives a held path of its own, which the load opens:
        // it too must stay inside the game folder.
        const bool inOtherFolder = name.find('/') != std::string::npos;
        // "x.map" is held as "Maps/x.map", which the first lookup has already resolved.
        // "oldMaps/x.map" is held as "Maps/oldMaps/x.map", a different file from the one first
        // looked up, so the second lookup replaces resolved to match the held path.
        name = std::string(folder) + "/" + name;
        if (inOtherFolder && !ResolveGameFile(XCString(folder), name.c_str(), resolved, why))
            return false;
    }
    held = name.c_str();
    return true;
}

bool IsOldInfantryOrCavalry(const Item* item)
{
    return item->Kind() == KindUnit && (item->Arm() == ArmInfantry || item->Arm() == ArmCavalry);
}

// Files before version 4 count men in 25s, wagons in 50s and fatigue in hundreds.
bool ScaleOldUnit(UnitState& unit, std::string& why)
{
    // The item must not be null; ReadUnit drops records without one before it calls this.
    const Item* item = unit.item;
    int scale = 1;
    if (IsOldInfantryOrCavalry(item))
        scale = OldMenPerStrength;
    else if (item->Kind() == KindSupply)
        scale = OldWagonsPerStrength;
    if (scale == 1)
        return true;
    // The scaled strength is capped at the strength the order of battle gives the item: 20 in the
    // file becomes 500 men, but only 480 when the item has 480.
    unit.strength = std::min(unit.strength * scale, item->Strength());
    if (scale == OldMenPerStrength) {
        // Tested before multiplying, so that the product by 100 cannot overflow an int. Only the
        // men of infantry and cavalry have their fatigue scaled; that of a supply unit stays as
        // read.
        if (!InRange(unit.fatigue, -(INT_MAX / OldFatigueUnit), INT_MAX / OldFatigueUnit)) {
            why = "the fatigue " + std::to_string(unit.fatigue) + " of a unit is out of range";
            return false;
        }
        unit.fatigue *= OldFatigueUnit;
    }
    return true;
}

// Sets the levels of the record in spotted, the spotted maps of forces.
bool ReadSpottedText(const Forces& forces, std::array<HexGrid<std::int32_t>, 2>& spotted, std::istream& in,
                     std::string& why)
{
    HexPos hex;
    // Files before version 13 carry no side, so this stays -1 and the loop at the end sets the
    // level for both sides.
    int side = -1;
    int level = 0;
    hex.Read(in);
    if (forces._version >= SpottedSideVersion)
        ReadIntRef(in, side);
    ReadIntRef(in, level);
    // A stream that has failed stays failed, so one test after the last value covers all the reads
    // above. The grids are written only after this test and the two range checks have passed.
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
            spotted[static_cast<std::size_t>(s)].At(hex.x, hex.y) = level;
    return true;
}

// What a path read from a file comes to, "" when it names its item as the writer would:
// a path that names nothing, or that goes on past a leaf, or names the item another way.
std::string PathChange(const OrderOfBattle& oob, const XCString& path, const Item* found)
{
    if (!found)
        return "the path " + Quoted(path.Text()) + " names no item of the order of battle; it is dropped";
    const std::string written = oob.PathOf(found).Text();
    if (written == path.Text())
        return {};
    // The added "." makes sure that a whole path step follows: "1.2.5" goes on past "1.2", while
    // "1.25" merely begins with the same characters and gets the other message.
    if (std::string(path.Text()).rfind(written + ".", 0) == 0)
        return "the path " + Quoted(path.Text()) + " goes on past the leaf " + Quoted(written) +
               "; it is taken for that leaf";
    return "the path " + Quoted(path.Text()) + " names the item " + Quoted(written) + "; it is kept as that";
}

void NoteEntryPath(const OrderOfBattle& oob, const std::string& which, const XCString& path, const Item* found,
                   const BattleFileReader::DropNote& dropped)
{
    const std::string change = PathChange(oob, path, found);
    if (!change.empty())
        dropped("an entry of " + which, change);
}

// One script: its entry line with the name, then its entries.
bool ReadScript(const Forces& forces, std::istream& in, int index, AIScript& script, std::string& why,
                const BattleFileReader::DropNote& dropped)
{
    // Messages count scripts from 1, so index 0 is reported as "script 1".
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
        // Takes only the one space that separates the count from the name; further spaces belong
        // to the name. If the line ends right after the count, nothing is skipped and the name
        // comes out empty.
        if (in.peek() == ' ')
            in.get();
        script.name.ReadLine(in, '\n');
        if (in.fail()) {
            why = which + "'s name line is missing or too long";
            return false;
        }
    } else {
        // Older files have no name here; the rest of the count line must still be passed over so
        // that the first entry begins on its own line.
        in.ignore(WholeLine, '\n');
    }
    // Serves both the files without names and a newer file whose name is empty.
    if (script.name.Length() == 0)
        script.name = Forces::DefaultScriptName(index);
    // Counts the entries that are kept, so the numbers have no gaps: when the second of three
    // entries is dropped, the others become 1 and 2.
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
        // The order kind and the objective are checked before the path is looked up, so a bad
        // value refuses the file even if the entry would have been dropped for its path.
        if (!InRange(entry.order, 0, LastOrderKind)) {
            why = "an entry of " + which + " gives the order kind " + std::to_string(entry.order) +
                  "; the kinds are 0 to 4";
            return false;
        }
        HexPos& objective = entry.objective;
        // The default HexPos is let through as it stands; any other objective with a negative
        // coordinate is refused.
        if ((objective.x < 0 || objective.y < 0) && objective != HexPos()) {
            why = "an entry of " + which + " has the objective " + HexText(objective) + ", which is off the map";
            return false;
        }
        // An objective beyond the right or lower edge is moved to the edge and not refused: on a
        // map 40 hexes wide, x 45 becomes 39.
        if (objective != HexPos()) {
            objective.x = std::min(objective.x, forces.Width() - 1);
            objective.y = std::min(objective.y, forces.Height() - 1);
        }
        // Has to come before the lookup, as a dropped entry jumps straight to the next one. The
        // notes on dropped entries also count on it: they report the buffer's line less one,
        // because the entry's line is already behind.
        in.ignore(WholeLine, '\n');
        // An entry whose path names no item ("0" among them) is dropped.
        entry.organisation = forces._oob.FindByPath(path.Text());
        if (dropped)
            NoteEntryPath(forces._oob, which, path, entry.organisation, dropped);
        if (!entry.organisation)
            continue;
        entry.number = ++number;
        script.entries.Append(entry);
    }
    return true;
}

} // namespace

// The spotted record with the trace of its failure, which the engine log shows at the
// finer log levels.
bool BattleFileReader::ReadSpottedRecord(Forces& forces, std::istream& in, std::string& why)
{
    if (ReadSpottedText(forces, forces._spotted, in, why))
        return true;
    if (_loglevel > 2)
        logit(LogEngine, false, SeverityTrace, 2022, __FILE__, __LINE__, "Forces::ReadSpotted", "exiting %s()",
              "Forces::ReadSpotted");
    return false;
}

bool BattleFileReader::ReadScriptsText(Forces& forces, std::istream& in, std::string& why, const DropNote& dropped)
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
    // Zero scripts are refused too, because the selected script has to be one of them; with a
    // count of 3 it may be 0, 1 or 2.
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
    // The scripts are built aside and swapped in only when the last one has been read, so a
    // damaged script leaves the scripts and the selection in forces as they were.
    std::vector<AIScript> scripts(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        if (!ReadScript(forces, in, index, scripts[static_cast<std::size_t>(index)], why, dropped))
            return false;
    forces._aiScripts.swap(scripts);
    forces._selectedAIScript = selected;
    return true;
}

// Members are initialised in the order of their declaration, so _stream must be declared before
// both _in, which refers to its stream, and _source, which takes over the text that _stream is
// given first.
BattleFileReader::BattleFileReader(Forces& forces, std::istream& in, std::string source)
    : _forces(forces), _stream(in, source), _in(_stream.In()), _source(std::move(source))
{
}

BattleFileReader::~BattleFileReader() = default;

int BattleFileReader::Version() const { return _forces._version; }

bool BattleFileReader::Read()
{
    // The steps follow the layout of the file and stop at the first failure. ReadVersion has to
    // come first because later steps ask for the version, and LoadFiles has to come before
    // ReadSettings because the number of nation slots is taken from the loaded order of battle.
    // The records then need the map size for their hex checks.
    if (!ReadVersion() || !ReadTitleAndPhase() || !ReadLossValues() || !ReadPaths() || !LoadFiles() ||
        !ReadSettings() || !ReadAmmunitionAndTotals() || !ReadAutoFire() || !ReadRecords() || !ReadScripts())
        return false;
    // Runs for versions 1 to 4 once everything has been read, the scripts included.
    if (_forces._version < UnconvertedVersion)
        _forces.ConvertOldFile();
    return true;
}

bool BattleFileReader::FailAt(int line, const std::string& what, const std::string& field)
{
    _error = _stream.Buffer().ErrorAt(line, field, what);
    return false;
}

// Names the line on which the record began, not the one where reading stopped. The kind must lie
// in the range of RecordNames; ReadRecords checks that before it calls this.
bool BattleFileReader::FailRecord(int kind, const std::string& why)
{
    return FailAt(_recordLine, why, "record of kind " + std::to_string(kind) + " (" + RecordNames[kind] + ")");
}

// The stream failed while the named part was read.
bool BattleFileReader::FailedReading(const char* what)
{
    // The result is true on failure, the reverse of the reading methods, so a caller returns false
    // when this returns true. A failed stream that has reached its end is reported as a file cut
    // short, any other failure as a damaged value.
    if (!_in.fail())
        return false;
    Fail(_in.eof() ? std::string("the file ends before ") + what + " is complete"
                   : std::string(what) + " holds a missing or damaged value");
    return true;
}

bool BattleFileReader::ReadVersion()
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

bool BattleFileReader::ReadTitleAndPhase()
{
    // Read whole (NUL bytes too), so that a NUL cannot cut the title short in silence.
    std::string text;
    std::getline(_in, text);
    if (FailedReading("the title line"))
        return false;
    if (text.find('\0') != std::string::npos)
        return FailAt(2, "the title holds a NUL byte");
    std::replace(text.begin(), text.end(), '|', ' ');
    _forces._title = text.c_str();
    _forces.Phase::Read(_in);
    return !FailedReading("the date, side, phase and turns (line 3)");
}

bool BattleFileReader::ReadLossValues()
{
    // Before version 8 the file has no values for the fourth arm, and those in _forces are left
    // alone. The file runs through the arms of side 0 and then those of side 1, although the array
    // is indexed by arm first: 6 values up to version 7, 8 from then on.
    const int arms = Version() >= WagonVersion ? 4 : 3;
    for (int side = 0; side < 2; ++side)
        for (int arm = 0; arm < arms; ++arm)
            ReadIntRef(_in, _forces._lossValues[arm][side]);
    for (std::int32_t& level : _forces._victoryLevels)
        ReadIntRef(_in, level);
    if (FailedReading("the loss values and victory levels (lines 4 to 6)"))
        return false;
    // Leaves the stream at the start of a line, as ReadPaths takes whole lines.
    _in.ignore(WholeLine, '\n');
    return true;
}

bool BattleFileReader::ReadPaths()
{
    // Versions 1 to 3 have no path lines, so the file names already in _forces are the ones the
    // load uses.
    if (Version() < PathVersion)
        return true;
    struct PathLine {
        XCString* held;
        const char* folder;
        // Where the file it names is kept for the load; null for one the load does not open.
        Forces::ResolvedFile* found;
    };
    const PathLine lines[] = {{&_forces._mapFile, MapFolder, &_resolvedMap},
                              {&_forces._oobFile, OrderOfBattleFolder, &_resolvedOrderOfBattle},
                              {&_forces._parameterFile, ParameterFolder, nullptr}};
    for (const PathLine& path : lines) {
        XCString line;
        line.ReadLine(_in, '\n');
        if (FailedReading("the lines of the map, order-of-battle and parameter files"))
            return false;
        std::string resolved;
        std::string why;
        // The path's line end has already been read, so the buffer stands one line further on;
        // hence the less one.
        if (!HeldPath(line, path.folder, *path.held, resolved, why))
            return FailAt(_stream.Buffer().Line() - 1, why);
        if (path.found)
            *path.found = {path.held->Text(), std::move(resolved)};
    }
    return true;
}

bool BattleFileReader::LoadFiles()
{
    // The files were resolved a moment ago, as the path lines were read.
    _forces._resolvedMap = std::move(_resolvedMap);
    // Load finds the resolved files in _forces. They are cleared straight after it, whether it
    // succeeded or not, so that they serve this one load only.
    _forces._resolvedOrderOfBattle = std::move(_resolvedOrderOfBattle);
    const bool loaded = _forces.Load();
    _forces._resolvedMap = {};
    _forces._resolvedOrderOfBattle = {};
    if (loaded)
        return true;
    const std::string why = _forces.LoadError().Text();
    _error = FileError{_source, 0, "", "the battle's files cannot be loaded" + (why.empty() ? "" : ": " + why)};
    return false;
}

bool BattleFileReader::ReadSettings()
{
    const int slots = _forces._oob.SlotCount();
    // The line holds one posture for each nation slot of the loaded order of battle, so an order
    // of battle with another slot count would shift every value after it.
    for (int slot = 0; slot < slots; ++slot)
        ReadIntRef(_in, _forces._aiPosture[slot]);
    RecordText::ReadUnsigned(_in, _forces._aiFlags);
    ReadIntRef(_in, _forces._advantage);
    // A setting that is newer than the file is not read and keeps the value it has in _forces. The
    // checks further down run on that value all the same.
    if (Version() >= RulesVersion)
        RecordText::ReadUnsigned(_in, _forces._rules);
    if (Version() >= SeasonVersion)
        ReadIntRef(_in, _forces._season);
    if (Version() >= WeatherVersion)
        ReadIntRef(_in, _forces._weather);
    // Tested before the ranges, so that a missing value is reported as missing and not as a wrong
    // posture or season.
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

bool BattleFileReader::ReadAmmunitionAndTotals()
{
    for (int slot = 0; slot < _forces._oob.SlotCount(); ++slot)
        ReadIntRef(_in, _forces._artilleryAmmo[slot]);
    // The casualty totals are read only from a stream that is still good; a failure in either line
    // ends in the same message below.
    if (!_in.fail())
        _forces.ReadLosses(_in);
    return !FailedReading("the ammunition and casualty totals (lines 11 and 12)");
}

bool BattleFileReader::ReadAutoFire()
{
    if (Version() < AutoFireVersion)
        return true;
    // In the file each side gives the setting for other units first and then the one for
    // artillery, while the array is indexed by kind and then by side.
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

bool BattleFileReader::ReadRecords()
{
    // The order of battle stays as it is from here on.
    _paths = std::make_unique<ItemPaths>(_forces._oob);
    for (;;) {
        int kind = 0;
        ReadIntRef(_in, kind);
        // Taken right after the kind number, while the buffer is still on that line; a fault found
        // later in the record is then reported where the record begins.
        _recordLine = _stream.Buffer().Line();
        if (_in.fail())
            return Fail(_in.eof() ? "the file ends before the line \"0\" that closes the records"
                                  : "a record kind number was expected");
        if (kind == RecordEnd)
            return true;
        if (!InRange(kind, 1, LastRecordKind))
            return Fail("unknown record kind " + std::to_string(kind) +
                        "; the kinds are 1 to 17, and 0 closes the records");
        std::string why;
        // Kept for NoteDropped, which names the kind of the record in its message.
        _recordKind = kind;
        // A reader may return false without giving a reason; the general text then stands in for
        // it.
        if (!ReadRecord(kind, why))
            return FailRecord(kind, why.empty() ? "a value is missing or damaged" : why);
    }
}

bool BattleFileReader::ReadScripts()
{
    std::string why;
    // An entry's line has been read whole when its path is looked up.
    const auto dropped = [this](const std::string& field, const std::string& what) {
        _dropped.push_back(FileError{_source, _stream.Buffer().Line() - 1, field, what});
    };
    if (!ReadScriptsText(_forces, _in, why, dropped))
        return Fail(why);
    return true;
}

void BattleFileReader::NoteDropped(int line, const std::string& what)
{
    _dropped.push_back(FileError{_source, line, std::string(RecordNames[_recordKind]) + " record", what});
}

void BattleFileReader::NoteUnitPath(const UnitState& unit, const XCString& path)
{
    // Most paths are the ones the writer would write.
    if (unit.item && _paths && _paths->Of(unit.item) == path.Text())
        return;
    const std::string change = PathChange(_forces._oob, path, unit.item);
    if (!change.empty())
        NoteDropped(_recordLine, change);
}

// ---- Records ----
bool BattleFileReader::ReadRecord(int kind, std::string& why)
{
    // Kinds that differ only in their target share a reader: hex states and supply sources pass
    // their value range and grid, exited and eliminated units their list, releases and withdrawals
    // the function that reads one record.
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

bool BattleFileReader::ReadValues(std::string& why)
{
    if (!_in.fail())
        return true;
    why = _in.eof() ? "the file ends inside the record" : "a value is missing or damaged";
    return false;
}

bool BattleFileReader::CheckHex(const HexPos& hex, const char* what, std::string& why, bool noneAllowed)
{
    // The default HexPos passes only where noneAllowed is set, which ReadLeaderCasualty alone
    // does; a leader casualty may therefore have no hex, while other records must name one on the
    // map.
    if (_forces.IsOnMap(hex.x, hex.y) || (noneAllowed && hex == HexPos()))
        return true;
    why = std::string(what) + " " + HexText(hex) + " is off the " + std::to_string(_forces.Width()) + " x " +
          std::to_string(_forces.Height()) + " map";
    return false;
}

bool BattleFileReader::ReadHex(HexPos& hex, std::string& why)
{
    hex.Read(_in);
    return ReadValues(why) && CheckHex(hex, "the hex", why);
}

// The wide type takes both the int values and the unsigned fortification bits unchanged:
// 4294967295 stays that number and is refused, where an int could turn it into -1.
bool BattleFileReader::CheckValue(long long value, long long low, long long high, const char* what, std::string& why)
{
    if (InRange(value, low, high))
        return true;
    why = std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
          std::to_string(high) + ")";
    return false;
}

bool BattleFileReader::ReadUnit(std::string& why)
{
    UnitState unit;
    HexPos hex;
    XCString path;
    // The unit and its hex are both read before the item is looked at, so a dropped record leaves
    // the stream at the next one. A hex off the map refuses the file even when the item is gone.
    if (!RecordText::ReadUnitLine(_in, _forces._oob, Version(), unit, why, &path) || !ReadHex(hex, why))
        return false;
    NoteUnitPath(unit, path);
    // A record whose item is gone from the order of battle is dropped.
    if (!unit.item)
        return true;
    RecordText::AddTravelFlag(unit);
    // Must follow the test for a null item, because ScaleOldUnit reads the item's kind and
    // strength.
    if (Version() < PathVersion && !ScaleOldUnit(unit, why))
        return false;
    _forces._hexUnits.At(hex.x, hex.y).Append(unit);
    return true;
}

bool BattleFileReader::CheckGroupHex(const UnitGroup& group, std::string& why)
{
    return CheckHex(group.hex, "the group's hex", why);
}

bool BattleFileReader::ReadReinforcement(std::string& why)
{
    Reinforcement reinforcement;
    if (!RecordText::ReadReinforcement(_in, _forces._oob, Version(), reinforcement, why) ||
        !CheckGroupHex(reinforcement.group, why))
        return false;
    // All entry hexes are checked before the reinforcement is added, so the schedule gets it whole
    // or not at all.
    for (const auto* node = reinforcement.entries.First(); node; node = node->_next)
        if (!CheckHex(node->_item.hex, "the entry hex", why))
            return false;
    _forces._schedule.Append(reinforcement);
    return true;
}

bool BattleFileReader::ReadLeaderCasualty(std::string& why)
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
bool BattleFileReader::ReadScheduled(std::string& why, Reader read, XCList<Record>& list)
{
    Record record;
    if (!read(_in, _forces._oob, Version(), record, why))
        return false;
    list.Append(record);
    return true;
}

bool BattleFileReader::ReadArrival(std::string& why)
{
    int side = 0;
    ReadIntRef(_in, side);
    // The side becomes an index into _arrivals, so it is checked before the group is read and
    // stored.
    if (!ReadValues(why) || !CheckValue(side, 0, 1, "the side", why))
        return false;
    UnitGroup group;
    if (!RecordText::ReadGroup(_in, _forces._oob, Version(), group, why) || !CheckGroupHex(group, why))
        return false;
    _forces._arrivals[static_cast<std::size_t>(side)].Append(group);
    return true;
}

bool BattleFileReader::ReadHexValue(std::string& why, int low, int high, HexGrid<std::int32_t>& grid)
{
    HexPos hex;
    int value = 0;
    if (!ReadHex(hex, why))
        return false;
    ReadIntRef(_in, value);
    if (!ReadValues(why) || !CheckValue(value, low, high, "the value", why))
        return false;
    // The hex was checked in ReadHex, so the grid is only addressed on the map. A second record
    // for the same hex replaces the value of the first.
    grid.At(hex.x, hex.y) = value;
    return true;
}

bool BattleFileReader::ReadObjective(std::string& why)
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

bool BattleFileReader::ReadLosses(std::string& why)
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
    // The values have all been read by now, so a record cut short is reported as that, before any
    // loss is checked or stored.
    for (int grid = 0; grid < grids; ++grid) {
        if (!CheckValue(values[grid], 0, LargestHexLoss, "a loss", why))
            return false;
        _forces._lossGrids[grid].At(hex.x, hex.y) = values[grid];
    }
    return true;
}

bool BattleFileReader::ReadBreastworks(std::string& why)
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

bool BattleFileReader::ReadBridge(std::string& why)
{
    HexPos hex;
    int bits = 0;
    int capacity = 0;
    if (!ReadHex(hex, why))
        return false;
    ReadIntRef(_in, bits);
    ReadIntRef(_in, capacity);
    // Versions 1 to 3 count the capacity in 25s: 8 in the file becomes 200. The check below limits
    // the number read to INT_MAX / unit, which keeps the product within an int.
    const int unit = Version() < PathVersion ? OldMenPerStrength : 1;
    if (!ReadValues(why) || !CheckValue(bits, 0, Direction::None, "the hexside bits", why) ||
        !CheckValue(capacity, 0, INT_MAX / unit, "the capacity", why))
        return false;
    _forces._bridges.At(hex.x, hex.y) = Bridge{DirectionSet(bits), capacity * unit};
    return true;
}

bool BattleFileReader::ReadFortification(std::string& why)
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

bool BattleFileReader::ReadListedUnit(std::string& why, XCList<UnitState>& list)
{
    UnitState unit;
    XCString path;
    if (!RecordText::ReadUnitLine(_in, _forces._oob, Version(), unit, why, &path))
        return false;
    NoteUnitPath(unit, path);
    // As in a hex, a record whose item is gone is dropped.
    if (unit.item)
        list.Append(unit);
    return true;
}

// The one tolerant kind: a line that cannot be used is skipped. The record is the rest of
// its line, read with the text ending at the line's end.
bool BattleFileReader::ReadStoredUnit()
{
    LineStreamBuffer& buffer = _stream.Buffer();
    UnitState unit;
    std::string why;
    XCString path;
    // The end of the line now looks like the end of the text, so a record that is too short fails
    // here and cannot take its missing values from the next line.
    buffer.StopAtLineEnd(true);
    const bool read = RecordText::ReadUnitLine(_in, _forces._oob, Version(), unit, why, &path);
    buffer.StopAtLineEnd(false);
    buffer.SkipRestOfLine();
    // Clears the end and failure marks that the limited reading may have left, or the next record
    // could not be read. A badbit is kept, as it tells of a fault in the stream itself; reading
    // then fails at the next record kind.
    _in.clear(_in.rdstate() & std::ios::badbit);
    if (!read) {
        NoteDropped(_recordLine, why + "; the line is skipped");
        return true;
    }
    NoteUnitPath(unit, path);
    if (!unit.item)
        return true;
    // Keeps one stored record per item: earlier ones for the same item are removed and the new one
    // goes to the end of the list, so the last in the file counts.
    XCList<UnitState>& stored = _forces._storedUnits;
    XCList<UnitState>::Iterator walk(stored);
    while (auto* node = walk.Next())
        if (node->_item.item == unit.item)
            stored.Remove(node);
    stored.Append(unit);
    return true;
}
