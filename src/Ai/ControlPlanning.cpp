// The computer opponent's order planning: objectives rated, orders given from the postures
// and worked down the order of battle, scripts, reserves, arrivals and withdrawals.
#include "Control.h"

#include "CompoundItem.h"
#include "Fatigue.h"
#include "GameMath.h"
#include "HexGeometry.h"
#include "Item.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

bool IsSet(const HexPos& hex) { return hex.x != -1 && hex.y != -1; }

int TotalStrength(const AIGroup& group) { return group.strength + group.subStrength; }
int TotalEffective(const AIGroup& group) { return group.effective + group.subEffective; }

// Effective strength in per cent of strength, truncating; the group has strength.
int EffectivePercent(const AIGroup& group) { return TotalEffective(group) * 100 / TotalStrength(group); }

// One shift of a flank hex: so many frontages e, half frontages t and rounded halves m.
struct Shift {
    int e, t, m;
};
struct FlankShift {
    Shift x, y;
};
// A taken hex h = (a, b) replaces a flank hex F when a x cx + b x cy is greater (or
// smaller) than the same of F.
struct Replacement {
    int cx, cy;
    bool greater;
    bool Replaces(const HexPos& h, const HexPos& flank) const
    {
        const int taken = h.x * cx + h.y * cy;
        const int current = flank.x * cx + flank.y * cy;
        return greater ? taken > current : taken < current;
    }
};

// By direction code: when a taken hex replaces the second flank hex, and the first.
constexpr std::array<std::array<Replacement, 2>, 8> Extremes = {{
    {{{1, 0, true}, {1, 1, false}}},
    {{{-1, 1, false}, {1, 0, false}}},
    {{{-1, 1, true}, {1, 0, true}}},
    {{{1, 0, false}, {1, 1, true}}},
    {{{1, 1, true}, {0, 1, false}}},
    {{{0, 1, false}, {-1, 1, true}}},
    {{{0, 1, true}, {-1, 1, false}}},
    {{{1, 1, false}, {0, 1, true}}},
}};

constexpr Shift None{0, 0, 0};
constexpr Shift PlusE{1, 0, 0};
constexpr Shift MinusE{-1, 0, 0};
constexpr Shift PlusT{0, 1, 0};
constexpr Shift MinusT{0, -1, 0};
constexpr Shift PlusM{0, 0, 1};
constexpr Shift MinusM{0, 0, -1};

// By direction code: the shifts of the first and second flank hexes of an order that holds,
// then of one that attacks.
constexpr std::array<std::array<FlankShift, 4>, 8> FlankShifts = {{
    {{{MinusT, PlusM}, {PlusE, None}, {MinusE, None}, {PlusT, MinusM}}},
    {{{MinusE, None}, {PlusT, PlusM}, {MinusT, MinusM}, {PlusE, None}}},
    {{{PlusE, None}, {MinusT, MinusM}, {PlusT, PlusM}, {MinusE, None}}},
    {{{PlusT, MinusM}, {MinusE, None}, {PlusE, None}, {MinusT, PlusM}}},
    {{{None, PlusE}, {PlusM, MinusT}, {MinusM, PlusT}, {None, MinusE}}},
    {{{MinusM, MinusT}, {None, PlusE}, {None, MinusE}, {PlusM, PlusT}}},
    {{{PlusM, PlusT}, {None, MinusE}, {None, PlusE}, {MinusM, MinusT}}},
    {{{None, MinusE}, {MinusM, PlusT}, {PlusM, MinusT}, {None, PlusE}}},
}};

// The node of the list with the smallest distance (first wins ties); distance answers
// nothing for a node that does not count.
template <typename Node, typename Distance> Node* NearestNode(Node* first, Distance distance)
{
    Node* nearest = nullptr;
    int best = INT_MAX;
    for (Node* node = first; node; node = node->_next) {
        const std::optional<int> d = distance(node->_item);
        if (d && (!nearest || *d < best)) {
            nearest = node;
            best = *d;
        }
    }
    return nearest;
}

HexPos Shifted(const HexPos& hex, const FlankShift& shift, int e, int t, int m)
{
    return HexPos(hex.x + shift.x.e * e + shift.x.t * t + shift.x.m * m,
                  hex.y + shift.y.e * e + shift.y.t * t + shift.y.m * m);
}

} // namespace

// ---- Values and groups ----

