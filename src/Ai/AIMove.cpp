// The AIMove layer's state, its reports and its line of the battle file.
#include "AIMove.h"

#include "BattleReadStream.h"
#include "GameMath.h"
#include "Logging.h"
#include "RecordTraits.h"

#include <string>

// The step state is reset before the base class loads the scenario, so no hex or pending flag of
// an earlier battle is carried into the new one.
bool AIMove::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                         const std::string& source)
{
    ResetStepState();
    return AI::StartBattle(scenario, report, numbers, changedHexes, source);
}

// Each phase begins with fresh step state and no unit marked as moving; both are done before the
// base class enters the phase, so its work already sees them cleared.
const XCString& AIMove::EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                                   TurnNumbers& numbers)
{
    ResetStepState();
    ClearMovingMarks();
    return AI::EnterPhase(report, changedHexes, secondHexes, numbers);
}

// Goes through every record of every hex, whichever side it belongs to, and drops only the Moving
// bit; the other bits of flags2 stay as they are.
void AIMove::ClearMovingMarks()
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            for (auto* node = _hexUnits[x][y].First(); node; node = node->_next)
                node->_item.flags2 &= ~static_cast<unsigned>(UnitFlag2::Moving);
}

// Back to the state of a step that has done nothing: (-1, -1) stands for no hex, and the four
// pending flags go to true, not false, so that the work they stand for is due again.
void AIMove::ResetStepState()
{
    _marchHex = _screenHex = _objectiveHex = HexPos(-1, -1);
    _infantryLineHex = _cavalryLineHex = _artilleryLineHex = _lineHex = HexPos(-1, -1);
    _lineSide = 0;
    _arrivalsPending = _screenScanPending = _chargeScanPending = _areaRefreshPending = true;
}

// ---- Battle file ----

bool AIMove::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    // Nothing of the battle open before may outlive the load.
    ResetStepState();
    BattleReadStream stream(battle, source);
    std::istream& in = stream.In();
    // The order matches WriteBattle: the base class's sections come first, then the movement line.
    // If the base read fails, the movement line is not tried.
    const bool read = AI::ReadBattle(in, upgrade, source) && ReadMoveLine(in);
    if (read && !stream.EndsAtLineEnd())
        RefuseMoveLine(in, "the line goes on after the end of the battle", stream.Buffer().Line());
    // RefuseMoveLine may have set the failbit after read was fixed as true, so here and in the
    // return the stream is tested as well.
    stream.HandBack(read && !in.fail());
    return read && !in.fail();
}

// Reads seven integers: three x, y pairs and the line side. Members are assigned only once all the
// values have passed their checks.
bool AIMove::ReadMoveLine(std::istream& in)
{
    // A battle saved without the computer opponent's sections starts its steps afresh.
    if (!HasAISections())
        return true;
    int values[7] = {};
    for (int& value : values)
        ReadIntRef(in, value);
    if (in.fail())
        return RefuseMoveLine(in, in.eof() ? "the file ends before the computer opponent's movement line"
                                           : "the computer opponent's movement line is damaged");
    const std::pair<const char*, HexPos> hexes[] = {{"march", HexPos(values[0], values[1])},
                                                    {"screen", HexPos(values[2], values[3])},
                                                    {"line", HexPos(values[4], values[5])}};
    // The pair (-1, -1) passes as "no hex"; any other pair must lie on the map.
    for (const auto& [name, hex] : hexes)
        if (!IsHexOrNone(hex))
            return RefuseMoveLine(in, std::string("the computer opponent's ") + name + " hex (" +
                                          std::to_string(hex.x) + ", " + std::to_string(hex.y) +
                                          ") is neither on the map nor (-1, -1)");
    if (values[6] < 0 || values[6] > 2)
        return RefuseMoveLine(
            in, "the computer opponent's line side is " + std::to_string(values[6]) + "; it must be 0, 1 or 2");
    // Only these three hexes and the side are in the file. The other hexes and the pending flags
    // keep what ResetStepState gave them, so the scans are due again after a load.
    _marchHex = hexes[0].second;
    _screenHex = hexes[1].second;
    _lineHex = hexes[2].second;
    _lineSide = values[6];
    return true;
}

bool AIMove::IsHexOrNone(HexPos hex) const { return hex == HexPos(-1, -1) || IsOnMap(hex.x, hex.y); }

// Always returns false, so a caller can return its result directly. The stream must be one that
// reads through a LineStreamBuffer, since the buffer found is dereferenced; a line of 0 or less
// means the error is placed at SectionLine().
bool AIMove::RefuseMoveLine(std::istream& battle, const std::string& why, int line)
{
    // Set before the logging call, which takes its text from ReadError().
    SetReadError(BattleFileError(*LineStreamBuffer::Of(battle), line > 0 ? line : SectionLine(), why));
    logit_text(LogEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "AIMove::ReadBattle",
               "the battle file cannot be read: " + ReadError().Text());
    battle.setstate(std::ios::failbit);
    // No half-read battle stays behind.
    ResetStepState();
    ClearOrders();
    DiscardBattle();
    return false;
}

