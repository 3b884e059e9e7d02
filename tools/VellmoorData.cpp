// The data tool's conversions, checks and rewriting of the game's files.
#include "VellmoorData.h"

#include "AITuning.h"
#include "Auxiliary.h"
#include "BattleReadStream.h"
#include "Control.h"
#include "DataFileOpener.h"
#include "Forces.h"
#include "Item.h"
#include "ItemList.h"
#include "Map.h"
#include "MapFile.h"
#include "OrderOfBattle.h"
#include "OrderOfBattleFile.h"
#include "ParameterData.h"
#include "SafeFileWrite.h"
#include "Sides.h"
#include "TextHelpers.h"
#include "WeaponNames.h"
#include "WeaponTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Loads the game's maps, orders of battle, parameter data, tuning files and battles through the
// engine's own readers, and either sums them up in text or writes a map or a battle out anew. The
// public functions answer true with a summary in report, or false with the reason in it.
// CheckDataFile picks the check by the file's extension. CheckBattle goes furthest: it reads the
// battle, then follows the names in it to the map, the order of battle and the parameter data, and
// adds the weapon names and the tuning. Those files are looked up below _GameHomeDirectory, so
// that folder must be set before a battle is checked.
const char* const MapFolder = "Maps";
const char* const ParameterFolder = "Data";

// The extension with its dot in lower case, so that "Large.SCN" gives ".scn"; a path without an
// extension gives "".
std::string LowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values, and a plain char above 127 may be negative,
    // hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// "1 label", "2 labels".
std::string Counted(int count, const std::string& noun, const std::string& plural = "")
{
    // Zero takes the plural too, as in "0 labels". The plural is passed only where adding "s"
    // would be wrong: "hex" needs "hexes".
    return std::to_string(count) + " " + (count == 1 ? noun : plural.empty() ? noun + "s" : plural);
}

// The sub-map a map file includes, "" for a map that holds its own hexes: the line after
// the version line is then "Include" and the next line names the sub-map.
std::string IncludedSubMap(const std::string& path)
{
    std::string error;
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "map file", error);
    std::string line;
    // The first getline takes the version line and the second the line to test. A file that does
    // not open or is too short gives "" like a map with its own hexes, and the text in error is
    // dropped, so callers load the map first to get a proper refusal.
    if (!in || !std::getline(*in, line) || !std::getline(*in, line) || Trimmed(line) != "Include")
        return {};
    std::getline(*in, line);
    return Trimmed(line);
}

bool LoadMap(const std::string& path, Map& map, std::string& report)
{
    FileError error;
    return WithErrorText(map.LoadMapFile(path, error), error, report);
}

std::string VersionText(int version)
{
    // Any version other than the plain one is called scrambled, so a further map version would
    // need its own case here.
    return "version " + std::to_string(version) + (version == Map::PlainVersion ? " (plain)" : " (scrambled)");
}