int Control::UnitValue(const UnitState& unit)
{
    const int level = Fatigue::FatigueLevel(unit);
    if ((unit.flags & (UnitFlag::Routed | UnitFlag::Uncrewed)) != 0 || level == 2)
        return 0;
    int value = unit.strength * (unit.item && unit.item->IsGun() ? AIGroup::MenPerGun : 1);
    if ((unit.flags & UnitFlag::Disordered) != 0)
        value /= 2;
    if (level == 1)
        value /= 2;
    return value;
}

int Control::SideOfItem(const Item* item) const { return item ? SideOfSlot(item->NationSlot()) : -1; }

int Control::SideOfEntry(const ObjectiveEntry& entry) const { return SideOfSlot(entry.objective.holder); }

bool Control::HasStrength(Item* item) { return TotalStrength(*OrderLists().Group(item)) > 0; }

void Control::RefreshGroups()
{
    CollectGroups();
    OrderLists().RefreshSide(Side());
}

void Control::CollectGroups()
{
    const int side = Side();
    OrderLists().ClearGroups();
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            for (const auto* node = HexUnits(x, y).First(); node; node = node->_next)
                if (SideOfItem(node->_item.item) == side)
                    OrderLists().AddUnit(node->_item, x, y, false);
    for (const auto* group = Arrivals(side).First(); group; group = group->_next)
        for (const auto* node = group->_item.units.First(); node; node = node->_next)
            OrderLists().AddUnit(node->_item, group->_item.hex.x, group->_item.hex.y, true);
}

void Control::MarkWeakness(AIOrder& order)
{
    const AIGroup& group = *OrderLists().Group(order.item);
    const double whole = TotalStrength(group);
    const bool weak = whole != 0 && TotalEffective(group) / whole < AIOrders::WeakShare;
    order.flags = (weak ? order.flags | AIOrderFlag::Weak : order.flags & ~AIOrderFlag::Weak) & ~AIOrderFlag::Crossing;
}

std::vector<HexPos> Control::HexesHeldBy(int side) const
{
    std::vector<HexPos> hexes;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (SideOfHex(x, y) == side)
                hexes.emplace_back(x, y);
    return hexes;
}

// ---- Objectives ----

void Control::RateObjectives(int side)
{
    BuildObjectives();
    for (auto* node = _objectives.First(); node; node = node->_next)
        RateObjective(side, node->_item);
    NormaliseObjectives(side);
}

void Control::BuildObjectives()
{
    _objectives.Clear();
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            const ObjectiveHex objective = Objective(x, y);
            if (objective.value > 0) {
                ObjectiveEntry entry;
                entry.objective = objective;
                entry.hex = HexPos(x, y);
                _objectives.Append(entry);
            }
        }
}

int Control::SideBalance(int side, int x, int y) const
{
    int balance = 0;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next) {
        const UnitState& unit = node->_item;
        if (!unit.item || unit.item->Kind() != KindUnit)
            continue;
        const int unitSide = SideOfItem(unit.item);
        balance += unitSide == side ? UnitValue(unit) : unitSide == OtherSide(side) ? -UnitValue(unit) : 0;
    }
    return balance;
}

int Control::DefenderReinforcement(int side, const HexPos& hex) const
{
    const int radius = Tuning()[AITuning::RatingRadius];
    int total = 0;
    for (const auto* node = OrderLists().Orders(side).First(); node; node = node->_next) {
        const AIOrder& order = node->_item;
        if (!IsSet(order.objective) || !AIOrderKind::IsDefend(order.kind) ||
            HexDistance(order.objective.x, order.objective.y, hex.x, hex.y) > radius || order.area.IsEmpty())
            continue;
        const int x0 = std::max(order.area.minX, 0);
        const int x1 = std::min(order.area.maxX, Width() - 1);
        const int y0 = std::max(order.area.minY, 0);
        const int y1 = std::min(order.area.maxY, Height() - 1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                if (SideOfHex(x, y) != side || HexDistance(x, y, hex.x, hex.y) <= radius)
                    continue;
                for (const auto* unit = HexUnits(x, y).First(); unit; unit = unit->_next)
                    if (unit->_item.item && unit->_item.item->Kind() == KindUnit &&
                        unit->_item.Formation() == order.item)
                        total += UnitValue(unit->_item);
            }
    }
    return total;
}

