// The AI layer: the engine's operations answered from the modes, fog flags and tuning,
// opening a battle and entering a phase, the orders and their areas, the tie-break seed,
// the fort test and the log line.
#include "AI.h"

#include "Auxiliary.h"
#include "HexGeometry.h"
#include "Item.h"
#include "Logging.h"
#include "OptionalRule.h"
#include "Sides.h"

#include <cstdio>

// Answers the engine's questions from each side's mode, fog flag and tuning, and keeps the orders,
// their areas and the step cursor in line with the battle. StartBattle empties the orders before
// the scenario is opened. EnterPhase then runs the base processing, rebuilds the areas from the
// units on the map, sorts the list of the side to move and puts the cursor on its first order. The
// cursor points into that list, so whatever empties the list must clear the cursor too.
AI::AI() { SizeMaps(); }
AI::~AI() = default;

// ---- Answers ----

bool AI::UnitsShown(int x, int y) const
{
    if (!Column::UnitsShown(x, y))
        return false;
    const int side = SideOfHex(x, y);
    // Level 2, a mere contact, is not enough here: a fogged side's units show only at exactly 1.
    return !HasFogOfWar(side) || SpottedLevel(x, y) == 1;
}

int AI::AIMode(int side) const { return IsSide(side) ? _modes[side] : Manual; }
int AI::AIStackPercent() const { return _tuning[AITuning::StackPercent]; }
int AI::AIChateauStackPercent() const { return _tuning[AITuning::ChateauStackPercent]; }
// Side 1 reads the entry directly after NearDistance0, so the two near distances must stay
// neighbours in the tuning.
int AI::AINearDistance(int side) const { return _tuning[AITuning::NearDistance0 + (side == 1 ? 1 : 0)]; }
bool AI::HasFogOfWar(int side) const { return IsSide(side) && _fog[side]; }
int AI::AICloseDistance() const { return _tuning[AITuning::CloseDistance]; }
int AI::AIMaxDistance() const { return _tuning[AITuning::MaxDistance]; }
bool AI::OpponentUsesFogOfWar(int side) const { return IsSide(side) && _fog[OtherSide(side)]; }

bool AI::Load()
{
    for (auto& map : _maps)
        map.Free();
    _claims.Free();
    const bool loaded = Column::Load();
    // Runs after a failed load as well, because the maps were freed above and need a size again.
    SizeMaps();
    return loaded;
}

// ---- Battle and phase ----

bool AI::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                     const std::string& source)
{
    // Comes before the scenario is opened, so a failed start leaves no orders of the previous
    // battle behind.
    ClearOrders();
    _aiSections = false;
    if (!Scenario::StartBattle(scenario, report, numbers, changedHexes, source))
        return false;
    ClearAttackClaims();
    _nearestEnemy = INT_MAX;
    _farthestEnemy = INT_MIN;
    return true;
}

const XCString& AI::EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                               TurnNumbers& numbers)
{
    // Side and phase are taken before the base call, so the steps below work with the values that
    // held on entry.
    const int side = _side;
    const int other = OtherSide(side);
    const int phase = _phase;
    Scenario::EnterPhase(report, changedHexes, secondHexes, numbers);
    const bool ownOrders = _orders.Orders(side).Count() > 0;
    if ((_rules & OptionalRule::ManualDefensiveFire) == 0 && ownOrders)
        RebuildAreas(side);
    bool startCursor = ownOrders;
    if (phase == MovementPhase) {
        ClearAttackClaims();
        // Arriving groups are added after the rebuild, which clears the areas and would wipe them
        // out again.
        if (ownOrders)
            RecordArrivals();
    } else if (phase == DefensiveFirePhase || phase == MeleePhase) {
        if (_orders.Orders(other).Count() > 0)
            RebuildAreas(other);
        if (phase == MeleePhase && ownOrders)
            RebuildAreas(side);
    }
    if (startCursor) {
        // The first order's enemy band is measured on the maps of this side, not on those
        // left from the other side's phase.
        if (phase == MovementPhase && AIMode(side) != Manual)
            RebuildAIMaps();
        // The cursor takes the head of the list, so the list must be in its working order first.
        _orders.SortSide(side);
        FirstCursorOrder();
    } else {
        ClearCursor();
    }
    if (HasFogOfWar(side))
        report = "";
    return report;
}