std::string LevelRangeText(const Map& map)
{
    // The search starts from a real hex instead of from 0, so a map with levels 3 to 7 does not
    // report 0 as its lowest. The map must therefore have at least one hex.
    int lowest = map.Elevation(0, 0);
    int highest = lowest;
    for (int x = 0; x < map.Width(); ++x)
        for (int y = 0; y < map.Height(); ++y) {
            lowest = std::min(lowest, map.Elevation(x, y));
            highest = std::max(highest, map.Elevation(x, y));
        }
    if (lowest == highest)
        return "elevation level " + std::to_string(lowest);
    return "elevation levels " + std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string LayersText(const Map& map)
{
    std::string names;
    // Names the layers that hold something, in layer order. The separator goes before each name
    // but the first, so names being empty also tells whether any layer was found.
    for (int k = 0; k < HexsideLayerCount; ++k)
        if (!map.IsLayerEmpty(LayerOf(k)))
            names += (names.empty() ? "" : ", ") + std::string(HexsideLayerName(LayerOf(k)));
    return names.empty() ? "no hexside features" : "hexside layers " + names;
}

std::string MapSummary(const Map& map)
{
    return "map " + VersionText(map.Version()) + ", " + std::to_string(map.Width()) + " x " +
           std::to_string(map.Height()) + " hexes, " + LevelRangeText(map) + ", " + LayersText(map) + ", " +
           Counted(map.Labels().Count(), "label");
}

// Items of one nation slot by kind.
struct NationCount {
    int formations = 0;
    int leaders = 0;
    int units = 0;
    int supply = 0;
    int ships = 0;
};

// Adds the items to counts without clearing them first, so that several views can be counted into
// the same array one after the other.
void CountItems(const ItemView& items, std::array<NationCount, NationSlotCount>& counts)
{
    for (const auto* node = items.First(); node; node = node->_next) {
        const Item* item = node->_item;
        // The slot is used as an index into counts, so an item whose slot lies outside 0 to
        // NationSlotCount - 1 must be skipped here and appears in no total.
        if (item->NationSlot() < 0 || item->NationSlot() >= NationSlotCount)
            continue;
        NationCount& count = counts[static_cast<std::size_t>(item->NationSlot())];
        switch (item->Kind()) {
        case KindLeader: ++count.leaders; break;
        case KindUnit: ++count.units; break;
        case KindSupply: ++count.supply; break;
        case KindShip: ++count.ships; break;
        // Whatever is not a leader, unit, supply item or ship counts as a formation, so a new kind
        // of item would land here unless it gets its own case.
        default: ++count.formations; break;
        }
    }
}

// The nation lines are indented by indent blanks.
std::string OrderOfBattleSummary(const OrderOfBattle& oob, std::size_t indent = 2)
{
    ItemView items;
    std::array<NationCount, NationSlotCount> counts{};
    // Formations and leaves are counted in two passes that add up in counts. The second pass
    // relies on CollectLeaves replacing what items holds; if it appended, the formations would
    // count twice.
    oob.CollectFormations(items);
    CountItems(items, counts);
    oob.CollectLeaves(items);
    CountItems(items, counts);

    std::string text =
        "order of battle version " + std::to_string(oob.Version()) + ", " + Counted(oob.SlotCount(), "nation");
    // Only the slots that the order of battle uses get a line, although counts has room for
    // NationSlotCount of them.
    for (int slot = 0; slot < oob.SlotCount(); ++slot) {
        const NationCount& count = counts[static_cast<std::size_t>(slot)];
        text += "\n" + std::string(indent, ' ') + "slot " + std::to_string(slot) + " " + oob.NationName(slot) + ": " +
                Counted(count.formations, "formation") + ", " + Counted(count.leaders, "leader") + ", " +
                Counted(count.units, "unit") + ", " + Counted(count.supply, "supply item") + ", " +
                Counted(count.ships, "ship");
    }
    return text;
}

std::string ParametersSummary(const ParameterData& table)
{
    const std::string title = table._title.Text();
    return "parameter data" + (title.empty() ? std::string() : " " + Quoted(title)) + " for " +
           Counted(table.NationCount(), "nation slot") + ", " + Counted(table.Melee().ColumnCount(), "melee column") +
           ", " + Counted(table.Weather().Count(), "weather entry", "weather entries");
}

// Reads the file at path as a stream, as the game does; messages name it as name.
bool ReadParameters(const std::string& path, const std::string& name, int nationSlots, ParameterData& table,
                    std::string& report)
{
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "parameter data file", report);
    if (!in)
        return false;
    // The classic locale keeps the reading of numbers independent of the user's settings, such as
    // a decimal comma or digit grouping.
    in->imbue(std::locale::classic());
    // The table is set up for the battle's number of nation slots before the read. CheckParameters
    // has no battle to ask and passes 1, while AddParametersSummary passes the slot count of the
    // order of battle.
    table.Reset(nationSlots);
    FileError error;
    return WithErrorText(table.Read(*in, name, error), error, report);
}

// The text a read left: the line of its first character that is not blank (0 when there is
// none) and the text itself.
struct LeftText {
    int line = 0;
    std::string text;
};