void Control::RateObjective(int side, ObjectiveEntry& entry) const
{
    const int radius = Tuning()[AITuning::RatingRadius];
    const int other = OtherSide(side);
    const int holder = SideOfEntry(entry);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ClampRange(entry.hex.x, entry.hex.y, radius, x0, x1, y0, y1);
    int sum = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const int held = SideOfHex(x, y);
            if (held < 0 || HexDistance(x, y, entry.hex.x, entry.hex.y) > radius)
                continue;
            sum += SideBalance(side, x, y);
            if ((held == side && holder == other) || (held == other && holder == side))
                entry.contested = true;
        }
    entry.rating = sum + DefenderReinforcement(side, entry.hex);
}

void Control::NormaliseObjectives(int side)
{
    const int other = OtherSide(side);
    int low = INT_MAX;
    int high = INT_MIN;
    for (const auto* node = _objectives.First(); node; node = node->_next)
        if (SideOfEntry(node->_item) == other) {
            low = std::min(low, node->_item.rating);
            high = std::max(high, node->_item.rating);
        }
    for (auto* node = _objectives.First(); node; node = node->_next) {
        ObjectiveEntry& entry = node->_item;
        if (SideOfEntry(entry) != other)
            entry.normalised = 0.0;
        else if (high == low)
            entry.normalised = 1.0;
        else
            entry.normalised = (static_cast<double>(entry.rating) - low) / (static_cast<double>(high) - low);
    }
}

ObjectiveEntry* Control::NearestObjective(int holderSide, int fromSide)
{
    const std::vector<HexPos> held = HexesHeldBy(fromSide);
    auto* nearest = NearestNode(_objectives.First(), [&](const ObjectiveEntry& entry) -> std::optional<int> {
        if (SideOfEntry(entry) != holderSide)
            return std::nullopt;
        int distance = INT_MAX;
        for (const HexPos& from : held)
            distance = std::min(distance, HexDistance(from.x, from.y, entry.hex.x, entry.hex.y));
        return distance;
    });
    return nearest ? &nearest->_item : nullptr;
}

ObjectiveEntry* Control::ChooseAttackObjective(int side)
{
    const int other = OtherSide(side);
    double weight = 0.0;
    for (const auto* node = _objectives.First(); node; node = node->_next)
        if (SideOfEntry(node->_item) == other && node->_item.contested)
            weight += node->_item.normalised;
    const double draw = RandomNumber(false);
    double running = 0.0;
    for (auto* node = _objectives.First(); node; node = node->_next) {
        if (SideOfEntry(node->_item) != other)
            continue;
        running += node->_item.normalised;
        if (node->_item.contested && draw * weight <= running)
            return &node->_item;
    }
    return NearestObjective(other, side);
}

ObjectiveEntry* Control::ChooseDefendObjective(int side)
{
    RandomHolder holder(&_randomSC);
    ObjectiveEntry* weakest = nullptr;
    for (auto* node = _objectives.First(); node; node = node->_next) {
        ObjectiveEntry& entry = node->_item;
        if (SideOfEntry(entry) != side || !entry.contested)
            continue;
        const RandomHolder::Rank rank = !weakest || entry.rating < weakest->rating ? RandomHolder::Rank::Better
                                        : entry.rating == weakest->rating          ? RandomHolder::Rank::Equal
                                                                                   : RandomHolder::Rank::Worse;
        if (holder.Offer(rank))
            weakest = &entry;
    }
    return weakest ? weakest : NearestObjective(side, OtherSide(side));
}

bool Control::HasEnemyObjective(int side) const
{
    for (const auto* node = _objectives.First(); node; node = node->_next)
        if (SideOfEntry(node->_item) == OtherSide(side))
            return true;
    return false;
}

// ---- Orders of one item ----

AIOrder Control::OrderFromGroup(const AIGroup& group, int kind, int x, int y) const
{
    const unsigned flags = TotalEffective(group) != TotalStrength(group) ? AIOrderFlag::Weak : 0u;
    return AIOrder(group.item, kind, x, y, group.area, group.leader, group.leaderHex.x, group.leaderHex.y, flags);
}

AIOrder Control::NoOrderFor(Item* item)
{
    return OrderFromGroup(*OrderLists().Group(item), AIOrderKind::NoOrder, -1, -1);
}

AIOrder Control::AttackOrder(Item* item, int kind)
{
    const ObjectiveEntry* target = ChooseAttackObjective(SideOfItem(item));
    return target ? OrderFromGroup(*OrderLists().Group(item), kind, target->hex.x, target->hex.y) : NoOrderFor(item);
}

AIOrder Control::DefendOrder(Item* item, int kind)
{
    const ObjectiveEntry* target = ChooseDefendObjective(SideOfItem(item));
    return target ? OrderFromGroup(*OrderLists().Group(item), kind, target->hex.x, target->hex.y) : NoOrderFor(item);
}

