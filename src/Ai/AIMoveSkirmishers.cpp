// The computer opponent's skirmishers: screens deployed, moved ahead of their order, pulled
// back from cavalry and recalled; with the route walk that the charges share.
#include "AIMove.h"

#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "RecordTraits.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A detachment keeps within this many hexes of its parent or leader.
constexpr int ParentReach = 3;

// The three neighbours a screen hex may shift to, by the cursor's scan code: away from the
// corner the scan begins at, which faces the objective.
const Direction ScreenShifts[8][3] = {
    {Direction::DownLeft, Direction::Down, Direction::DownRight},
    {Direction::DownRight, Direction::Down, Direction::DownLeft},
    {Direction::UpLeft, Direction::Up, Direction::UpRight},
    {Direction::UpRight, Direction::Up, Direction::UpLeft},
    {Direction::UpRight, Direction::DownRight, Direction::Down},
    {Direction::UpLeft, Direction::DownLeft, Direction::Down},
    {Direction::DownRight, Direction::UpRight, Direction::Up},
    {Direction::DownLeft, Direction::UpLeft, Direction::Up},
};

} // namespace

// ---- The screen scan ----

bool AIMove::ScreenScan(AIOrder& order, XCList<HexPos>& pathHexes)
{
    // A success returns without advancing the cursor, so the next call looks at the same hex
    // again. Only a hex that yields neither a screen nor a recall is passed. Screening is tried
    // first, and a recall waits until the parent has used at least as much movement as its
    // detachment.
    while (IsHex(CursorHex())) {
        if (ScreenInHex(order, pathHexes) || RecallSkirmishers(CursorHex().x, CursorHex().y, pathHexes, true))
            return true;
        NextAreaHex();
    }
    StartCursor();
    _screenScanPending = false;
    return false;
}

bool AIMove::ScreenInHex(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    if (!IsOnMap(here.x, here.y) || !order.item)
        return false;
    // A screen hex left by an earlier ScreenMove takes precedence; the objective serves only when
    // there is none.
    const HexPos target = IsHex(_screenHex) ? _screenHex : _objectiveHex;
    const bool targetOnMap = IsOnMap(target.x, target.y);
    // The larger of the two distances counts. With 1 here and 4 at the target the result is 4, so
    // nearness at one end alone does not put the hex out of the band, while remoteness at either
    // end does.
    int infantry = AIInfantryDistance(here.x, here.y);
    if (targetOnMap)
        infantry = std::max(infantry, AIInfantryDistance(target.x, target.y));
    const int cavalryReach = Tuning()[AITuning::CavalryRadius] + 1;
    const bool cavalryNearTarget = targetOnMap && AICavalryDistance(target.x, target.y) <= cavalryReach &&
                                   HexDistance(target.x, target.y, here.x, here.y) < 5;
    const bool badGround = (order.flags & AIOrderFlag::Crossing) || Terrain(here.x, here.y) == TerrainType::Water ||
                           IsNearCrossing(here.x, here.y, false);
    // The band for deploying runs from 2 to CloseDistance + 1, both ends included.
    const bool outOfBand = infantry < 2 || infantry > Tuning()[AITuning::CloseDistance] + 1;

    // Positions count from one and include the skipped records, because DeploySkirmishers and
    // ScreenMove index the hex's full record list with position - 1.
    int position = 0;
    for (UnitState* unit : HexRecords(here.x, here.y)) {
        ++position;
        // Units that have already moved are left alone, and so are those that MayRecall would take
        // back, which keeps the scan from sending out a screen that meets the recall conditions at
        // once.
        if (!order.item->Contains(unit->Formation()) || !Record::IsInfantry(*unit) || Record::IsRouted(*unit) ||
            Record::HasFlags(*unit, UnitFlag::Fixed) || unit->item->IsPioneer() || unit->movementUsed != 0 ||
            MayRecall(here.x, here.y, *unit))
            continue;
        // Skirmishers already out are only moved. Everything below concerns formed units, which
        // may send out a detachment.
        if (Record::IsSkirmisher(*unit)) {
            if (LightFarFromLeader(order, *unit, here.x, here.y) || AIFormedDistance(here.x, here.y) < 2)
                continue;
            if (ScreenMove(position, 1, pathHexes))
                return true;
            continue;
        }
        // A unit marked as a detachment parent sends out no second detachment.
        if (Record::HasFlags(*unit, UnitFlag::DetachmentParent | UnitFlag::ExtendedLine) || badGround || outOfBand ||
            cavalryNearTarget)
            continue;
        if (DeploySkirmishers(position, pathHexes))
            return true;
    }
    return false;
}