// Reads the battle file at path into forces as the game opens it, as a stream (its map and
// order of battle loaded), through the engine's battle-file chain (with the computer
// opponent's sections when forces is the whole engine); after, the text the read left.
bool ReadBattle(const std::string& path, bool upgrade, Forces& forces, LeftText& left, std::string& report)
{
    const std::unique_ptr<std::istream> file = OpenDataFile(path, "battle file", report);
    if (!file)
        return false;
    // The stream reads from file, which is declared before it and so is destroyed after it.
    BattleReadStream stream(*file, path);
    if (!forces.ReadBattle(stream.In(), upgrade, path)) {
        // The reader's own error is preferred because it can name the file that was refused; the
        // general sentence covers a failed read that set no error.
        report = forces.ReadError().IsSet() ? forces.ReadError().Text() : path + ": the battle cannot be read";
        return false;
    }
    LineStreamBuffer& buffer = stream.Buffer();
    using Traits = std::char_traits<char>;
    left = {};
    // sgetc looks at the current character without taking it, so the loop starts exactly where the
    // battle reader stopped. The line number is taken before snextc moves on. With two line ends
    // and then "Text" left over, the text keeps all six characters and line is that of the "T".
    for (int c = buffer.sgetc(); c != Traits::eof(); c = buffer.snextc()) {
        if (left.line == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            left.line = buffer.Line();
        left.text += Traits::to_char_type(c);
    }
    // Leftover blanks and line ends count as nothing left. This keeps the rule that the callers
    // use: line is 0 exactly when text is empty.
    if (left.line == 0)
        left.text.clear();
    return true;
}

// A scenario closes with its designer's lines after the scripts (the game opens it without
// the computer opponent's sections): the designer, then the description that the file
// selection shows.
bool IsScenario(const std::string& path) { return LowerExtension(path) == ".scn"; }

// Takes the first line as the designer and counts the rest without keeping them. "A", "B" and "C"
// on three lines give designer "A" and 2 lines of description; a line end after the "C" adds no
// further line.
std::string ClosingLinesSummary(const std::string& text)
{
    std::istringstream in(text);
    std::string designer;
    std::getline(in, designer);
    int description = 0;
    for (std::string line; std::getline(in, line);)
        ++description;
    return "designer \"" + Trimmed(designer) + "\", " + Counted(description, "line") + " of description";
}

// The records that the load of a battle left out or took for another item, one a line.
std::string DroppedText(const Forces& forces)
{
    std::string text;
    // Each record brings its own line break and indent in front, so callers append the result
    // straight after a colon, and no records add nothing.
    for (const FileError& record : forces.DroppedRecords())
        text += "\n    " + Printable(record.Text());
    return text;
}

std::string BattleSummary(const Forces& forces)
{
    XCString date;
    forces.ShortText(date);
    std::string text = "battle version " + std::to_string(forces.LoadedVersion()) + ", " +
                       Quoted(forces.Title().Text()) + ", " + date.Text() + ", " +
                       Phase::PhaseName(forces.CurrentPhase()) + " of the " + SideName(forces.Side()) + ", turn " +
                       std::to_string(forces.Turn()) + " of " + std::to_string(forces.LastTurn());
    int records = 0;
    int hexes = 0;
    int objectives = 0;
    int sources = 0;
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y) {
            const int here = forces.HexUnits(x, y).Count();
            // Counts the records in the hex and, apart from that, the hex itself once: three units
            // stacked in one hex make 3 records in 1 hex. An objective counts when its value is
            // not 0, and -1 stands for a hex without a supply source.
            records += here;
            hexes += here > 0 ? 1 : 0;
            objectives += forces.Objective(x, y).value != 0 ? 1 : 0;
            sources += forces.SupplySource(x, y) != -1 ? 1 : 0;
        }
    text += "\n  on the map: " + Counted(records, "unit and leader record") + " in " + Counted(hexes, "hex", "hexes") +
            ", " + Counted(objectives, "objective hex", "objective hexes") + ", " + Counted(sources, "supply source") +
            "\n  schedules: " + Counted(forces.ScheduledReinforcements().Count(), "reinforcement") + ", " +
            Counted(forces.ScheduledReleases().Count(), "release") + ", " +
            Counted(forces.ScheduledWithdrawals().Count(), "withdrawal") + ", " +
            Counted(forces.AIScriptCount(), "computer-opponent script");
    return text;
}

// The sides' control modes and the orders that the computer-opponent sections of a saved
// battle hold.
std::string ComputerOpponentSummary(const Control& battle)
{
    // Fog of war and leaders under command control are mentioned only for a side that has them,
    // while the orders of both sides go into one sum. Needs a battle read as a Control, since a
    // plain Forces does not hold these sections.
    std::string text = "computer opponent:";
    int orders = 0;
    for (int side = 0; side < 2; ++side) {
        text += std::string(side == 0 ? " " : ", ") + SideName(side) + " " + Control::ModeName(battle.AIMode(side));
        if (battle.HasFogOfWar(side))
            text += " with fog of war";
        if (battle._leaders[side].Count() > 0)
            text += " (" + Counted(battle._leaders[side].Count(), "leader") + " under command control)";
        orders += battle.Orders().Orders(side).Count();
    }
    return text + "; " + Counted(orders, "order") + ", " + Counted(battle.QueuedOrders().Count(), "order") +
           " queued for planning";
}