bool Control::NeedsNewOrder(const AIOrder* stored, const Item* item) const
{
    if (!stored)
        return true;
    return AIOrderKind::IsAttack(stored->kind) && IsSet(stored->objective) &&
           SideOfSlot(Objective(stored->objective.x, stored->objective.y).holder) == Side() &&
           AIPosture(item->NationSlot()) != AIOrderKind::NoOrder && HasEnemyObjective(Side());
}

AIOrder Control::OrderFor(Item* item)
{
    const AIOrder* stored = OrderLists().FindOrder(item);
    if (!NeedsNewOrder(stored, item))
        return *stored;
    if (!HasStrength(item))
        return NoOrderFor(item);
    const int posture = AIPosture(item->NationSlot());
    if (AIOrderKind::IsAttack(posture))
        return AttackOrder(item, posture);
    if (AIOrderKind::IsDefend(posture))
        return DefendOrder(item, posture);
    return NoOrderFor(item);
}

// ---- The planning pass ----

void Control::Prime()
{
    const int side = Side();
    SetResetSolver(false);
    RefreshGroups();
    RateObjectives(side);
    _need.Clear();
    for (const auto& item : _oob.Items())
        if (SideOfItem(item.get()) == side) {
            const AIOrder order = OrderFor(item.get());
            _need.Append(order);
            Log("Prime", order);
        }
}

bool Control::IsControlledLeader(const UnitState& leader, int side) const
{
    if (!leader.item || side < 0 || side > 1)
        return false;
    for (const auto* node = _leaders[side].First(); node; node = node->_next)
        if (node->_item == leader.item)
            return true;
    return false;
}

bool Control::IsUnderControlledLeader(const Item* item) const
{
    const int side = SideOfItem(item);
    for (const Item* superior = item ? item->Parent() : nullptr; superior; superior = superior->Parent()) {
        const AIOrder* order = OrderLists().FindOrder(superior);
        if (order && IsControlledLeader(order->leader, side))
            return true;
    }
    return false;
}

bool Control::PlanNext(AIOrder& order, XCList<AIOrder>& subOrders)
{
    const int side = Side();
    while (_need.Count() > 0) {
        order = _need.Item(0)->_item;
        Log("Need", order);
        bool changed = false;
        DeriveSubOrders(order, subOrders, changed);
        ApplyScript(order, changed);
        if (IsControlledLeader(order.leader, side) && (order.leader.flags & UnitFlag::AnonymousLeader) == 0) {
            SetResetSolver(true);
            return true;
        }
        AdjustSubOrders(order, subOrders, changed);
        PlaceOrder(order, subOrders);
    }
    PlanArrivals();
    WithdrawWeakGroups();
    if (CurrentPhase() == MovementPhase)
        Counterattack();
    SetResetSolver(true);
    return false;
}

void Control::PlaceOrder(const AIOrder& order, const XCList<AIOrder>& subOrders)
{
    if (_need.Count() > 0)
        _need.Remove(_need.Item(0));
    StoreOrderFront(order);
    for (const auto* node = subOrders.First(); node; node = node->_next) {
        _need.Append(node->_item);
        Log("Place", node->_item);
    }
}

void Control::StoreOrder(const AIOrder& order)
{
    OrderLists().Replace(order);
    OrderLists().SortSide(Side());
    SetCursorOrder(OrderLists().Orders(Side()).First());
    StartCursor();
}

void Control::StoreOrderFront(const AIOrder& order)
{
    OrderLists().ReplaceFront(order);
    OrderLists().SortSide(Side());
    SetCursorOrder(OrderLists().Orders(Side()).First());
    StartCursor();
}

void Control::DeriveSubOrders(const AIOrder& order, XCList<AIOrder>& subOrders, bool& changed)
{
    changed = false;
    subOrders.Clear();
    if (!order.item || order.item->Kind() > LastFormationKind)
        return;
    AIOrder stored;
    OrderLists().CollectSubOrders(order.item, stored, subOrders);
    changed = stored.kind != order.kind || stored.objective != order.objective;
    for (const auto& child : static_cast<const CompoundItem*>(order.item)->Children())
        if (child->Kind() <= LastFormationKind && !OrderLists().FindOrder(child.get()))
            subOrders.Append(NoOrderFor(child.get()));
}

