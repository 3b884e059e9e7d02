// The Control layer: modes, the computer-side test, the status text and the heads of the
// engine's chains with the layer's battle-file section.
#include "Control.h"

#include "BattleReadStream.h"
#include "GameMath.h"
#include "Item.h"
#include "ItemList.h"
#include "Logging.h"
#include "Sides.h"
#include "TextHelpers.h"

namespace {

// The stream failed: the file ends, or the value is no number.
std::string Damaged(const std::istream& in, const std::string& what)
{
    // The end of the file is tested first, because a read that fails there sets the fail state as
    // well.
    return in.eof() ? "the file ends before " + what : what + " is missing or damaged";
}

} // namespace

const char* Control::ModeName(int mode)
{
    static constexpr const char* Names[] = {"Manual", "Command Control", "Automatic"};
    // The range test keeps a bad number from indexing past the three names: 2 gives "Automatic", 3
    // gives "Unknown".
    return mode >= Manual && mode <= Automatic ? Names[mode] : "Unknown";
}

Control::Control()
{
    SetMode(0, Manual, false);
    SetMode(1, Manual, false);
}

// A side under command control with listed leaders is not a computer side; with an empty list it
// is. IsSide comes first so that a bad side number does not index _leaders.
bool Control::IsComputerSide(int side) const
{
    return IsSide(side) && SideMode(side) != Manual && _leaders[side].Count() == 0;
}

const XCString& Control::StatusText(XCString& out) const
{
    AIMove::StatusText(out);
    if (AIMode(Side()) != Manual)
        out += ComputerSuffix;
    return out;
}

// Besides the mode and the fog flag, this empties the side's leader list and drops its orders.
// Callers that need to keep either one use SetSideControl instead.
void Control::SetMode(int side, int mode, bool fog)
{
    SetSideControl(side, mode, fog);
    _leaders[side].Clear();
    DropOrders(side);
}

// Does nothing for the side that is not on the move; that side gets its maps and plan from
// EnterPhase when its turn comes. The maps are rebuilt before Prime plans.
void Control::BeginPlanning(int side)
{
    if (side != Side())
        return;
    RebuildAIMaps();
    Prime();
}

void Control::SetManual(int side)
{
    if (IsSide(side))
        SetMode(side, Manual, false);
}

void Control::SetCommandControl(int side, const XCList<Item*>& leaders)
{
    if (!IsSide(side))
        return;
    // Must come before the loop, since SetMode empties the list that the loop fills. If no entry
    // passes the filter, the list stays empty and IsComputerSide is true for the side.
    SetMode(side, CommandControl, false);
    // Only leaders can be kept under command control; an empty entry would never match one.
    for (const auto* node = leaders.First(); node; node = node->_next)
        if (node->_item && node->_item->Kind() == KindLeader)
            _leaders[side].Append(node->_item);
    BeginPlanning(side);
}

void Control::SetAutomatic(int side, bool fog)
{
    if (!IsSide(side))
        return;
    SetMode(side, Automatic, fog);
    BeginPlanning(side);
}

void Control::SetAutomaticWithFog(int side) { SetAutomatic(side, true); }

void Control::SetFogOfWar(int side, bool fog)
{
    // SetMode would drop the side's orders and leaders, so the fog flag is changed with the
    // current mode passed back in.
    if (IsSide(side))
        SetSideControl(side, SideMode(side), fog);
}

bool Control::StartBattle(std::istream& scenario, const int modes[2], const bool fog[2], XCString& report,
                          TurnNumbers& numbers, XCList<HexPos>& changedHexes, const std::string& source)
{
    // The queue and the objectives point into the order of battle that the new one replaces.
    _need.Clear();
    _objectives.Clear();
    for (int side = 0; side < 2; ++side) {
        // The new controls are in place before the base layer starts the battle, and they stay so
        // when the start fails. The leader lists start empty, so a side given Command Control
        // counts as a computer side.
        SetSideControl(side, modes[side], fog[side]);
        _leaders[side].Clear();
    }
    const bool started = AIMove::StartBattle(scenario, report, numbers, changedHexes, source);
    // Side() is asked after the start, so it is the new battle's side on the move that gets a
    // plan.
    if (started && SideMode(Side()) != Manual) {
        RebuildAIMaps();
        Prime();
    }
    return started;
}