// "Data/weapon.dat" read as the game reads it, refusing what the game would pass over
// in silence: a letter without a name, a letter named twice.
bool CheckWeaponNames(const std::string& path, const std::string& name, WeaponNameList& names, std::string& report)
{
    const std::unique_ptr<std::istream> lines = OpenDataFile(path, "weapon names file", report);
    if (!lines)
        return false;
    std::string line;
    std::set<int> named;
    // The number goes up for skipped lines too, because the continue below still runs the
    // increment; the messages thus give the line as a text editor shows it.
    for (int number = 1; std::getline(*lines, line); ++number) {
        // Files with Windows line ends leave a carriage return at the end of the line when read as
        // binary or on other platforms.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t at = line.find_first_not_of(" \t\v\f");
        // Blank lines, and lines whose first visible character is no weapon letter, are passed
        // over without an error.
        if (at == std::string::npos || WeaponTable::IndexOf(line[at]) < 0)
            continue;
        const std::string where = name + ", line " + std::to_string(number) + ": weapon '" + line[at] + "' ";
        // Skips the letter and the one character after it. For "A Rifle" at is 0 and the name
        // starts at 2. For "A" alone the min turns 2 into the size 1, since substr throws when the
        // start lies beyond the end, and the empty rest is refused.
        if (Trimmed(line.substr(std::min(at + 2, line.size()))).empty()) {
            report = where + "has no name (the letter, one blank, then the name)";
            return false;
        }
        // The set holds the letters' indexes in the weapon table; insert answers false in second
        // when the index is already there.
        if (!named.insert(WeaponTable::IndexOf(line[at])).second) {
            report = where + "is named twice";
            return false;
        }
    }
    // getline also stops at the normal end of the file, so only bad() tells a broken read from a
    // finished one.
    if (lines->bad()) {
        report = path + ": the file cannot be read";
        return false;
    }
    // The check has used up the first stream, so the file is opened again for the engine's reader.
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "weapon names file", report);
    if (!in)
        return false;
    ReadWeaponNames(*in, names);
    report = Counted(static_cast<int>(named.size()), "weapon letter") + " named";
    return true;
}

// The weapon letters of the order of battle's units and ships that have no name.
std::string UnnamedWeapons(const OrderOfBattle& oob, const WeaponNameList& names)
{
    ItemView leaves;
    oob.CollectLeaves(leaves);
    std::set<char> letters;
    for (const auto* node = leaves.First(); node; node = node->_next) {
        const char letter = node->_item->Weapon();
        const int index = WeaponTable::IndexOf(letter);
        // Characters that are no weapon letter have a negative index and are left out before names
        // is indexed. The set gives each letter once and in order: items with B, A and B give
        // "AB".
        if (index >= 0 && names[static_cast<std::size_t>(index)].Length() == 0)
            letters.insert(letter);
    }
    return std::string(letters.begin(), letters.end());
}

// A file below the game's home folder as the summaries show it: relative to that folder.
std::string ShownPath(const std::string& path)
{
    // lexically_relative compares the paths as text and does not touch the disk. With the home
    // folder "/game", "/game/Data/a.par" becomes "Data/a.par". An empty result means that no
    // relative path can be formed, and a leading ".." that the file lies outside; both show the
    // path as given.
    const std::filesystem::path relative =
        std::filesystem::path(path).lexically_relative(std::filesystem::path(_GameHomeDirectory));
    if (relative.empty() || *relative.begin() == "..")
        return path;
    return relative.string();
}

// A file that the battle names, found as the game finds it below the home folder.
bool ResolveNamed(const char* folder, const std::string& name, const char* what, std::string& path, std::string& report)
{
    std::string problem;
    if (ResolveGameFile(XCString(folder), name.c_str(), path, problem))
        return true;
    report = std::string(what) + " \"" + name + "\": " + problem;
    return false;
}