bool AIMove::LightFarFromLeader(const AIOrder& order, const UnitState& unit, int x, int y) const
{
    // The radius itself still counts as near. A unit that is not light, an order without a leader
    // hex, and an extreme attack all answer false, so none of them holds a skirmisher back.
    return unit.item && unit.item->IsLight() && IsHex(order.leaderHex) &&
           HexDistance(order.leaderHex.x, order.leaderHex.y, x, y) > Tuning()[AITuning::RatingRadius] &&
           order.kind != AIOrderKind::AttackExtreme;
}

// ---- Deploying and recalling ----

void AIMove::ReportSkirmishers(const char* label, int x, int y, const XCString& name)
{
    // For a hex that is not shown, the whole report is replaced, so neither the action nor the
    // place nor the unit leaks out. With a shown hex, the name alone still depends on the fog of
    // war.
    if (!IsHexShown(x, y)) {
        _moveReport = "Movement at unknown location";
        return;
    }
    _moveReport = label;
    _moveReport += AtHexText(x, y);
    _moveReport += "\n";
    if (!HasFogOfWar(_side)) {
        _moveReport += "    ";
        _moveReport += name;
    }
}

bool AIMove::DeploySkirmishers(int position, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    const auto records = HexRecords(here.x, here.y);
    if (position < 1 || position > static_cast<int>(records.size()))
        return false;
    // The name is taken before the change, since the record at this position may differ
    // afterwards.
    const XCString name = records[static_cast<std::size_t>(position - 1)]->DisplayName();
    int positions[1] = {position};
    int count = 1;
    if (!ChangeSkirmishers(here.x, here.y, positions, count, false))
        return false;
    ReportSkirmishers("Deploying skirmishers", here.x, here.y, name);
    pathHexes.Append(here);
    return true;
}

bool AIMove::RecallSkirmishers(int x, int y, XCList<HexPos>& pathHexes, bool onlyAfterParent)
{
    int position = 0;
    for (UnitState* detachment : HexRecords(x, y)) {
        ++position;
        if (!Record::IsSkirmisher(*detachment))
            continue;
        // The position handed to the change is the detachment's, but the recall test and the
        // reported name are the parent's. A parent that is missing or disordered leaves the
        // detachment out.
        UnitState* parent = FindParentRecord(*detachment, x, y, LineValue(*detachment));
        // With onlyAfterParent, a parent that has used 2 movement cannot yet take in a detachment
        // that has used 4; at 4 and 4 it can.
        if (!parent || Record::IsDisordered(*parent) ||
            (onlyAfterParent && parent->movementUsed < detachment->movementUsed) || !MayRecall(x, y, *parent))
            continue;
        const XCString name = parent->DisplayName();
        int positions[1] = {position};
        int count = 1;
        if (!ChangeSkirmishers(x, y, positions, count, false))
            continue;
        ReportSkirmishers("Recalling skirmishers", x, y, name);
        pathHexes.Append(HexPos(x, y));
        return true;
    }
    return false;
}

// ---- The tests of weakness and recall ----

int AIMove::LineValue(const UnitState& record) const
{
    const bool twoRanks = record.item && record.item->IsTwoRankLine();
    return _parameters._extendedLineValue[twoRanks ? ExtendedTwoRankLine : ExtendedThreeRankLine];
}

int AIMove::DetachmentSize(const UnitState& record) const
{
    const int fraction = _parameters._skirmisherFraction;
    // A fraction below 1 sends nothing out (the deploy command's own rule).
    if (fraction < 1 || !record.item)
        return 0;
    // The size comes from the item's strength, not the record's present strength, and is rounded
    // down: 800 men with a fraction of 6 give 133.
    return record.item->Strength() / fraction;
}

bool AIMove::IsTooWeakToSkirmish(const UnitState& record, bool asParent) const
{
    const bool parent = Record::HasFlags(record, UnitFlag::DetachmentParent);
    // The asParent argument must match the record's parent flag. On a mismatch the answer is
    // false, which means the test does not apply rather than that the unit is strong.
    if (parent != asParent || (Record::IsSkirmisher(record) && !parent) || !record.item)
        return false;
    // With a line value of 600 and an item strength of 800, c is 600, so the limit is 400 for
    // light units and 450 for others. A parent that is not light, with 300 men left and a
    // detachment of 133, counts as 433 and is too weak.
    const long long c = std::min(LineValue(record), record.item->Strength());
    const long long limit = record.item->IsLight() ? 2 * c / 3 : 3 * c / 4;
    const long long strength =
        asParent ? static_cast<long long>(record.strength) + DetachmentSize(record) : record.strength;
    return strength < limit;
}

