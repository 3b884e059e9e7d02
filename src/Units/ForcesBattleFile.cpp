// The battle file of the Forces layer (scenarios and saved battles, versions 1 to 14):
// reading a file whole through BattleFileReader, with nothing of a refused file kept, and
// writing the header, records and computer-opponent scripts in the current version.
#include "DataFileOpener.h"
#include "Forces.h"

#include "Auxiliary.h"
#include "BattleFileFormat.h"
#include "BattleFileReader.h"
#include "GameMath.h"
#include "Item.h"
#include "ItemPaths.h"
#include "Logging.h"
#include "OrderOfBattleFile.h"
#include "RecordTexts.h"
#include "SafeFileWrite.h"
#include "TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace BattleFileFormat;

namespace {

// A text on one line: line ends become blanks.
std::string OneLine(const XCString& text)
{
    std::string line = text.Text();
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

// The path line of a held path: relative to the game folder, without its own folder.
std::string WrittenPath(const XCString& held, const char* folder)
{
    std::string name = held.Text();
    if (!_GameHomeDirectory.empty() && name.size() > _GameHomeDirectory.size() &&
        name.compare(0, _GameHomeDirectory.size(), _GameHomeDirectory) == 0 && name[_GameHomeDirectory.size()] == '/')
        name.erase(0, _GameHomeDirectory.size() + 1);
    const std::size_t length = std::char_traits<char>::length(folder);
    if (name.size() > length && name.compare(0, length, folder) == 0 && (name[length] == '/' || name[length] == '\\'))
        name.erase(0, length + 1);
    return name;
}

// ---- Writing ----

// The records' lines, formatted into one buffer and handed to the stream in large pieces.
class RecordLines {
public:
    // The buffer is left uninitialised: every byte handed on is written first.
    explicit RecordLines(std::ostream& out)
        : _out(out),
          _buffer(std::make_unique_for_overwrite<char[]>(ChunkSize + LineRoom)),
          _capacity(ChunkSize + LineRoom)
    {
    }
    RecordLines(const RecordLines&) = delete;
    RecordLines& operator=(const RecordLines&) = delete;

    RecordLines& Number(long long value)
    {
        MakeRoom(MaxDigits);
        char* const at = _buffer.get() + _used;
        _used += static_cast<std::size_t>(std::to_chars(at, at + MaxDigits, value).ptr - at);
        return *this;
    }
    RecordLines& Text(std::string_view text)
    {
        MakeRoom(text.size());
        std::copy(text.begin(), text.end(), _buffer.get() + _used);
        _used += text.size();
        return *this;
    }
    RecordLines& Blank() { return Put(' '); }
    // "kind path v1 .. v7" and, for a unit on the map, " x y": one line's numbers written
    // through a local pointer, which the bytes' stores cannot alias, so that no number waits
    // for the count of the one before to come back from memory.
    void UnitLine(int kind, std::string_view path, const std::array<long long, 7>& values, const HexPos* hex)
    {
        char* at = Reserve(path.size() + (values.size() + 3) * (MaxDigits + 1));
        at = std::to_chars(at, at + MaxDigits, kind).ptr;
        *at++ = ' ';
        at = std::copy(path.begin(), path.end(), at);
        for (const long long value : values) {
            *at++ = ' ';
            at = std::to_chars(at, at + MaxDigits, value).ptr;
        }
        if (hex) {
            *at++ = ' ';
            at = std::to_chars(at, at + MaxDigits, hex->x).ptr;
            *at++ = ' ';
            at = std::to_chars(at, at + MaxDigits, hex->y).ptr;
        }
        _used = static_cast<std::size_t>(at - _buffer.get());
    }
    // "kind x y".
    RecordLines& Head(int kind, int x, int y) { return Number(kind).Blank().Number(x).Blank().Number(y); }
    void EndLine()
    {
        Put('\n');
        if (_used >= ChunkSize)
            Flush();
    }
    void Flush()
    {
        _out.write(_buffer.get(), static_cast<std::streamsize>(_used));
        _used = 0;
    }

private:
    static constexpr std::size_t ChunkSize = 1 << 16;
    // Room past a chunk for the line that fills it; a longer line makes the buffer grow.
    static constexpr std::size_t LineRoom = 1 << 10;
    // The digits and sign of the longest long long.
    static constexpr std::size_t MaxDigits = 20;

    char* Reserve(std::size_t size)
    {
        MakeRoom(size);
        return _buffer.get() + _used;
    }
    RecordLines& Put(char c)
    {
        MakeRoom(1);
        _buffer[_used++] = c;
        return *this;
    }
    void MakeRoom(std::size_t size)
    {
        if (_capacity - _used >= size)
            return;
        _capacity = std::max(_capacity * 2, _used + size);
        auto grown = std::make_unique_for_overwrite<char[]>(_capacity);
        std::copy_n(_buffer.get(), _used, grown.get());
        _buffer = std::move(grown);
    }

    std::ostream& _out;
    std::unique_ptr<char[]> _buffer;
    std::size_t _capacity;
    std::size_t _used = 0;
};

// The first cell at or after from for which marked(cell) holds, cells.size() for none. Most
// cells of a grid are empty: they are tested in blocks, with no branch inside a block.
template <typename T, typename Marked> std::size_t NextMarked(std::span<const T> cells, std::size_t from, Marked marked)
{
    constexpr std::size_t Block = 16;
    while (from + Block <= cells.size()) {
        bool any = false;
        for (std::size_t i = from; i < from + Block; ++i)
            any |= marked(cells[i]);
        if (any)
            break;
        from += Block;
    }
    while (from < cells.size() && !marked(cells[from]))
        ++from;
    return from;
}

// Calls visit(x, y, cell) for every marked cell of the grid, column by column as the file
// lists hexes. When the grid's initial value is not marked, the columns that still hold
// only initial cells are skipped unread: a large battle changes few of them.
template <typename T, typename Marked, typename Visit>
void ForEachMarkedCell(const HexGrid<T>& grid, Marked marked, Visit visit)
{
    const bool readAll = marked(grid.Initial());
    const auto height = static_cast<std::size_t>(grid.Height());
    for (int x = 0; x < grid.Width(); ++x) {
        if (!readAll && !grid.MayDiffer(x))
            continue;
        const std::span<const T> column = grid[x];
        for (std::size_t y = NextMarked(column, 0, marked); y < height; y = NextMarked(column, y + 1, marked))
            visit(x, static_cast<int>(y), column[y]);
    }
}

// "kind x y value" for every cell of the grid that differs from empty.
template <typename T> void WriteValueRecords(RecordLines& lines, int kind, const HexGrid<T>& grid, T empty)
{
    ForEachMarkedCell(
        grid, [empty](T value) { return value != empty; },
        [&](int x, int y, T value) {
            lines.Head(kind, x, y).Blank().Number(value);
            lines.EndLine();
        });
}

// "kind" and the unit's text (UnitState::Write), and the hex of a unit on the map.
void WriteUnitLine(RecordLines& lines, ItemPaths& paths, int kind, const UnitState& unit, const HexPos* hex = nullptr)
{
    lines.UnitLine(kind, paths.Of(unit.item), unit.LineValues(), hex);
}

// Calls visit(unit, hex) for every unit on the map, hex by hex as the file lists them.
template <typename Visit> void ForEachUnitOnMap(const Forces& forces, Visit visit)
{
    ForEachMarkedCell(
        forces._hexUnits, [](const XCList<UnitState>& units) { return units.First() != nullptr; },
        [&](int x, int y, const XCList<UnitState>& units) {
            const HexPos hex{x, y};
            for (const auto* node = units.First(); node; node = node->_next)
                visit(node->_item, hex);
        });
}

void WriteUnitLinesOfCells(RecordLines& lines, ItemPaths& paths, const Forces& forces)
{
    ForEachUnitOnMap(forces, [&](const UnitState& unit, const HexPos& hex) {
        WriteUnitLine(lines, paths, RecordUnit, unit, &hex);
        lines.EndLine();
    });
}

// A unit's path reads its item and the item's place among its siblings. On a large map they
// lie far apart and out of the cache, so they are asked for some units ahead and the reads
// overlap. A smaller battle's items stay in the cache, where asking costs more than it saves.
void WriteUnitLinesFetchingAhead(RecordLines& lines, ItemPaths& paths, const Forces& forces)
{
    struct UnitAt {
        const UnitState* unit;
        HexPos hex;
    };
    std::vector<UnitAt> units;
    ForEachUnitOnMap(forces, [&](const UnitState& unit, const HexPos& hex) { units.push_back({&unit, hex}); });
    constexpr std::size_t ItemAhead = 24;
    constexpr std::size_t FormationAhead = 16;
    constexpr std::size_t PlaceAhead = 8;
    const auto itemAt = [&](std::size_t index) { return index < units.size() ? units[index].unit->item : nullptr; };
    for (std::size_t i = 0; i < units.size(); ++i) {
        ItemPaths::FetchItem(itemAt(i + ItemAhead));
        ItemPaths::FetchFormation(itemAt(i + FormationAhead));
        paths.FetchPlace(itemAt(i + PlaceAhead));
        WriteUnitLine(lines, paths, RecordUnit, *units[i].unit, &units[i].hex);
        lines.EndLine();
    }
}

void WriteUnitRecords(RecordLines& lines, ItemPaths& paths, const Forces& forces)
{
    constexpr long long LargeMapHexes = 500 * 500;
    if (static_cast<long long>(forces.Width()) * forces.Height() >= LargeMapHexes)
        WriteUnitLinesFetchingAhead(lines, paths, forces);
    else
        WriteUnitLinesOfCells(lines, paths, forces);
}

void WriteListedUnits(RecordLines& lines, ItemPaths& paths, int kind, const XCList<UnitState>& list)
{
    for (const auto* node = list.First(); node; node = node->_next) {
        WriteUnitLine(lines, paths, kind, node->_item);
        lines.EndLine();
    }
}

// Calls visit(x, y) for every hex at which any of the grids (of one size, initial value 0)
// holds a value other than 0, column by column; each column that a grid may have changed
// is scanned once.
template <typename Visit> void ForEachCellOfAny(const std::vector<const HexGrid<std::int32_t>*>& grids, Visit visit)
{
    const auto marked = [](std::int32_t value) { return value != 0; };
    const HexGrid<std::int32_t>& first = *grids.front();
    const auto height = static_cast<std::size_t>(first.Height());
    std::vector<std::span<const std::int32_t>> columns(grids.size());
    std::vector<std::size_t> next(grids.size());
    for (int x = 0; x < first.Width(); ++x) {
        bool any = false;
        for (std::size_t grid = 0; grid < grids.size(); ++grid) {
            const bool read = grids[grid]->MayDiffer(x) || marked(grids[grid]->Initial());
            columns[grid] = read ? (*grids[grid])[x] : std::span<const std::int32_t>();
            next[grid] = read ? NextMarked(columns[grid], 0, marked) : height;
            any |= read;
        }
        while (any) {
            const std::size_t y = *std::min_element(next.begin(), next.end());
            if (y >= height)
                break;
            visit(x, static_cast<int>(y));
            for (std::size_t grid = 0; grid < grids.size(); ++grid)
                if (next[grid] == y)
                    next[grid] = NextMarked(columns[grid], y + 1, marked);
        }
    }
}

// The value of the grid at (x, y).
std::int32_t CellOf(const HexGrid<std::int32_t>& grid, int x, int y) { return grid[x][y]; }

} // namespace

// The battle file's records of the state that the layer keeps to itself.
class BattleFileWriter {
public:
    static void WriteSchedules(std::ostream& out, const Forces& forces)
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