// The summary lines of the map and the order of battle that the battle loaded.
bool AddFilesSummary(const Forces& forces, std::string& summary, std::string& report)
{
    std::string mapPath, oobPath;
    // Both names are resolved before anything is added, so a refusal leaves summary as it was. The
    // map's summary is taken from forces itself, which holds the loaded map.
    if (!ResolveNamed(MapFolder, forces.MapPath().Text(), "map", mapPath, report) ||
        !ResolveNamed(OrderOfBattleFolder, forces.OrderOfBattlePath().Text(), "order of battle", oobPath, report))
        return false;
    summary += "\n  " + ShownPath(mapPath) + ": " + MapSummary(forces);
    summary += "\n  " + ShownPath(oobPath) + ": " + OrderOfBattleSummary(forces.Oob(), 4);
    return true;
}

// Reads the battle's parameter data for its nation slots, as the game does after the map
// and the order of battle.
bool AddParametersSummary(const Forces& forces, std::string& summary, std::string& report)
{
    if (forces.ParameterPath().Length() == 0) {
        summary += "\n  no parameter data file: every parameter keeps its default";
        return true;
    }
    std::string path;
    ParameterData table;
    // The order matters: path must be resolved before ReadParameters and ShownPath use it. Either
    // failure leaves its reason in report, and the next line puts the context in front.
    if (!ResolveNamed(ParameterFolder, forces.ParameterPath().Text(), "parameter data", path, report) ||
        !ReadParameters(path, ShownPath(path), forces.Oob().SlotCount(), table, report)) {
        report = "the battle's parameter data cannot be loaded: " + report;
        return false;
    }
    summary += "\n  " + ShownPath(path) + ": " + ParametersSummary(table);
    return true;
}

// Reads "Data/weapon.dat" into names; a missing file leaves them empty, as in the game.
bool AddWeaponNamesSummary(WeaponNameList& names, std::string& summary, std::string& report)
{
    std::string path;
    if (!ResolveNamed(ParameterFolder, WeaponNamesFile, "weapon names", path, report))
        return false;
    std::error_code code;
    // A missing file is a normal case and must be caught here, because CheckWeaponNames would
    // refuse it. The error_code overload answers false instead of throwing when the path cannot be
    // examined.
    if (!std::filesystem::exists(path, code)) {
        summary += "\n  " + ShownPath(path) + ": missing, so every weapon name is empty";
        return true;
    }
    if (!CheckWeaponNames(path, ShownPath(path), names, report)) {
        report = "the weapon names cannot be loaded: " + report;
        return false;
    }
    summary += "\n  " + ShownPath(path) + ": " + report;
    return true;
}

// The tuning file's summary: how many values it gives (the words of words) and how many of
// them differ from the defaults.
std::string TuningSummary(std::istream& words, const AITuning& tuning)
{
    // A value given that equals its default counts as given but not as differing: three values of
    // which one matches its default read "3 of" the field count and "2 differ".
    int given = 0;
    for (std::string word; words >> word;)
        ++given;
    int differing = 0;
    for (int field = 0; field < AITuning::FieldCount; ++field)
        differing += tuning[field] != AITuning::Defaults[static_cast<std::size_t>(field)] ? 1 : 0;
    return "computer-opponent tuning, " + std::to_string(given) + " of " + std::to_string(AITuning::FieldCount) +
           " values given, " + std::to_string(differing) + (differing == 1 ? " differs" : " differ") +
           " from the defaults";
}

// Reads the tuning file at path; messages name it as name.
bool ReadTuning(const std::string& path, const std::string& name, std::string& summary, std::string& report)
{
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "computer-opponent tuning file", report);
    if (!in)
        return false;
    in->imbue(std::locale::classic());
    // Starting from the defaults means that a field the file does not give keeps its default and
    // does not count as differing in TuningSummary.
    AITuning tuning{AITuning::DefaultsOnly{}};
    FileError error;
    if (!WithErrorText(tuning.Read(*in, name, error), error, report))
        return false;
    // The values are counted on a second pass over the file, read as a stream again.
    const std::unique_ptr<std::istream> words = OpenDataFile(path, "computer-opponent tuning file", report);
    if (!words)
        return false;
    summary = TuningSummary(*words, tuning);
    return true;
}