bool AIMove::ParentTooWeak(UnitState& unit) { return ParentTooWeakFrom(CursorHex().x, CursorHex().y, unit); }

bool AIMove::ParentTooWeakFrom(int x, int y, UnitState& unit)
{
    HexPos hex;
    if (!FindParentHexFrom(x, y, unit, hex, Tuning()[AITuning::MaxDistance]))
        return false;
    // A unit flagged as a parent is judged by its own record; otherwise the record is looked up in
    // the hex just found. Without a parent the answer is false.
    const UnitState* parent = Record::HasFlags(unit, UnitFlag::DetachmentParent) ? &unit : nullptr;
    if (!parent)
        parent = FindParentRecord(unit, hex.x, hex.y, LineValue(unit));
    return parent && IsTooWeakToSkirmish(*parent, true);
}

bool AIMove::MayRecall(int x, int y, UnitState& unit)
{
    // Weakness is measured on the parent when the unit is a skirmisher, and on the unit itself
    // otherwise. Near cavalry matters only on open terrain.
    const bool weak = Record::IsSkirmisher(unit) ? ParentTooWeakFrom(x, y, unit) : IsTooWeakToSkirmish(unit, false);
    if (weak || (AICavalryDistance(x, y) <= Tuning()[AITuning::CavalryRadius] + 1 && IsOpenTerrain(x, y)))
        return true;
    // With no enemy within this side's advance distance a screen has no use. The tuning entries
    // for the sides lie next to each other, so the side is added to the first index.
    return AIEnemyDistance(x, y) > Tuning()[AITuning::AdvanceDistance0 + _side];
}

bool AIMove::FindParentHex(UnitState& unit, HexPos& hex, int range)
{
    return FindParentHexFrom(CursorHex().x, CursorHex().y, unit, hex, range);
}

bool AIMove::FindParentHexFrom(int x, int y, UnitState& unit, HexPos& hex, int range)
{
    // The result is emptied first, because SkirmisherAction ignores the return value and tests the
    // hex instead.
    hex = HexPos();
    if (!IsOnMap(x, y) || !unit.item)
        return false;
    // A detachment that took out its whole unit is its own parent.
    if (Record::HasFlags(unit, UnitFlag::DetachmentParent)) {
        hex = HexPos(x, y);
        return true;
    }
    const int limit = LineValue(unit);
    int x0, x1, y0, y1;
    ClampRange(x, y, range, x0, x1, y0, y1);
    // The search returns the first match by column and then row, not the nearest one. The range
    // gives a rectangle, so each hex still needs its own distance test.
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexDistance(x, y, hx, hy) <= range && SideOfHex(hx, hy) == _side &&
                FindParentRecord(unit, hx, hy, limit)) {
                hex = HexPos(hx, hy);
                return true;
            }
    return false;
}

// ---- Where skirmishers screen ----

bool AIMove::SuitsSkirmishers(int x, int y, const UnitState& unit) const
{
    if (!IsOnMap(x, y) || (Terrain(x, y) == TerrainType::Water && _season != SeasonFrozen) ||
        IsNearCrossing(x, y, false))
        return false;
    // Stacking and cavalry are checked only in hexes held by this side; any other hex that passes
    // the terrain test suits.
    if (SideOfHex(x, y) != _side)
        return true;
    const int present = SkirmisherStrength(x, y);
    const int share = IsDisorderTerrain(x, y, true) || Objective(x, y).value > 0 ? 8 : 12;
    // With a stacking limit of 2400 the skirmishers' share is 300 at an eighth and 200 at a
    // twelfth. With 150 present, 100 more fit the first but not the second. If no skirmishers are
    // present, a unit of any size passes this part.
    if (present == 0 || _parameters._maxStacking / share >= present + unit.strength)
        return !HasMountedCavalry(x, y);
    return false;
}

HexPos AIMove::ScreenHexFrom(int x, int y, const UnitState& unit) const
{
    HexPos from = IsHex(HexPos(x, y)) ? HexPos(x, y) : CursorHex();
    if (SuitsSkirmishers(from.x, from.y, unit))
        return from;
    // The mask keeps the index within the table's eight rows. The first suitable neighbour in row
    // order wins; if none suits, the starting hex is returned although it failed the test, so
    // callers cannot take the result as suitable.
    for (Direction d : ScreenShifts[CursorScanCode() & 7]) {
        HexPos next;
        if (Neighbour(d, from.x, from.y, next) && SuitsSkirmishers(next.x, next.y, unit))
            return next;
    }
    return from;
}