// ---- Orders and their areas ----

bool AI::IsHexShown(int x, int y) const
{
    if (!HasFogOfWar(_side))
        return true;
    // Asks what the opponent has spotted, not the side to move: an action is shown only where the
    // opponent sees the hex at level 1.
    return IsOnMap(x, y) && _spotted[static_cast<std::size_t>(OtherSide(_side))][x][y] == 1;
}

void AI::ClearCursor()
{
    _cursorOrder = nullptr;
    _cursorHex = HexPos(-1, -1);
}

void AI::ClearOrders()
{
    _orders.Clear();
    ClearCursor();
    _nearestEnemy = INT_MAX;
    _farthestEnemy = INT_MIN;
}

void AI::DropOrders(int side)
{
    if (!IsSide(side))
        return;
    _orders.ClearSide(side);
    // The cursor always walks the list of the side to move, so dropping the other side's orders
    // leaves it valid.
    if (side == _side)
        ClearCursor();
}

int AI::OrderKindOf(const Item* item) const
{
    const AIOrder* order = item ? _orders.FindOrder(item) : nullptr;
    return order ? order->kind : AIOrderKind::NoOrder;
}

bool AI::FindUnitOrder(const UnitState& record, AIOrder& order) const
{
    // The unit's own item is tried first, so an order given to it directly takes precedence over
    // its formation's. The order is copied out, and the caller's stays untouched when none is
    // found.
    for (const Item* item : {static_cast<const Item*>(record.item), static_cast<const Item*>(record.Formation())}) {
        if (const AIOrder* found = item ? _orders.FindOrder(item) : nullptr) {
            order = *found;
            return true;
        }
    }
    return false;
}

bool AI::IsUnitOrderDefend(const UnitState& record) const
{
    AIOrder order;
    return FindUnitOrder(record, order) && AIOrderKind::IsDefend(order.kind);
}

bool AI::IsOwnExitHex(int x, int y, int side) const
{
    if (x == -1 || y == -1)
        return false;
    // An exit hex is an objective with a negative value whose holder slot belongs to the side; a
    // negative holder belongs to nobody.
    const ObjectiveHex objective = Objective(x, y);
    return objective.value < 0 && objective.holder >= 0 && SideOfSlot(objective.holder) == side;
}

void AI::RecordUnitsInAreas(int x, int y, int side)
{
    if (SideOfHex(x, y) != side)
        return;
    for (auto* node = HexUnits(x, y).First(); node; node = node->_next)
        _orders.RecordUnit(node->_item, x, y);
}

void AI::RecordAllUnits(int side)
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            RecordUnitsInAreas(x, y, side);
}

// The side of the hex is asked only when it holds one of the formation's units, as few do.
void AI::RecordFormationUnitsAt(int x, int y, AIOrder& order, int side)
{
    bool sideAsked = false;
    for (auto* node = HexUnits(x, y).First(); node; node = node->_next) {
        const UnitState& unit = node->_item;
        if (!unit.item || unit.Formation() != order.item)
            continue;
        // The test comes with the first matching unit, before anything is recorded, so a hex of
        // the wrong side adds nothing to the area.
        if (!sideAsked && SideOfHex(x, y) != side)
            return;
        sideAsked = true;
        order.area.Extend(x, y);
        if (unit.IsCommandingLeader())
            order.SetLeader(unit, x, y);
    }
}

// Once for each order in a pass: most hexes are passed over by the inline test alone.
void AI::RecordFormationUnits(AIOrder& order, int side)
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (HoldsUnits(x, y))
                RecordFormationUnitsAt(x, y, order, side);
}

