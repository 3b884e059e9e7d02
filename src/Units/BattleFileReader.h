// The reader of battle files (scenarios and saved battles, versions 1 to 14): it reads a
// file into the Forces layer through the read's line-fed stream, with every value and hex
// checked, so that every refusal names the line.
#pragma once

#include "BattleReadStream.h"
#include "Forces.h"
#include "ForcesRecords.h"
#include "HexGrid.h"
#include "XCList.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class ItemPaths;

// Reads one battle file into the engine; the stream is left where the reading stopped.
class BattleFileReader {
public:
    // The parts that the Forces layer also reads on their own, outside a whole file.
    // The spotted record, with the trace of its failure in the engine log.
    static bool ReadSpottedRecord(Forces& forces, std::istream& in, std::string& why);
    // The computer-opponent scripts; the earlier ones stay unless all are good. dropped, when
    // given, hears of each entry left out or taken for another item: the script's entry
    // ("an entry of script 2") and what became of it.
    using DropNote = std::function<void(const std::string& field, const std::string& what)>;
    [[nodiscard]] static bool ReadScriptsText(Forces& forces, std::istream& in, std::string& why,
                                              const DropNote& dropped = {});

    BattleFileReader(Forces& forces, std::istream& in, std::string source);
    ~BattleFileReader();
    BattleFileReader(const BattleFileReader&) = delete;
    BattleFileReader& operator=(const BattleFileReader&) = delete;
    [[nodiscard]] bool Read();
    const FileError& Error() const { return _error; }
    // The records that the read left out or took for another item, with file and line.
    const std::vector<FileError>& Dropped() const { return _dropped; }
    // Gives the outcome to the stream the reader was made with.
    void HandBack(bool read) { _stream.HandBack(read); }

private:
    // The version of the file being read.
    int Version() const;
    bool Fail(const std::string& what) { return FailAt(_stream.Buffer().Line(), what); }
    // The error at line (the line reader's own when it has one); field names the record.
    bool FailAt(int line, const std::string& what, const std::string& field = {});
    bool FailRecord(int kind, const std::string& why);

    // The stream failed while the named part was read.
    bool FailedReading(const char* what);
    bool ReadVersion();
    bool ReadTitleAndPhase();
    bool ReadLossValues();
    bool ReadPaths();
    bool LoadFiles();
    bool ReadSettings();
    bool ReadAmmunitionAndTotals();
    bool ReadAutoFire();
    bool ReadRecords();
    bool ReadScripts();

    // ---- Records ----
    bool ReadRecord(int kind, std::string& why);
    bool ReadValues(std::string& why);
    bool CheckHex(const HexPos& hex, const char* what, std::string& why, bool noneAllowed = false);
    bool ReadHex(HexPos& hex, std::string& why);
    bool CheckValue(long long value, long long low, long long high, const char* what, std::string& why);
    bool ReadUnit(std::string& why);
    bool CheckGroupHex(const UnitGroup& group, std::string& why);
    bool ReadReinforcement(std::string& why);
    bool ReadLeaderCasualty(std::string& why);

    // A release or withdrawal, appended to its list.
    template <typename Record, typename Reader> bool ReadScheduled(std::string& why, Reader read, XCList<Record>& list);
    bool ReadArrival(std::string& why);
    bool ReadHexValue(std::string& why, int low, int high, HexGrid<std::int32_t>& grid);
    bool ReadObjective(std::string& why);
    bool ReadLosses(std::string& why);
    bool ReadBreastworks(std::string& why);
    bool ReadBridge(std::string& why);
    bool ReadFortification(std::string& why);
    bool ReadListedUnit(std::string& why, XCList<UnitState>& list);

    // The one tolerant kind: a line that cannot be used is skipped.
    bool ReadStoredUnit();

    // Notes a record of the current kind at line that the read leaves out or changes.
    void NoteDropped(int line, const std::string& what);
    // Notes a unit line whose path names no item (dropped) or names an item by another path.
    void NoteUnitPath(const UnitState& unit, const XCString& path);

    Forces& _forces;
    BattleReadStream _stream;
    std::istream& _in;
    std::string _source;
    FileError _error;
    std::vector<FileError> _dropped;
    int _recordLine = 1;
    int _recordKind = 0;
    // The files that the path lines of the map and the order of battle name, for the load.
    Forces::ResolvedFile _resolvedMap;
    Forces::ResolvedFile _resolvedOrderOfBattle;
    // The paths of the loaded order of battle, against which the records' paths are checked.
    std::unique_ptr<ItemPaths> _paths;
};