bool Control::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                          const std::string& source)
{
    // Keeps the current modes and fog flags for the new battle; the leader lists are still emptied
    // by the other overload.
    const int modes[2] = {SideMode(0), SideMode(1)};
    const bool fog[2] = {SideFog(0), SideFog(1)};
    return StartBattle(scenario, modes, fog, report, numbers, changedHexes, source);
}

const XCString& Control::EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                                    TurnNumbers& numbers)
{
    const int side = Side();
    if (SideMode(side) == Manual)
        DropOrders(side);
    AIMove::EnterPhase(report, changedHexes, secondHexes, numbers);
    if (SideMode(side) != Manual) {
        RebuildAIMaps();
        // Outside the movement phase existing orders are kept and their groups refreshed. In the
        // movement phase, or when the side has no orders yet, Prime plans instead.
        if (CurrentPhase() != MovementPhase && OrderLists().Orders(side).Count() > 0)
            RefreshGroups();
        else
            Prime();
    }
    return report;
}

void Control::Reset()
{
    ResetTurnState();
    ClearOrders();
    _need.Clear();
    _objectives.Clear();
    for (int side = 0; side < 2; ++side)
        SetMode(side, Manual, false);
}

// Both sides are set to Manual first, so a battle without the AI sections leaves them there. The
// base layer reads its part, then ReadSection the controls and the queue, and the battle must
// finish at a line end. A failure after the base part goes through RefuseBattle, which clears what
// was half read.
bool Control::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    for (int side = 0; side < 2; ++side) {
        SetSideControl(side, Manual, false);
        _leaders[side].Clear();
    }
    _need.Clear();
    _objectives.Clear();
    // The whole chain reads one line-fed stream, so that a refusal of this section names
    // its line; the caller's stream is left at the start of the line after the battle.
    BattleReadStream stream(battle, source);
    std::istream& in = stream.In();
    bool read = AIMove::ReadBattle(in, upgrade, source);
    if (read) {
        std::string why;
        if (HasAISections())
            read = ReadSection(in, why);
        if (read && !stream.EndsAtLineEnd()) {
            read = false;
            why = "the line goes on after the end of the battle";
        }
        // The error takes its line number from the stream's buffer, so it is built before HandBack
        // returns the stream to the caller.
        if (!read)
            RefuseBattle(BattleFileError(stream.Buffer(), stream.Buffer().Line(), why));
    }
    stream.HandBack(read);
    if (!read)
        return false;
    const int side = Side();
    if (SideMode(side) != Manual) {
        // The group summaries are not saved: they are rebuilt, but the orders keep what the
        // file says of them, so that the battle goes on as it would have without the save.
        RebuildAIMaps();
        CollectGroups();
        OrderLists().RollUpGroups();
        RateObjectives(side);
    }
    return true;
}

bool Control::ReadSection(std::istream& in, std::string& why)
{
    // The order is that of WriteBattle, and the first part that fails stops the reading, so why
    // describes that one.
    return ReadSide(in, 0, why) && ReadSide(in, 1, why) && ReadQueue(in, why);
}