void Control::ApplyScript(AIOrder& order, bool& changed)
{
    AIScript* script = SelectedAIScript();
    if (!script)
        return;
    const Date& now = *this;
    for (auto* node = script->entries.First(); node;) {
        auto* next = node->_next;
        const AIScriptEntry& entry = node->_item;
        if (entry.organisation == order.item && entry.date <= now) {
            if (!IsUnderControlledLeader(order.item)) {
                order.SetTarget(entry.order, entry.objective.x, entry.objective.y, entry.number);
                Log("Script", order);
                changed = true;
            }
            script->entries.Remove(node);
        }
        node = next;
    }
}

void Control::AdjustSubOrders(AIOrder& order, XCList<AIOrder>& subOrders, bool changed)
{
    if (!order.item)
        return;
    if (order.kind == AIOrderKind::NoOrder) {
        if (changed)
            for (auto* node = subOrders.First(); node; node = node->_next)
                node->_item.SetTarget(AIOrderKind::NoOrder, -1, -1, 0);
        return;
    }
    const int kind = order.item->Kind();
    if ((kind == KindArmy || kind == KindWing) && (AIFlags() & AIFlagBits::DistributeOrders) != 0)
        DistributeArmy(order, subOrders, changed);
    else
        DistributeFormation(order, subOrders, changed);
}

// ---- Army distribution ----

std::optional<int> Control::GroupDistance(const AIOrder& order, const HexPos& hex)
{
    const AIGroup& group = *OrderLists().Group(order.item);
    if (TotalStrength(group) <= 0)
        return std::nullopt;
    const HexPos centre = group.Centre();
    return HexDistance(centre.x, centre.y, hex.x, hex.y);
}

XCList<AIOrder>::Node* Control::NearestSubOrder(XCList<AIOrder>& subOrders, int kind, const HexPos& hex)
{
    const bool idleOnly =
        kind == AIOrderKind::DefendExtreme || kind == AIOrderKind::Defend || kind == AIOrderKind::AttackExtreme;
    return NearestNode(subOrders.First(), [&](const AIOrder& sub) -> std::optional<int> {
        if (idleOnly && sub.kind != AIOrderKind::NoOrder)
            return std::nullopt;
        return GroupDistance(sub, hex);
    });
}

void Control::AttackAssign(const AIOrder& order, XCList<AIOrder>& subOrders, int side)
{
    HexPos hex = order.objective;
    if (!IsSet(hex))
        return;
    // Each sub-order is given at most two targets (the first may be one of the own side).
    for (int round = 0, rounds = 2 * subOrders.Count() + 1; round < rounds; ++round) {
        auto* nearest = NearestSubOrder(subOrders, order.kind, hex);
        if (!nearest)
            return;
        AIOrder& sub = nearest->_item;
        if (sub.kind != AIOrderKind::NoOrder && IsSet(sub.objective) &&
            SideOfSlot(Objective(sub.objective.x, sub.objective.y).holder) != Side())
            return;
        sub.SetTarget(order.kind, hex.x, hex.y, 0);
        const ObjectiveEntry* next = ChooseAttackObjective(side);
        if (!next)
            return;
        hex = next->hex;
    }
}

void Control::DefendAssign(const AIOrder& order, XCList<AIOrder>& subOrders, int side)
{
    HexPos hex = order.objective;
    if (!IsSet(hex))
        return;
    auto* nearest = NearestSubOrder(subOrders, order.kind, hex);
    for (int round = 0, rounds = subOrders.Count(); nearest && round < rounds; ++round) {
        AIOrder& sub = nearest->_item;
        if (sub.kind == AIOrderKind::NoOrder)
            sub.SetTarget(order.kind, hex.x, hex.y, 0);
        const AIGroup& group = *OrderLists().Group(sub.item);
        if (!group.allMounted && !group.allGuns)
            return;
        const ObjectiveEntry* next = ChooseDefendObjective(side);
        if (!next)
            return;
        hex = next->hex;
        nearest = NearestSubOrder(subOrders, order.kind, hex);
    }
}

void Control::PlaceReserves(const AIOrder& order, XCList<AIOrder>& subOrders)
{
    XCList<HexPos> taken;
    for (const auto* node = subOrders.First(); node; node = node->_next)
        if (IsSet(node->_item.objective))
            taken.Append(node->_item.objective);
    XCList<AIOrder> reserves;
    for (auto* node = subOrders.First(); node;) {
        auto* next = node->_next;
        const AIGroup& group = *OrderLists().Group(node->_item.item);
        if (group.notOnMap && TotalStrength(group) > 0 && node->_item.kind == AIOrderKind::NoOrder) {
            reserves.Append(node->_item);
            subOrders.Remove(node);
        }
        node = next;
    }
    const HexPos centre = OrderLists().Group(order.item)->Centre();
    while (reserves.Count() > 0 && ReserveStep(subOrders, reserves, taken, order, centre.x, centre.y, false, false)) {
    }
}