    static void WriteSpottedRecords(RecordLines& lines, const Forces& forces)
    {
        const std::vector<const HexGrid<std::int32_t>*> sides = {&forces._spotted[0], &forces._spotted[1]};
        ForEachCellOfAny(sides, [&](int x, int y) {
            for (int side = 0; side < 2; ++side)
                if (const std::int32_t level = CellOf(*sides[static_cast<std::size_t>(side)], x, y)) {
                    lines.Head(RecordSpotted, x, y).Blank().Number(side).Blank().Number(level);
                    lines.EndLine();
                }
        });
    }

    // A losses record for every hex where any loss grid holds a value.
    static void WriteLossRecords(RecordLines& lines, const Forces& forces)
    {
        std::vector<const HexGrid<std::int32_t>*> grids;
        for (int grid = 0; grid < forces.LossGridCount(); ++grid)
            grids.push_back(&forces._lossGrids[static_cast<std::size_t>(grid)]);
        ForEachCellOfAny(grids, [&](int x, int y) {
            lines.Head(RecordLosses, x, y);
            for (const HexGrid<std::int32_t>* grid : grids)
                lines.Blank().Number(CellOf(*grid, x, y));
            lines.EndLine();
        });
    }

    static void WriteHexRecords(RecordLines& lines, const Forces& forces)
    {
        WriteValueRecords(lines, RecordHexState, forces._hexState, 0);
        ForEachMarkedCell(
            forces._objectiveHexes, [](const ObjectiveHex& objective) { return objective.value != 0; },
            [&](int x, int y, const ObjectiveHex& objective) {
                lines.Head(RecordObjective, x, y).Blank().Number(objective.value).Blank().Number(objective.holder);
                lines.EndLine();
            });
        WriteSpottedRecords(lines, forces);
        WriteLossRecords(lines, forces);
        ForEachMarkedCell(
            forces._breastworks, [](DirectionSet sides) { return sides.Bits() != 0; },
            [&](int x, int y, DirectionSet sides) {
                lines.Head(RecordBreastworks, x, y).Blank().Number(sides.Bits());
                lines.EndLine();
            });
        ForEachMarkedCell(
            forces._bridges, [](const Bridge& bridge) { return bridge.hexsides.Bits() != Direction::None; },
            [&](int x, int y, const Bridge& bridge) {
                lines.Head(RecordBridge, x, y).Blank().Number(bridge.hexsides.Bits()).Blank().Number(bridge.capacity);
                lines.EndLine();
            });
    }

