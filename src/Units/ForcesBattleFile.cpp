// The battle file of the Forces layer (scenarios and saved battles, versions 1 to 14):
// reading a file whole through BattleFileReader, with nothing of a refused file kept, and
// writing the header, records and computer-opponent scripts in the current version.
#include "Forces.h"
#include "DataFileOpener.h"

#include "Auxiliary.h"
#include "BattleFileFormat.h"
#include "BattleFileReader.h"
#include "GameMath.h"
#include "Item.h"
#include "Logging.h"
#include "OrderOfBattleFile.h"
#include "RecordTexts.h"
#include "SafeFileWrite.h"

#include <algorithm>
#include <string>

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
        name.compare(0, _GameHomeDirectory.size(), _GameHomeDirectory) == 0 &&
        name[_GameHomeDirectory.size()] == '/')
        name.erase(0, _GameHomeDirectory.size() + 1);
    const std::size_t length = std::char_traits<char>::length(folder);
    if (name.size() > length && name.compare(0, length, folder) == 0 && (name[length] == '/' || name[length] == '\\'))
        name.erase(0, length + 1);
    return name;
}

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

} // namespace

bool Forces::Read(std::istream& in, bool upgrade)
{
    const XCString earlierPaths[] = {_mapFile, _oobFile, _parameterFile};
    Reset();
    _readError.clear();
    SkipByteOrderMark(in);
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
bool Forces::ReadLosses(std::istream& in)
{
    std::array<SidePair, 4> losses{};
    const int arms = _version >= WagonVersion ? 4 : 3;
    for (int arm = 0; arm < arms; ++arm)
        for (int side = 0; side < 2; ++side)
            ReadIntRef(in, losses[arm][side]);
    if (in.fail())
        return false;
    _losses = losses;
    return true;
}

void Forces::WriteLosses(std::ostream& out) const
{
    RecordText::WriteInts(out, {_losses[LossInfantry][0], _losses[LossInfantry][1], _losses[LossCavalry][0],
                                _losses[LossCavalry][1], _losses[LossArtillery][0], _losses[LossArtillery][1],
                                _losses[LossWagons][0], _losses[LossWagons][1]});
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