void AI::RebuildOrderArea(AIOrder& order, int side)
{
    // Without clearing first, hexes that the units have since left would stay in the area.
    order.area.Clear();
    RecordFormationUnits(order, side);
}

void AI::RebuildAreas(int side)
{
    if (!IsSide(side))
        return;
    _orders.ClearAreas(side);
    RecordAllUnits(side);
}

void AI::RecordArrival(const UnitGroup& group)
{
    for (auto* node = group.units.First(); node; node = node->_next)
        _orders.RecordUnit(node->_item, group.hex.x, group.hex.y);
}

void AI::RecordArrivals()
{
    for (auto* node = Arrivals(_side).First(); node; node = node->_next)
        RecordArrival(node->_item);
}

// ---- Seed, forts, log ----

int AI::TieSeed() const { return _cursorHex.x ^ _cursorHex.y ^ Minute() ^ Hour() ^ Day() ^ Month() ^ Year(); }

bool AI::HasFortToward(int x, int y, int tx, int ty) const
{
    if (tx == -1 || ty == -1 || !IsOnMap(x, y))
        return false;
    Direction first;
    Direction second;
    DirectionsTowards(x, y, tx, ty, first, second);
    // Up to two hexsides can face the target, and a fort on either one is enough; a direction that
    // is no hexside is skipped.
    const DirectionSet forts = Hexsides(x, y, HexsideLayer::Fort);
    return (first.IsHexside() && forts.Contains(first)) || (second.IsHexside() && forts.Contains(second));
}

namespace {

const char* KindName(int kind)
{
    static const char* const names[] = {"Army",   "Wing", "Corps",  "Division", "Brigade",
                                        "Leader", "Unit", "Supply", "Ship"};
    return kind >= 0 && kind <= 8 ? names[kind] : "";
}

const char* OrderKindTag(int kind)
{
    static const char* const tags[] = {"DE", "D", "NO", "A", "AE"};
    return kind >= 0 && kind <= 4 ? tags[kind] : "";
}

const char* FlagTag(unsigned flags)
{
    static const char* const tags[] = {"-", "S", "C", "SC"};
    // The mask is the only bound on the index: Known must cover no more than the two lowest bits,
    // or the four tags have to grow with it.
    return tags[flags & AIOrderFlag::Known];
}

} // namespace

std::string AI::LogLine(const char* tag, const AIOrder& order) const
{
    const Item* item = order.item;
    // An order without an objective carries -1, which must not be looked up on the map; its value
    // is logged as 0 and tagged N.
    const bool objectiveKnown = order.objective.x != -1 && order.objective.y != -1;
    const int value = objectiveKnown ? Objective(order.objective.x, order.objective.y).value : 0;
    char line[512];
    // Names and tags are cut to fixed widths by the format, and snprintf ends the text within the
    // buffer in any case. An order without an item is logged as F with empty names.
    std::snprintf(line, sizeof line,
                  "%02d:%02d %-5.5s: %s %-8.8s (%-20.20s): %-2.2s (%-2.2s) %03d/%03d -> %03d/%03d %s(%04d) %03d\n",
                  Hour(), Minute(), tag, item && SideOfSlot(item->NationSlot()) == 1 ? "A" : "F",
                  item ? KindName(item->Kind()) : "", item ? item->Name().Text() : "", OrderKindTag(order.kind),
                  FlagTag(order.flags), order.leaderHex.x, order.leaderHex.y, order.objective.x, order.objective.y,
                  value != 0 ? "O" : "N", value, order.sequence);
    return line;
}

void AI::Log(const char* tag, const AIOrder& order) const
{
    // Tested before the line is built, so that a quiet log costs no lookups or formatting.
    if (_ai_loglevel < 1)
        return;
    logtext(LogAI, __FILE__, "%s", LogLine(tag, order).c_str());
}