// Checks "Data/main.ai" as the game loads it with every battle; a missing file leaves the
// defaults, as in the game.
bool AddTuningSummary(std::string& summary, std::string& report)
{
    std::string path;
    if (!ResolveNamed(ParameterFolder, "main.ai", "computer-opponent tuning", path, report))
        return false;
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        summary += "\n  " + ShownPath(path) + ": missing, so every computer-opponent tuning value keeps its default";
        return true;
    }
    std::string line;
    if (!ReadTuning(path, ShownPath(path), line, report)) {
        report = "the computer-opponent tuning cannot be loaded: " + report;
        return false;
    }
    summary += "\n  " + ShownPath(path) + ": " + line;
    return true;
}

} // namespace

// The case of the extension does not matter. Scenarios and saved battles are one kind here;
// CheckBattle and RewriteBattle tell them apart through IsScenario.
DataFileKind DataFileKindOf(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == ".map")
        return DataFileKind::Map;
    if (extension == ".oob")
        return DataFileKind::OrderOfBattle;
    if (extension == ".par")
        return DataFileKind::Parameters;
    if (extension == ".scn" || extension == ".btl")
        return DataFileKind::Battle;
    if (extension == ".ai")
        return DataFileKind::Tuning;
    return DataFileKind::Unknown;
}

bool ConvertMap(const std::string& inPath, const std::string& outPath, int version, std::string& report)
{
    Map map;
    if (!LoadMap(inPath, map, report))
        return false;
    // Kept for the report, because SetVersion changes what map.Version() answers.
    const int from = map.Version();
    // An unknown version is refused before SaveMapFile, so nothing is written to outPath.
    if (!map.SetVersion(version)) {
        report = "the map version " + std::to_string(version) + " does not exist (2 plain, 3 scrambled)";
        return false;
    }
    if (!map.SaveMapFile(outPath, report))
        return false;
    const std::string subMap = IncludedSubMap(inPath);
    report = outPath + ": " + MapSummary(map) + " (from " + inPath + ", version " + std::to_string(from) +
             (subMap.empty() ? "" : ", with the hexes of its sub-map \"" + subMap + "\" written out whole") + ")";
    return true;
}

bool CheckMap(const std::string& path, std::string& report)
{
    Map map;
    if (!LoadMap(path, map, report))
        return false;
    const std::string subMap = IncludedSubMap(path);
    report = path + ": " + MapSummary(map) + (subMap.empty() ? "" : ", its hexes from the sub-map \"" + subMap + "\"");
    return true;
}

bool CheckOrderOfBattle(const std::string& path, std::string& report)
{
    OrderOfBattle oob;
    FileError error;
    if (!WithErrorText(ReadOrderOfBattlePath(path, oob, error), error, report))
        return false;
    report = path + ": " + OrderOfBattleSummary(oob);
    return true;
}

bool CheckDataFile(const std::string& path, std::string& report)
{
    switch (DataFileKindOf(path)) {
    case DataFileKind::Map: return CheckMap(path, report);
    case DataFileKind::OrderOfBattle: return CheckOrderOfBattle(path, report);
    case DataFileKind::Parameters: return CheckParameters(path, report);
    case DataFileKind::Battle: return CheckBattle(path, report);
    case DataFileKind::Tuning: return CheckTuning(path, report);
    case DataFileKind::Unknown: break;
    }
    report = path + ": the kind of file is told by its extension: .map, .oob, .par, .ai, .scn or .btl";
    return false;
}

bool CheckParameters(const std::string& path, std::string& report)
{
    ParameterData table;
    if (!ReadParameters(path, path, 1, table, report))
        return false;
    report = path + ": " + ParametersSummary(table);
    return true;
}

bool CheckTuning(const std::string& path, std::string& report)
{
    std::string summary;
    if (!ReadTuning(path, path, summary, report))
        return false;
    report = path + ": " + summary;
    return true;
}