    static void WriteLastRecords(RecordLines& lines, ItemPaths& paths, const Forces& forces)
    {
        WriteListedUnits(lines, paths, RecordExited, forces._exited);
        WriteListedUnits(lines, paths, RecordEliminated, forces._eliminated);
        WriteListedUnits(lines, paths, RecordStoredUnit, forces._storedUnits);
        WriteValueRecords(lines, RecordSupplySource, forces._supplySources, -1);
        WriteValueRecords(lines, RecordFortification, forces._fortifications, 0u);
    }
};

namespace {

void WriteWithdrawals(std::ostream& out, const Forces& forces)
{
    for (const auto* node = forces._withdrawals.First(); node; node = node->_next) {
        WriteInt(out, RecordWithdrawal);
        out << ' ';
        node->_item.Write(out, forces._oob);
        out << '\n';
    }
}

template <typename Visit> void ForEachHex(const Forces& forces, Visit visit)
{
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y)
            visit(HexPos(x, y));
}

} // namespace

bool Forces::Read(std::istream& in, bool upgrade, const std::string& source)
{
    const XCString earlierPaths[] = {_mapFile, _oobFile, _parameterFile};
    // The grids are sized once, when the battle's map is loaded.
    ResetState();
    _readError = {};
    _droppedRecords.clear();
    SkipByteOrderMark(in);
    BattleFileReader reader(*this, in, source);
    const bool read = reader.Read();
    reader.HandBack(read);
    if (read) {
        _droppedRecords = reader.Dropped();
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
               "the battle file cannot be read: " + _readError.Text());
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

bool Forces::ReadScenario(std::istream& in, const std::string& source)
{
    const bool read = Read(in, true, source);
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
    RecordLines lines(out);
    ItemPaths paths(_oob);
    WriteUnitRecords(lines, paths, *this);
    lines.Flush();
    BattleFileWriter::WriteSchedules(out, *this);
    BattleFileWriter::WriteHexRecords(lines, *this);
    BattleFileWriter::WriteLastRecords(lines, paths, *this);
    lines.Flush();
    WriteWithdrawals(out, *this);
    out << "0\n";
    WriteAIScripts(out);
    return static_cast<bool>(out);
}

bool Forces::SaveBattle(const std::string& path, std::string& error) const
{
    return WriteFileSafely(
        path, [this](std::ostream& out) { return WriteBattle(out); }, error);
}

bool Forces::ReadBattle(std::istream& in, bool upgrade, const std::string& source) { return Read(in, upgrade, source); }

bool Forces::WriteBattle(std::ostream& out) const { return Write(out); }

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
bool Forces::ReadLossTotals(std::istream& in, std::array<SidePair, 4>& losses) const
{
    losses = {};
    const int arms = _version >= WagonVersion ? 4 : 3;
    for (int arm = 0; arm < arms; ++arm)
        for (int side = 0; side < 2; ++side)
            ReadIntRef(in, losses[arm][side]);
    return !in.fail();
}

bool Forces::ReadLosses(std::istream& in)
{
    std::array<SidePair, 4> losses{};
    if (!ReadLossTotals(in, losses))
        return false;
    _losses = losses;
    return true;
}

void Forces::WriteLosses(std::ostream& out) const
{
    RecordText::WriteInts(
        out, {_losses[LossInfantry][0], _losses[LossInfantry][1], _losses[LossCavalry][0], _losses[LossCavalry][1],
              _losses[LossArtillery][0], _losses[LossArtillery][1], _losses[LossWagons][0], _losses[LossWagons][1]});
}

bool Forces::ReadAIScripts(std::istream& in)
{
    std::string why;
    return BattleFileReader::ReadScriptsText(*this, in, why);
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
    return BattleFileReader::ReadSpottedRecord(*this, in, why);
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