void Control::DistributeArmy(AIOrder& order, XCList<AIOrder>& subOrders, bool changed)
{
    const int side = SideOfItem(order.item);
    const auto allIdle = [&subOrders] {
        for (const auto* node = subOrders.First(); node; node = node->_next)
            if (node->_item.kind != AIOrderKind::NoOrder)
                return false;
        return true;
    };
    if (AIOrderKind::IsAttack(order.kind) && (changed || allIdle()))
        AttackAssign(order, subOrders, side);
    else if (AIOrderKind::IsDefend(order.kind) && allIdle())
        DefendAssign(order, subOrders, side);
    if (order.kind != AIOrderKind::NoOrder)
        PlaceReserves(order, subOrders);
}

// ---- Formation distribution and reserves ----

void Control::SplitSubOrders(const AIOrder& order, XCList<AIOrder>& subOrders, bool changed, const AIGroup& parent,
                             XCList<AIOrder>& reserves, XCList<HexPos>& taken)
{
    for (auto* node = subOrders.First(); node;) {
        auto* next = node->_next;
        const AIOrder& sub = node->_item;
        const AIGroup& group = *OrderLists().Group(sub.item);
        if (sub.kind == AIOrderKind::NoOrder || changed) {
            if (IsEligibleReserve(group, order.kind))
                reserves.Append(sub);
            subOrders.Remove(node);
        } else if (group.allMounted == parent.allMounted && group.allGuns == parent.allGuns && IsSet(sub.objective)) {
            taken.Append(sub.objective);
        }
        node = next;
    }
}

void Control::DistributeFormation(AIOrder& order, XCList<AIOrder>& subOrders, bool changed)
{
    const AIGroup& parent = *OrderLists().Group(order.item);
    XCList<AIOrder> reserves;
    XCList<HexPos> taken;
    SplitSubOrders(order, subOrders, changed, parent, reserves, taken);
    const HexPos centre = parent.Centre();
    while (reserves.Count() > 0 &&
           ReserveStep(subOrders, reserves, taken, order, centre.x, centre.y, parent.allMounted, parent.allGuns)) {
    }
}

bool Control::IsEligibleReserve(const AIGroup& group, int kind) const
{
    if (CurrentPhase() == DefensiveFirePhase && (_rules & OptionalRule::AutoDefensiveFire) != 0)
        return true;
    if (group.allFixed || TotalStrength(group) <= 0)
        return false;
    if ((AIFlags() & AIFlagBits::DistributeOrders) == 0)
        return true;
    return !(group.item && group.item->Kind() == KindDivision &&
             EffectivePercent(group) < Tuning()[AITuning::DivisionKeepPercent] && kind == AIOrderKind::Attack);
}

XCList<AIOrder>::Node* Control::ReserveNearest(XCList<AIOrder>& reserves, const HexPos& hex)
{
    return NearestNode(reserves.First(), [&](const AIOrder& reserve) { return GroupDistance(reserve, hex); });
}

XCList<AIOrder>::Node* Control::NearestReserveToEither(XCList<AIOrder>& reserves, const HexPos& first,
                                                       const HexPos& second, HexPos& chosen)
{
    XCList<AIOrder>::Node* nearest = nullptr;
    int best = INT_MAX;
    for (auto* node = reserves.First(); node; node = node->_next)
        for (const HexPos& flank : {first, second}) {
            const std::optional<int> distance = GroupDistance(node->_item, flank);
            if (!distance)
                break;
            if (*distance < best || (*distance == best && RandomNumber(false) < 0.5)) {
                nearest = node;
                best = *distance;
                chosen = flank;
            }
        }
    return nearest;
}

template <typename Key> HexPos Control::PickFlank(const HexPos& first, const HexPos& second, Key key)
{
    if (first == second)
        return first;
    const int a = key(first);
    const int b = key(second);
    if (a != b)
        return a < b ? first : second;
    return RandomNumber(false) < 0.5 ? second : first;
}