// Writes the seven values in the order ReadMoveLine takes them; straight after a reset the line is
// "-1 -1 -1 -1 -1 -1 0".
bool AIMove::WriteBattle(std::ostream& out) const
{
    if (!AI::WriteBattle(out))
        return false;
    const int values[7] = {_marchHex.x, _marchHex.y, _screenHex.x, _screenHex.y, _lineHex.x, _lineHex.y, _lineSide};
    for (int i = 0; i < 7; ++i) {
        if (i > 0)
            out << ' ';
        WriteInt(out, values[i]);
    }
    out << '\n';
    return static_cast<bool>(out);
}

// ---- Reports ----

const UnitState* AIMove::SelectedRecord(int x, int y, int position) const
{
    const auto records = HexRecords(x, y);
    // Positions count from 1: in a hex of three records, 3 gives index 2, while 0 and 4 give null.
    // The test must come before the cast, which would turn a negative index into a huge one.
    if (position < 1 || position > static_cast<int>(records.size()))
        return nullptr;
    return records[static_cast<std::size_t>(position - 1)];
}

XCString AIMove::UnitLines(int x, int y, const int positions[], int count) const
{
    XCString lines("");
    if (HasFogOfWar(_side))
        return lines;
    // Positions that name no record are skipped without a line.
    for (int i = 0; i < count; ++i)
        if (const UnitState* record = SelectedRecord(x, y, positions[i]))
            lines += "    " + record->DisplayName() + "\n";
    return lines;
}

// Replaces the whole report rather than adding to it. A hex that may not be shown gets neither
// place nor units; under fog of war a shown hex gets its headline alone.
void AIMove::ReportUnits(const char* label, int x, int y, const int positions[], int count, const XCString& commandText)
{
    if (!IsHexShown(x, y)) {
        _moveReport = "Movement at unknown location";
        return;
    }
    _moveReport = label + AtHexText(x, y) + "\n";
    if (!HasFogOfWar(_side))
        _moveReport += UnitLines(x, y, positions, count) + commandText;
}

// Starts a new report, which ReportMoveEnd and CheckFireInPlace then add to; both branches end in
// a line break so that the next part begins on its own line.
void AIMove::ReportMoveStart(int x, int y, const int positions[], int count)
{
    if (!IsHexShown(x, y)) {
        _moveReport = "Moving units at unknown location\n";
        return;
    }
    // An empty selection counts as units, not leaders, and so does one with a position that names
    // no record.
    bool leadersOnly = count > 0;
    for (int i = 0; i < count; ++i) {
        const UnitState* record = SelectedRecord(x, y, positions[i]);
        leadersOnly = leadersOnly && record && Record::IsLeader(*record);
    }
    _moveReport =
        (leadersOnly ? "Moving leader" : "Moving units") + AtHexText(x, y) + "\n" + UnitLines(x, y, positions, count);
}

void AIMove::ReportMoveEnd(int x, int y, bool eliminated)
{
    // The enemy's sight of the hex is brought up to date first, shown or not: under fog of
    // war it decides whether the hex may be named.
    if (IsOnMap(x, y))
        SpotHex(x, y);
    if (!IsHexShown(x, y)) {
        _moveReport += "to hex at unknown location";
        return;
    }
    _moveReport += (eliminated ? "eliminated at hex" : "to hex") + AtHexText(x, y);
}

// Both positions and count are updated for the caller, who must go on with the new values after
// the call.
void AIMove::CheckFireInPlace(int x, int y, int positions[], int& count)
{
    if (!CheckTripFire(x, y))
        return;
    RunPendingFire();
    // Must follow the fire, which can remove records from the hex and so leave the old positions
    // out of date; a count of 0 afterwards means that none of the selected units is left.
    CompactSelection(x, y, positions, count);
    if (count == 0 && IsHexShown(x, y))
        _moveReport += "\neliminated at hex" + AtHexText(x, y);
}

// Like the reports below, this only picks the headline; ReportUnits decides what may be shown and
// overwrites the previous report.
void AIMove::ReportFormationChange(int x, int y, const int positions[], int count, const XCString& commandText)
{
    ReportUnits("Changing formation of units", x, y, positions, count, commandText);
}

void AIMove::ReportExtendedLine(int x, int y, const int positions[], int count, const XCString& commandText)
{
    ReportUnits("Changing extended line of units", x, y, positions, count, commandText);
}

void AIMove::ReportSquare(int x, int y, const int positions[], int count, const XCString& commandText, bool into)
{
    ReportUnits(into ? "Changing into square" : "Changing out of square", x, y, positions, count, commandText);
}

void AIMove::ReportUnlimber(int x, int y, const int positions[], int count, const XCString& commandText)
{
    ReportUnits("Unlimbering artillery", x, y, positions, count, commandText);
}

void AIMove::ReportStackOrder(int x, int y, const int positions[], int count, const XCString& commandText, bool toFront)
{
    ReportUnits(toFront ? "Unit moves to front" : "Unit moves to back", x, y, positions, count, commandText);
}