// ---- Moving detachments ----

bool AIMove::ScreenMove(int position, int count, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    const auto records = HexRecords(here.x, here.y);
    if (position < 1 || position > static_cast<int>(records.size()) || count < 1)
        return false;
    // This is a copy, because the stop test below still reads the detachment while the walk may be
    // changing the hex's records.
    const UnitState detachment = *records[static_cast<std::size_t>(position - 1)];
    if (IsHex(_screenHex) && AIEnemyDistance(here.x, here.y) <= Tuning()[AITuning::AdvanceDistance0 + _side])
        _screenHex = ScreenHexFrom(_screenHex.x, _screenHex.y, detachment);
    else
        _screenHex = _objectiveHex;
    if (!IsOnMap(_screenHex.x, _screenHex.y) || _screenHex == here)
        return false;
    AIOrder own;
    const HexPos leader = FindUnitOrder(detachment, own) ? own.leaderHex : HexPos();

    int positions[1] = {position};
    int selected = 1;
    // The slow search runs only if the fast one finds no route. When both fail, the screen hex is
    // set to this hex so that the unreachable target is not kept.
    if (FastPath(here.x, here.y, _screenHex.x, _screenHex.y, positions, selected, pathHexes, false, MoverPathBudgetMs) <
            1 &&
        SlowPath(here.x, here.y, _screenHex.x, _screenHex.y, positions, selected, pathHexes, false, MoverPathBudgetMs) <
            1) {
        pathHexes.Clear();
        _screenHex = here;
        return false;
    }
    ReportMoveStart(here.x, here.y, positions, 1);

    const int closeTwice = 2 * Tuning()[AITuning::CloseDistance];
    const int cavalryReach = Tuning()[AITuning::CavalryRadius] + 1;
    const bool ownSkirmisherUnit = detachment.item->IsSkirmisher();
    // A unit that is skirmishers as a whole is measured from its leader, a detachment from its
    // parent unit.
    const auto reach = [&](HexPos hex) {
        return ownSkirmisherUnit ? HexDistance(hex.x, hex.y, leader.x, leader.y)
                                 : DistanceToParentUnit(detachment, hex.x, hex.y);
    };
    const auto stop = [&](HexPos cur, HexPos next, const int[], int) {
        const ObjectiveHex objective = Objective(cur.x, cur.y);
        if (objective.value != 0 && Terrain(cur.x, cur.y) != TerrainType::Clear && NonLeaderCount(cur.x, cur.y) <= 3 &&
            AIEnemyDistance(cur.x, cur.y) <= closeTwice)
            return true;
        // Only steps that lead farther away beyond the reach of 3 are stopped: from 4 to 5 is
        // refused, from 5 to 4 is allowed, so a detachment that has strayed can still come back.
        if ((!ownSkirmisherUnit || IsHex(leader)) && reach(next) > ParentReach && reach(cur) < reach(next))
            return true;
        if (SideOfHex(next.x, next.y) != _side && AICavalryDistance(next.x, next.y) <= cavalryReach &&
            AIInfantryDistance(next.x, next.y) > 1 && !HasLineInfantry(next.x, next.y) && IsOpenTerrain(next.x, next.y))
            return true;
        // With a stacking limit of 2400 the threshold is 300, so 120 men stepping onto 200 are
        // crowded. That alone does not stop them; a skirmisher there must also have moved already.
        const bool crowded = _parameters._maxStacking / 8 < detachment.strength + SkirmisherStrength(next.x, next.y);
        return crowded && AnyInHex(next.x, next.y,
                                   [](const UnitState& r) { return Record::IsSkirmisher(r) && r.movementUsed != 0; });
    };
    const HexPos reached = WalkRoute(pathHexes, positions, selected, pathHexes, {.stopsBefore = stop});
    if (!FinishWalk(here, reached, selected, pathHexes)) {
        _screenHex = here;
        return false;
    }
    // If no selected unit is left after the walk, the screen hex keeps the target instead of the
    // hex reached.
    if (selected > 0)
        _screenHex = reached;
    return true;
}