bool Control::ReserveStep(XCList<AIOrder>& subOrders, XCList<AIOrder>& reserves, XCList<HexPos>& taken,
                          const AIOrder& order, int cx, int cy, bool allMounted, bool allGuns)
{
    // Without an objective there is no flank to tell: the distribution ends.
    if (!IsSet(order.objective))
        return false;
    HexPos first, second;
    FlankHexes(order, cx, cy, taken, first, second);
    const int takenCount = taken.Count();
    HexPos flank;
    XCList<AIOrder>::Node* reserve = nullptr;
    if (AIOrderKind::IsAttack(order.kind)) {
        reserve = NearestReserveToEither(reserves, first, second, flank);
    } else {
        const bool byEnemy = takenCount % 2 == 1 || order.item->Kind() == KindArmy;
        const HexPos objective = order.objective;
        flank = byEnemy ? PickFlank(first, second, [this](const HexPos& h) { return AIEnemyDistance(h.x, h.y); })
                        : PickFlank(first, second, [&objective](const HexPos& h) {
                              return HexDistance(h.x, h.y, objective.x, objective.y);
                          });
        reserve = ReserveNearest(reserves, flank);
    }
    if (!reserve)
        return false;
    AIOrder placed = reserve->_item;
    const AIGroup& group = *OrderLists().Group(placed.item);
    const bool toObjective = (group.allGuns && !allGuns) || (group.allMounted && !allMounted) ||
                             (takenCount + 1) % 4 == 0 || IsBlockedTerrain(flank);
    const HexPos target = toObjective ? order.objective : flank;
    if (!toObjective)
        taken.Append(flank);
    placed.SetTarget(order.kind, target.x, target.y, 0);
    reserves.Remove(reserve);
    MarkWeakness(placed);
    subOrders.Append(placed);
    return true;
}

int Control::Frontage(const AIOrder& order) const
{
    const auto slot = static_cast<std::size_t>(order.item->NationSlot());
    const int kind = order.item->Kind();
    if (kind > KindCorps)
        return 3 * _parameters._commandDistance[CommandBrigade][slot] / 2;
    const int division = _parameters._commandDistance[CommandDivision][slot];
    if (kind <= KindWing && (AIFlags() & AIFlagBits::DistributeOrders) != 0)
        return 3 * division;
    return 3 * division / 2;
}

HexPos Control::ClampToMap(const HexPos& hex) const
{
    return HexPos(std::clamp(hex.x, 0, Width() - 1), std::clamp(hex.y, 0, Height() - 1));
}

bool Control::IsBlockedTerrain(const HexPos& hex) const
{
    if (!IsOnMap(hex.x, hex.y))
        return false;
    const TerrainType terrain = Terrain(hex.x, hex.y);
    return terrain == TerrainType::Water || terrain == TerrainType::Marsh;
}

void Control::FlankHexes(const AIOrder& order, int cx, int cy, const XCList<HexPos>& taken, HexPos& first,
                         HexPos& second) const
{
    const HexPos objective = order.objective;
    first = second = objective;
    if (taken.Count() == 0 || IsOwnExitHex(objective.x, objective.y, SideOfItem(order.item)))
        return;
    const int d = Frontage(order);
    const int e = order.kind == AIOrderKind::AttackExtreme ? d / 2 : d;
    const int t = e / 2;
    const int m = (e + 1) / 2;
    const auto code = static_cast<std::size_t>(AIOrder::DirectionCode(cx, cy, objective.x, objective.y));
    for (const auto* node = taken.First(); node; node = node->_next) {
        const HexPos& hex = node->_item;
        if (Extremes[code][0].Replaces(hex, second))
            second = hex;
        if (Extremes[code][1].Replaces(hex, first))
            first = hex;
    }
    const std::size_t column = AIOrderKind::IsAttack(order.kind) ? 2 : 0;
    first = ClampToMap(Shifted(first, FlankShifts[code][column], e, t, m));
    second = ClampToMap(Shifted(second, FlankShifts[code][column + 1], e, t, m));
    if (IsBlockedTerrain(first))
        first = objective;
    if (IsBlockedTerrain(second))
        second = objective;
}

// ---- Arrivals, withdrawals and counterattacks ----

void Control::ArrivalOrder(const AIGroup& group)
{
    if (const AIOrder* stored = OrderLists().FindOrder(group.item); stored && stored->kind != AIOrderKind::NoOrder) {
        const AIOrder again = *stored;
        StoreOrder(again);
        return;
    }
    const int side = SideOfItem(group.item);
    int kind = AIOrderKind::Defend;
    ObjectiveEntry* target = ChooseDefendObjective(side);
    if (!target) {
        kind = AIOrderKind::Attack;
        target = ChooseAttackObjective(side);
    }
    if (!target)
        return;
    target->rating += TotalEffective(group);
    StoreOrder(OrderFromGroup(group, kind, target->hex.x, target->hex.y));
}