// Collects the text in summary and moves it to report only at the end, because the helpers use
// report for their own reasons and interim results along the way.
bool CheckBattle(const std::string& path, std::string& report)
{
    // The battle part first, whose errors name the file the loading refused; then the whole
    // engine reads a saved battle again with the computer opponent's sections.
    auto forces = std::make_unique<Forces>();
    LeftText left;
    if (!ReadBattle(path, false, *forces, left, report))
        return false;
    std::string summary = path + ": " + BattleSummary(*forces);
    WeaponNameList names;
    // The first helper that fails ends the chain, and its reason gets the battle's path in front.
    // AddWeaponNamesSummary also fills names, which UnnamedWeapons needs further down.
    if (!AddFilesSummary(*forces, summary, report) || !AddParametersSummary(*forces, summary, report) ||
        !AddWeaponNamesSummary(names, summary, report) || !AddTuningSummary(summary, report)) {
        report = path + ": " + report;
        return false;
    }
    if (IsScenario(path)) {
        if (left.line > 0)
            summary += "\n  closing lines: " + ClosingLinesSummary(left.text);
    } else {
        auto battle = std::make_unique<Control>();
        // This read replaces left, so for a saved battle it now holds what remains after the
        // computer opponent's sections. The note about unread text below depends on that; after
        // the first read alone, those sections would still be in it.
        if (!ReadBattle(path, false, *battle, left, report))
            return false;
        if (battle->HasAISections())
            summary += "\n  " + ComputerOpponentSummary(*battle);
    }
    // When the weapon names file is missing, names stays empty and the note lists all the weapon
    // letters that the order of battle uses.
    const std::string unnamed = UnnamedWeapons(forces->Oob(), names);
    if (!unnamed.empty())
        summary += "\n  note: weapon letters of the order of battle without a name: " + unnamed;
    if (left.line > 0 && !IsScenario(path))
        summary += "\n  note: the text from line " + std::to_string(left.line) +
                   " on (after the computer-opponent sections) is not read";
    if (!forces->DroppedRecords().empty())
        summary += "\n  note: a load drops or changes " +
                   Counted(static_cast<int>(forces->DroppedRecords().size()), "record") + ":" + DroppedText(*forces);
    report = summary;
    return true;
}

// Compares the files themselves, not the spelling of their paths, so "a.btl" and "./a.btl" are the
// same, as is a link to the file. An output file that does not exist yet answers false, since the
// error goes to error and is not thrown.
bool IsSameFile(const std::string& left, const std::string& right)
{
    std::error_code error;
    return std::filesystem::equivalent(left, right, error);
}

// Both refusals come before WriteFileSafely, so a battle that is turned down leaves outPath
// untouched. The read asks for the upgrade, unlike the reads in CheckBattle, and report names the
// version written and the version loaded.
bool RewriteBattle(const std::string& inPath, const std::string& outPath, bool allowDrop, std::string& report)
{
    auto forces = std::make_unique<Forces>();
    LeftText left;
    if (!ReadBattle(inPath, true, *forces, left, report))
        return false;
    // A scenario's closing lines go over as they stand.
    const std::string closing = IsScenario(inPath) ? left.text : "";
    // When line is above 0 the leftover text is not empty, so an empty closing here means that the
    // file is not a scenario and the text would be lost in the rewrite.
    if (left.line > 0 && closing.empty()) {
        report = inPath + ", line " + std::to_string(left.line) +
                 ": the file goes on after the computer-opponent scripts; those sections cannot be carried over, "
                 "so the battle is not rewritten";
        return false;
    }
    const std::size_t dropped = forces->DroppedRecords().size();
    // Dropped records stop the rewrite only when it would replace its own source, the one place
    // where they still stand. With another outPath the battle is written, and the report lists the
    // records at the end.
    if (dropped > 0 && !allowDrop && IsSameFile(inPath, outPath)) {
        report = inPath + ": a load drops or changes " + Counted(static_cast<int>(dropped), "record") +
                 ", so the battle is not rewritten in place (give --drop to rewrite it all the same):" +
                 DroppedText(*forces);
        return false;
    }
    // The closing lines follow only when WriteBattle succeeded, and the result covers both steps,
    // so a failure in either reaches WriteFileSafely. The captures are references, so write must
    // be used before this function returns.
    const auto write = [&forces, &closing](std::ostream& out) { return forces->WriteBattle(out) && (out << closing); };
    if (!WriteFileSafely(outPath, write, report))
        return false;
    report = outPath + ": battle version " + std::to_string(forces->BattleVersion()) + " (from " + inPath +
             ", version " + std::to_string(forces->LoadedVersion()) + ")";
    if (dropped > 0)
        report += "\n  the load dropped or changed " + Counted(static_cast<int>(dropped), "record") + ":" +
                  DroppedText(*forces);
    return true;
}