// Reads a line of mode, fog flag and leader count, then that many leader paths. "1 0 2" means
// Command Control, no fog and two paths to follow; "2 0 2" is refused, because leaders may be
// listed in mode 1 alone.
bool Control::ReadSide(std::istream& in, int side, std::string& why)
{
    const std::string ofSide = " of side " + std::to_string(side);
    int mode = 0;
    int fog = 0;
    int count = 0;
    ReadIntRef(in, mode);
    ReadIntRef(in, fog);
    ReadIntRef(in, count);
    if (in.fail()) {
        why = Damaged(in, "the control line" + ofSide);
        return false;
    }
    if (mode < Manual || mode > Automatic) {
        why = "the control mode" + ofSide + " is " + std::to_string(mode) +
              "; it must be 0 (Manual), 1 (Command Control) or 2 (Automatic)";
        return false;
    }
    if (fog != 0 && fog != 1) {
        why = "the fog-of-war flag" + ofSide + " is " + std::to_string(fog) + "; it must be 0 or 1";
        return false;
    }
    ItemView sideLeaders;
    _oob.CollectLeaders(side, sideLeaders);
    if (count < 0 || count > sideLeaders.Count()) {
        why = "side " + std::to_string(side) + " lists " + std::to_string(count) +
              " command-control leaders; it must list 0 to " + std::to_string(sideLeaders.Count()) +
              ", the leaders it has";
        return false;
    }
    if (count > 0 && mode != CommandControl) {
        why = "side " + std::to_string(side) + " lists command-control leaders, but its mode is " +
              std::to_string(mode) + " (" + ModeName(mode) + ")";
        return false;
    }
    // SetMode would drop the side's orders, which the base layer has already read by now.
    SetSideControl(side, mode, fog != 0);
    for (int number = 1; number <= count; ++number) {
        const std::string which = "command-control leader " + std::to_string(number) + ofSide;
        XCString path;
        path.Read(in);
        // An overlong path can be read without a stream error, so the fail state is set by hand;
        // eof then tells the two messages apart.
        if (in.fail() || path.Length() > AIOrder::MaxPathLength) {
            if (!in.eof())
                in.setstate(std::ios::failbit);
            why = in.eof() ? "the file ends before " + which
                           : "the path of " + which + " is longer than " + std::to_string(AIOrder::MaxPathLength) +
                                 " characters";
            return false;
        }
        Item* leader = _oob.FindByPath(path.Text());
        // The null test comes first because the other two use the leader; the message below picks
        // its wording in the same order.
        if (!leader || leader->Kind() != KindLeader || SideOfItem(leader) != side) {
            in.setstate(std::ios::failbit);
            why = "the path " + Quoted(path.Text()) + " of " + which +
                  (!leader                        ? " names no item"
                   : leader->Kind() != KindLeader ? " names no leader"
                                                  : " names a leader of side " + std::to_string(SideOfItem(leader)));
            return false;
        }
        _leaders[side].Append(leader);
    }
    return true;
}

// A count outside 0 to MaxQueuedOrders is refused before an order is read. When a later order
// fails, the earlier ones stay in _need until RefuseBattle clears it.
bool Control::ReadQueue(std::istream& in, std::string& why)
{
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail()) {
        why = Damaged(in, "the count of the planning queue");
        return false;
    }
    if (count < 0 || count > MaxQueuedOrders) {
        in.setstate(std::ios::failbit);
        why = "the planning queue holds " + std::to_string(count) + " orders; it may hold 0 to " +
              std::to_string(MaxQueuedOrders);
        return false;
    }
    for (int number = 1; number <= count; ++number) {
        AIOrder order;
        std::string problem;
        if (!order.Read(in, _oob, LoadedVersion() > 13, *this, problem)) {
            why = "queued order " + std::to_string(number) + " of " + std::to_string(count) + ": " + problem;
            return false;
        }
        _need.Append(order);
    }
    return true;
}

// Records and logs the error, then empties the orders, queue, objectives and leader lists before
// DiscardBattle, because they point into the order of battle.
void Control::RefuseBattle(const FileError& error)
{
    SetReadError(error);
    logit_text(LogEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "Control::ReadBattle",
               "the battle file cannot be read: " + error.Text());
    ClearOrders();
    _need.Clear();
    _objectives.Clear();
    for (int side = 0; side < 2; ++side)
        SetMode(side, Manual, false);
    DiscardBattle();
}

// Writes the base part, a control line for each side with its leader paths, then the queue count
// and the orders. ReadSide and ReadQueue expect this order, so a change here needs the same change
// there.
bool Control::WriteBattle(std::ostream& out) const
{
    if (!AIMove::WriteBattle(out))
        return false;
    for (int side = 0; side < 2; ++side) {
        WriteInt(out, SideMode(side));
        out << ' ';
        WriteInt(out, SideFog(side) ? 1 : 0);
        out << ' ';
        WriteInt(out, _leaders[side].Count());
        out << '\n';
        for (const auto* node = _leaders[side].First(); node; node = node->_next) {
            out << "    ";
            _oob.PathOf(node->_item).Write(out);
            out << '\n';
        }
    }
    WriteInt(out, _need.Count());
    out << '\n';
    for (const auto* node = _need.First(); node; node = node->_next) {
        node->_item.Write(out, _oob);
        out << '\n';
    }
    // A failed write leaves the stream in its fail state, so this one test covers the writes
    // above.
    return out.good();
}