void Control::PlanArrivals()
{
    for (const auto* node = OrderLists().Groups().First(); node; node = node->_next) {
        const AIGroup& group = node->_item;
        if (group.arriving && TotalStrength(group) > 0 && group.item)
            ArrivalOrder(group);
    }
}

bool Control::IsWeakened(const AIGroup& group, int kind) const
{
    if (TotalStrength(group) <= 0)
        return false;
    const int percent = EffectivePercent(group);
    if (kind == AIOrderKind::DefendExtreme || kind == AIOrderKind::AttackExtreme)
        return percent == 0;
    const int field = group.allMounted ? AITuning::MountedWeakPercent
                      : group.allGuns  ? AITuning::GunsWeakPercent
                                       : AITuning::MixedWeakPercent;
    return percent < Tuning()[field];
}

HexPos Control::WithdrawHex(int x, int y) const
{
    const int close = Tuning()[AITuning::CloseDistance];
    RandomHolder holder(TieSeed());
    HexPos current(x, y);
    // The enemy distance grows with every step, so the walk ends by the maps' horizon.
    while (AIEnemyDistance(current.x, current.y) < close) {
        const int distance = AIEnemyDistance(current.x, current.y);
        bool found = false;
        HexPos chosen;
        for (int index = 0; index < 6; ++index) {
            const Direction d = Direction::FromIndex(index);
            HexPos next;
            if (!Neighbour(d, current.x, current.y, next) || AIEnemyDistance(next.x, next.y) <= distance)
                continue;
            if (holder.Offer(found ? RandomHolder::Rank::Equal : RandomHolder::Rank::Better))
                chosen = next;
            found = true;
        }
        if (!found)
            break;
        current = chosen;
    }
    return current;
}

void Control::WithdrawWeakGroups()
{
    const int side = Side();
    const int close = Tuning()[AITuning::CloseDistance];
    std::vector<const AIGroup*> groups;
    for (const auto* node = OrderLists().Groups().First(); node; node = node->_next)
        groups.push_back(&node->_item);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        const AIGroup& g = **group;
        if (!g.item || g.item->Kind() < KindDivision)
            continue;
        // A centre off the map has no enemy distance.
        const HexPos centre = g.Centre();
        if (!IsOnMap(centre.x, centre.y) || AIEnemyDistance(centre.x, centre.y) >= close)
            continue;
        AIOrder* order = OrderLists().FindOrder(g.item);
        if (!order ||
            (IsControlledLeader(order->leader, side) && (order->leader.flags & UnitFlag::AnonymousLeader) == 0) ||
            !IsWeakened(g, order->kind))
            continue;
        const HexPos hex = WithdrawHex(centre.x, centre.y);
        if (IsSet(hex))
            order->SetTarget(order->kind == AIOrderKind::NoOrder ? AIOrderKind::Defend : order->kind, hex.x, hex.y, 0);
    }
}

int Control::AttackOrdersAt(const HexPos& hex) const
{
    int count = 0;
    for (const auto* node = OrderLists().Orders(Side()).First(); node; node = node->_next)
        if (AIOrderKind::IsAttack(node->_item.kind) && node->_item.objective == hex)
            ++count;
    return count;
}

AIOrder* Control::NearestIdleBrigade(const HexPos& hex)
{
    auto* nearest = NearestNode(OrderLists().Orders(Side()).First(), [&](const AIOrder& order) -> std::optional<int> {
        if (order.kind != AIOrderKind::NoOrder || !order.item || order.item->Kind() != KindBrigade ||
            (order.leader.flags & UnitFlag::Travel) == 0)
            return std::nullopt;
        return HexDistance(hex.x, hex.y, order.leaderHex.x, order.leaderHex.y);
    });
    return nearest ? &nearest->_item : nullptr;
}

void Control::Counterattack()
{
    const ObjectiveEntry* threatened = ChooseDefendObjective(Side());
    if (!threatened || threatened->rating >= 0 || AttackOrdersAt(threatened->hex) > 1)
        return;
    if (AIOrder* brigade = NearestIdleBrigade(threatened->hex))
        brigade->SetTarget(AIOrderKind::Attack, threatened->hex.x, threatened->hex.y, 0);
}