bool AIMove::SkirmisherAction(UnitState& unit, XCList<HexPos>& pathHexes)
{
    const HexPos here = CursorHex();
    const int position = Changes::PositionOf(here.x, here.y, &unit);
    if (position == 0 || !Record::IsSkirmisher(unit) || (unit.flags2 & UnitFlag2::Moving))
        return false;
    int positions[1] = {position};
    // Marking comes before the later exits, so a fixed unit or one that finds no move still counts
    // as handled.
    MarkHandled(here.x, here.y, positions, 1);
    if (Record::HasFlags(unit, UnitFlag::Fixed))
        return false;
    const int enemy = AIEnemyDistance(here.x, here.y);
    HexPos parent;
    if (!unit.item->IsSkirmisher())
        FindParentHex(unit, parent, Tuning()[AITuning::MaxDistance]);
    // A parent in the same hex gives nothing to fall back to or close up on, so it does not count
    // here.
    const bool hasParent = IsHex(parent) && !(parent == here);
    const bool routed = Record::IsRouted(unit);
    const bool cavalryThreat =
        AICavalryDistance(here.x, here.y) <= Tuning()[AITuning::CavalryRadius] + 1 && IsOpenTerrain(here.x, here.y);

    // Cavalry drives back a unit with a parent elsewhere, or one whose hex holds only skirmishers.
    // Weakness of the parent or a distant enemy needs a parent elsewhere, while a rout is enough
    // by itself.
    bool fallBack = cavalryThreat && (hasParent || OnlySkirmishers(here.x, here.y));
    fallBack = fallBack ||
               (!routed && hasParent && (ParentTooWeak(unit) || enemy > Tuning()[AITuning::AdvanceDistance0 + _side]));
    fallBack = fallBack || routed;
    const bool closing = !fallBack && hasParent && HexDistance(parent.x, parent.y, here.x, here.y) > ParentReach;
    // Only a unit with no reason to go back may screen forward, and then only with an enemy near
    // but no formed one adjacent.
    if (!fallBack && !closing) {
        if (enemy <= Tuning()[AITuning::NearDistance0 + _side] && AIFormedDistance(here.x, here.y) > 1 &&
            !HoldsPosition(unit, here.x, here.y) && !ParentTooWeak(unit) && ScreenMove(position, 1, pathHexes))
            return true;
        pathHexes.Clear();
        return false;
    }

    HexPos target = parent;
    if (!IsHex(target)) {
        const int range = MovementAllowance(_parameters, unit, false);
        const int threat = AICavalryDistance(here.x, here.y);
        int best = INT_MAX;
        int x0, x1, y0, y1;
        ClampRange(here.x, here.y, range, x0, x1, y0, y1);
        for (int hx = x0; hx <= x1; ++hx)
            for (int hy = y0; hy <= y1; ++hy) {
                const int d = HexDistance(here.x, here.y, hx, hy);
                // A refuge must lie strictly farther from cavalry than this hex. Among equally
                // near ones the first found stays, since a later hex must be closer to replace it.
                if (d < 1 || d > range || d >= best || AICavalryDistance(hx, hy) <= threat)
                    continue;
                // Shelter is either ground that is not open, or a hex of this side holding more
                // than skirmishers and no mounted cavalry.
                if (!IsOpenTerrain(hx, hy) ||
                    (SideOfHex(hx, hy) == _side && !OnlySkirmishers(hx, hy) && !HasMountedCavalry(hx, hy))) {
                    best = d;
                    target = HexPos(hx, hy);
                }
            }
    }
    int selected = 1;
    if (!IsHex(target) ||
        FastPath(here.x, here.y, target.x, target.y, positions, selected, pathHexes, true, MoverPathBudgetMs) < 1) {
        pathHexes.Clear();
        return false;
    }
    ReportMoveStart(here.x, here.y, positions, 1);
    const auto stop = [&](HexPos cur, HexPos, const int[], int) {
        // Closing up ends once the unit is within 3 hexes of its parent, so from 5 away it halts
        // at 3. A unit falling back gets no such stop and heads for the target itself.
        return closing && HexDistance(cur.x, cur.y, target.x, target.y) <= ParentReach;
    };
    const HexPos reached = WalkRoute(pathHexes, positions, selected, pathHexes, {.stopsBefore = stop});
    return FinishWalk(here, reached, selected, pathHexes);
}

// ---- The end of a walk ----

bool AIMove::FinishWalk(HexPos start, HexPos reached, int count, XCList<HexPos>& pathHexes)
{
    // Ending where it began counts as no move: the route is cleared and the callers report
    // failure.
    if (reached == start) {
        pathHexes.Clear();
        return false;
    }
    // A count of 0 means that no unit is left to record at the hex reached, yet the walk did take
    // place, so the end is still reported and the result is true.
    if (count > 0)
        RecordMovedUnits(reached);
    ReportMoveEnd(reached.x, reached.y, count == 0);
    return true;
}
