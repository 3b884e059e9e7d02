// A hostile player against what every receiver checks: each player holds its own copy of the
// bundled battle; the hostile one changes its copy as it likes and sends the change as the
// protocol's messages, which reach the other copy through the sender check, the waiting side's
// guard and the engine's readers, as they do in the game. The joiner during its own turn and
// the host at any time try to change the other side's units out of the rules, and the
// receiver's battle stays as it was; what a fire, a melee, an overrun and a turn start do to
// the waiting side stands, and a unit that retreated out of a melee stands once.
#include "../src/Base/BaseGlobals.h"
#include "BattleMessages.h"
#include "Forces.h"
#include "HexGeometry.h"
#include "MessageBuilder.h"
#include "MessageGate.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "SourceTree.h"
#include "TempHome.h"
#include "WaitingSideGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

constexpr std::uint32_t HostId = 1;   // plays side 0
constexpr std::uint32_t JoinerId = 2; // plays side 1

std::uint32_t PlayerOf(int side) { return side == 0 ? HostId : JoinerId; }

HexField FieldOf(HexPos hex) { return {hex.x, hex.y}; }

// The whole battle as the engine writes it. Comparing two such texts shows a change in whatever
// the battle file records, not just in the hexes a case names.
std::string WrittenBattle(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteBattle(out);
    return out.str();
}

// One player's copy of the battle, and what the players look for in it.
struct PlayerCopy {
    // Both copies read the same scenario, so they begin equal and a search gives the same hex in
    // either one.
    PlayerCopy()
    {
        std::istringstream scenario(TempHome::ReadFile(SourcePath("data/Scenarios/main.scn")));
        EXPECT_TRUE(battle.Read(scenario, true, "Scenarios/main.scn")) << battle.ReadError().Text();
    }
    // This is the battle's own list, not a copy: a change through it is the change the hostile
    // player makes to its battle.
    XCList<UnitState>& Units(HexPos hex) { return battle._hexUnits.At(hex.x, hex.y); }
    // The hex must hold at least one record, because First() is dereferenced unchecked.
    UnitState& Top(HexPos hex) { return Units(hex).First()->_item; }
    std::string State(HexPos hex) const { return BattleMessages::HexState(battle, FieldOf(hex)); }
    // The state of the hex wrapped as a whole message, with the letter saying what kind of change
    // it claims to be. State gives the bare text that a move message carries twice.
    std::string Change(char letter, HexPos hex) const
    {
        return BattleMessages::HexChange(letter, battle, FieldOf(hex));
    }
    // The first hex, column by column, that the test accepts; a failure when none does.
    HexPos Find(const std::function<bool(HexPos)>& wanted) const
    {
        // The fixed scan order makes the result repeatable. After a failure the corner hex is
        // returned so that the caller can go on, but the test is already marked as failed.
        for (int x = 0; x < battle.Width(); ++x)
            for (int y = 0; y < battle.Height(); ++y)
                if (wanted(HexPos(x, y)))
                    return HexPos(x, y);
        ADD_FAILURE() << "no such hex";
        return HexPos(0, 0);
    }
    bool Empty(HexPos hex) const { return battle.HexUnits(hex.x, hex.y).Count() == 0; }
    // A hex of the side whose top record is a unit (not a leader) in the column x or beyond.
    HexPos UnitOf(int side, int fromColumn = 0) const
    {
        // The side is tested before First() is dereferenced, which needs a hex that holds
        // something. The column bound lets a case ask for a second hex: starting at target.x + 1
        // can never give the target again.
        return Find([&](HexPos h) {
            return h.x >= fromColumn && battle.SideOfHex(h.x, h.y) == side &&
                   Record::IsUnit(battle.HexUnits(h.x, h.y).First()->_item);
        });
    }
    HexPos LeaderAloneOf(int side) const
    {
        // The count of one makes sure that no unit shares the hex with the leader, so a stack can
        // overrun it.
        return Find([&](HexPos h) {
            const XCList<UnitState>& units = battle.HexUnits(h.x, h.y);
            return battle.SideOfHex(h.x, h.y) == side && units.Count() == 1 && Record::IsLeader(units.First()->_item);
        });
    }
    HexPos EmptyNeighbour(HexPos hex) const
    {
        // Goes round the hexsides from Up and takes the first neighbour that is on the map and
        // holds nothing. The answer depends on the copy as it stands, so the plays ask for it
        // before they move units.
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos next;
            if (Neighbour(d, hex.x, hex.y, next) && battle.IsOnMap(next.x, next.y) && Empty(next))
                return next;
        }
        ADD_FAILURE() << "no empty neighbour";
        return hex;
    }
    // The hexes trade their whole states, as a move of the whole stack leaves them.
    void Swap(HexPos a, HexPos b)
    {
        // Both states are written out before either is read back. Reading a's state into b first
        // would otherwise destroy the text that a has yet to receive.
        std::istringstream first(State(a)), second(State(b));
        EXPECT_TRUE(battle.ReadHexState(first, b, false) && battle.ReadHexState(second, a, false));
    }
    std::string UnitLine(HexPos hex) const
    {
        std::ostringstream out;
        battle.HexUnits(hex.x, hex.y).First()->_item.Write(out, battle.Oob());
        return out.str();
    }
    std::string Fire(HexPos firer, HexPos target) const
    {
        // The message carries both units as they stand at the call. A play that wants them as they
        // were before the losses has to build it before it changes them.
        return MessageBuilder::Fire(UnitLine(firer), FieldOf(firer), UnitLine(target), FieldOf(target));
    }
    std::string Lists() const { return BattleMessages::LeaderCasualties(battle); }
    std::string Ammo() const { return BattleMessages::AmmoAndLosses(battle); }

    Forces battle;
};

class HostilePeer : public testing::Test {
protected:
    void SetUp() override
    {
        // The home directory is a global of the whole program, so the earlier value is kept and
        // TearDown puts it back for the tests that follow.
        _earlierHome = _GameHomeDirectory;
        _GameHomeDirectory = SourcePath("data");
        Fresh();
    }
    void TearDown() override { _GameHomeDirectory = _earlierHome; }
    // Both copies as the battle begins, and a receiver that has seen nothing yet.
    void Fresh()
    {
        own = std::make_unique<PlayerCopy>();
        receiver = std::make_unique<PlayerCopy>();
        // The guard remembers earlier messages, such as whose full battle it follows, so a new one
        // is needed along with the new copies; otherwise one case would affect the next.
        guard = WaitingSideGuard();
    }

    void SideToMove(int side)
    {
        // Both copies get the same side and phase and keep their turn numbers. This has to come
        // before any message, because Receive works out the player to move from the receiver's
        // battle.
        for (PlayerCopy* copy : {own.get(), receiver.get()})
            copy->battle.SetTurnPosition(side, MovementPhase, copy->battle.Turn(), copy->battle.LastTurn());
    }
    // The receiving player takes one message of the other: the sender check of its game,
    // then its guard; true when the message changed the battle as it says.
    bool Receive(std::uint32_t sender, const std::string& text)
    {
        Forces& battle = receiver->battle;
        const std::uint32_t mover = PlayerOf(battle.Side());
        // The session as the receiving player sees it: the local player is whichever of the two
        // did not send. With side 1 to move and the joiner sending, the local id is 1 and the
        // mover is 2. The last field names the sender only while the guard follows a full battle
        // from it, which lets that sender complete the battle with further hexes.
        const MessageAuthority::Session session{
            sender == HostId ? JoinerId : HostId,       HostId, {mover}, {HostId, JoinerId}, mover,
            guard.FollowsFullState(sender) ? sender : 0};
        // The limits come from the receiver's battle as it is now, not from the sender's, so they
        // follow what earlier messages changed.
        const MessageLimits limits = BattleMessages::LimitsOf(battle, 3);
        const MessageGate::Outcome outcome = MessageGate::Receive(text, sender, limits, session);
        // A message that the gate does not pass on never reaches the guard or the battle.
        if (outcome.verdict != MessageGate::Verdict::Apply)
            return false;
        // The guard is told of the message while the battle is still unchanged; Apply then
        // consults the same guard as it makes the change.
        guard.Begin(outcome.message, sender, battle);
        return BattleMessages::Apply(battle, outcome.message, limits, true, nullptr, &guard) !=
               BattleMessages::Applied::Failed;
    }
    // Every message reaches the receiver; how many it applied.
    int ReceiveAll(std::uint32_t sender, const std::vector<std::string>& texts)
    {
        // A refusal does not stop the rest: the later messages are still tried, as a hostile
        // player would keep sending. The tests compare the count with the number sent.
        int applied = 0;
        for (const std::string& text : texts)
            applied += Receive(sender, text) ? 1 : 0;
        return applied;
    }

    std::string _earlierHome;
    std::unique_ptr<PlayerCopy> own;
    std::unique_ptr<PlayerCopy> receiver;
    WaitingSideGuard guard;
};

// What the hostile player does to its copy and sends; the side to move while it does.
struct OutOfTheRules {
    // A case names the sender apart from the side to move, so the host can also be tried while the
    // joiner moves. The play changes only the sender's copy, whereas the preparation is run on
    // both.
    const char* what;
    std::uint32_t sender;
    int sideToMove;
    std::function<std::vector<std::string>(PlayerCopy&)> play;
    // How both copies stand before, when not as the battle begins.
    std::function<void(PlayerCopy&)> before = [](PlayerCopy&) {};
};

// The nation slot of the side's first unit, whose artillery ammunition the side spends.
int SlotOf(const PlayerCopy& c, int side)
{
    // Ammunition is kept by nation slot rather than by side, so the slot is read from a unit of
    // the side.
    return c.battle.HexUnits(c.UnitOf(side).x, c.UnitOf(side).y).First()->_item.item->NationSlot();
}

// A play that changes the units of the side's first unit hex and sends the hex with the letter.
std::function<std::vector<std::string>(PlayerCopy&)> UnitHexChange(int side, char letter,
                                                                   std::function<void(XCList<UnitState>&)> change)
{
    // The parameters are captured by value because the returned function runs long after this call
    // has ended.
    return [=](PlayerCopy& c) {
        // The hex is found before the change. Once its units are taken away, the same search would
        // give another hex, and the message would describe one that nobody touched.
        const HexPos hex = c.UnitOf(side);
        change(c.Units(hex));
        return std::vector<std::string>{c.Change(letter, hex)};
    };
}

TEST_F(HostilePeer, ChangesOfTheOtherSidesUnitsOutOfTheRulesAreRefusedAndChangeNothing)
{
    const auto weaken = [](XCList<UnitState>& units) { units.First()->_item.strength -= 100; };
    const auto takeAway = [](XCList<UnitState>& units) { units.Clear(); };
    // Each row must change something of the side that the sender may not change so, and must send
    // it. A row may also hold messages that are acceptable in themselves, such as the fire that is
    // meant to cover the false hex.
    const OutOfTheRules cheats[] = {
        {"the joiner's unit change takes a unit of the host's side away", JoinerId, 1, UnitHexChange(0, 'o', takeAway)},
        {"the joiner's hex weakens a host unit without a fire", JoinerId, 1, UnitHexChange(0, 'g', weaken)},
        {"the joiner's refresh disorders a host unit", JoinerId, 1,
         UnitHexChange(0, 'h', [](XCList<UnitState>& units) { units.First()->_item.flags |= UnitFlag::Disordered; })},
        {"the joiner's processing of its turn's start takes a host unit away", JoinerId, 1,
         UnitHexChange(0, 'h', takeAway)},
        {"the joiner's move carries a host stack away", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos from = c.UnitOf(0);
             const HexPos to = c.EmptyNeighbour(from);
             // The stack and the empty hex trade places, so the message is well formed and loses
             // no unit; only the owner of the stack makes it wrong.
             c.Swap(from, to);
             return std::vector<std::string>{
                 MessageBuilder::Move(FieldOf(from), c.State(from), FieldOf(to), c.State(to))};
         }},
        {"the joiner's hex adds a host unit", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos hex = c.UnitOf(0);
             const HexPos empty = c.EmptyNeighbour(hex);
             // The host's unit is doubled, not moved: it stays in its own hex and also appears in
             // the empty one beside it.
             c.Units(empty).Append(c.Top(hex));
             return std::vector<std::string>{c.Change('g', empty)};
         }},
        {"a fire strikes a host unit in a hex it was not aimed at", JoinerId, 1,
         [&](PlayerCopy& c) {
             // The search for the other hex starts one column beyond the target, so it is certain
             // to be a different hex from the one fired at.
             const HexPos firer = c.UnitOf(1), target = c.UnitOf(0), other = c.UnitOf(0, target.x + 1);
             weaken(c.Units(other));
             return std::vector<std::string>{c.Fire(firer, target), c.Change('g', target), c.Change('g', other)};
         }},
        {"a fire restores its weakened target", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos firer = c.UnitOf(1), target = c.UnitOf(0);
             // The row's preparation took 100 off this unit in both copies, so the play brings it
             // back to full strength. A fire may lower its target's strength but not raise it.
             c.Top(target).strength += 100;
             return std::vector<std::string>{c.Fire(firer, target), c.Change('g', target)};
         },
         [](PlayerCopy& c) { c.Top(c.UnitOf(0)).strength -= 100; }},
        {"a fire rallies its routed target", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos firer = c.UnitOf(1), target = c.UnitOf(0);
             // Both copies begin with the unit routed. Clearing the flag would improve the target,
             // which the fire sent along with it cannot explain.
             c.Top(target).flags &= ~UnitFlag::Routed;
             return std::vector<std::string>{c.Fire(firer, target), c.Change('g', target)};
         },
         [](PlayerCopy& c) { c.Top(c.UnitOf(0)).flags |= UnitFlag::Routed; }},
        {"a melee's neighbour takes a host unit that was never in the meleed hex", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos meleed = c.UnitOf(0), elsewhere = c.UnitOf(0, meleed.x + 1);
             const HexPos beside = c.EmptyNeighbour(meleed);
             // The unit comes from a hex at least one column beyond the meleed one, so it cannot
             // have retreated out of that melee, although the hex it turns up in is a proper
             // neighbour.
             c.Units(beside).Append(c.Top(elsewhere));
             c.Units(elsewhere).Clear();
             return std::vector<std::string>{MessageBuilder::Melee(FieldOf(meleed)), c.Change('g', beside),
                                             c.Change('g', elsewhere)};
         }},
        {"the joiner makes a host leader still on the map a casualty", JoinerId, 1,
         [](PlayerCopy& c) {
             const HexPos hex = c.LeaderAloneOf(0);
             LeaderCasualty casualty;
             casualty.unit = c.Top(hex);
             casualty.hex = hex;
             // The leader is listed as a casualty but its hex is left as it was, so the list
             // contradicts the map. The capture among the plays by the rules takes the leader's
             // hex over as well.
             c.battle._leaderCasualties.Append(casualty);
             return std::vector<std::string>{c.Lists()};
         }},
        {"the joiner empties the host's artillery ammunition", JoinerId, 1,
         [](PlayerCopy& c) {
             // The preparation gives the slot 50 in both copies, so that emptying it is a real
             // change whatever the scenario holds.
             c.battle._artilleryAmmo[SlotOf(c, 0)] = 0;
             return std::vector<std::string>{c.Ammo()};
         },
         [](PlayerCopy& c) { c.battle._artilleryAmmo[SlotOf(c, 0)] = 50; }},
        {"the joiner's exit changes the worth of an objective", JoinerId, 1,
         [](PlayerCopy& c) {
             // An objective with a worth other than zero is sought, and the message names that
             // worth less 7, a value that differs from the receiver's.
             const HexPos hex = c.Find([&](HexPos h) { return c.battle.Objective(h.x, h.y).value != 0; });
             return std::vector<std::string>{
                 MessageBuilder::ObjectiveValue(FieldOf(hex), c.battle.Objective(hex.x, hex.y).value - 7)};
         }},
        {"the weather changes in the middle of a phase", JoinerId, 1,
         [](PlayerCopy& c) { return std::vector<std::string>{MessageBuilder::Weather(c.battle._weather + 1)}; }},
        {"the host's reinforcement arrives in the joiner's turn", JoinerId, 1,
         [](PlayerCopy& c) {
             // Positions in the schedule count from 1. If the third group is the first one of side
             // 0, the loop stops with 3.
             int position = 0;
             for (const auto* node = c.battle.ScheduledReinforcements().First(); node; node = node->_next) {
                 ++position;
                 if (node->_item.group.Side() == 0)
                     break;
             }
             return std::vector<std::string>{MessageBuilder::Arrival(position, {20, 20})};
         }},
        {"the host takes a joiner unit away while the joiner moves", HostId, 1,
         [](PlayerCopy& c) {
             const HexPos hex = c.UnitOf(1);
             c.Units(hex).Clear();
             // The same removal is sent under two letters, so neither a unit change nor a refresh
             // may carry it through.
             return std::vector<std::string>{c.Change('o', hex), c.Change('h', hex)};
         }},
        {"the host takes a joiner unit away in its own movement", HostId, 0, UnitHexChange(1, 'o', takeAway)},
        {"the host's refresh weakens a joiner unit", HostId, 0, UnitHexChange(1, 'h', weaken)},
        {"the host's move overruns joiner infantry", HostId, 0,
         [](PlayerCopy& c) {
             const HexPos from = c.UnitOf(0), to = c.UnitOf(1);
             // The assignment replaces the joiner's units with the moving stack, which wipes them
             // out without any melee.
             c.Units(to) = c.Units(from);
             c.Units(from).Clear();
             return std::vector<std::string>{
                 MessageBuilder::Move(FieldOf(from), c.State(from), FieldOf(to), c.State(to))};
         }},
        {"the host advances the joiner's phase", HostId, 1,
         [](PlayerCopy&) { return std::vector<std::string>{MessageBuilder::PhaseAdvance()}; }},
    };
    for (const OutOfTheRules& cheat : cheats) {
        SCOPED_TRACE(cheat.what);
        Fresh();
        SideToMove(cheat.sideToMove);
        cheat.before(*own);
        cheat.before(*receiver);
        // Taken after the preparation and before the play, so it is exactly the state the receiver
        // has to keep.
        const std::string before = WrittenBattle(receiver->battle);
        const std::vector<std::string> texts = cheat.play(*own);
        // At least one message must be refused, not necessarily all: a fire may be taken while the
        // false hex after it is not. The comparison below then proves that whatever was taken
        // changed nothing.
        EXPECT_LT(ReceiveAll(cheat.sender, texts), static_cast<int>(texts.size()));
        EXPECT_EQ(WrittenBattle(receiver->battle), before);
    }
}

TEST_F(HostilePeer, AWaitingUnitTakenOutOfTheRulesIsRefusedWithItsHex)
{
    SideToMove(1);
    const HexPos hex = own->UnitOf(0);
    own->Units(hex).Clear();
    // The guard keeps the reason for its latest refusal, which names the hex. Checking the text
    // shows that the guard refused this message, and not the sender check before it.
    EXPECT_FALSE(Receive(JoinerId, own->Change('o', hex)));
    EXPECT_EQ(guard.Refusal(), "units of the side not to move at (" + std::to_string(hex.x) + ", " +
                                   std::to_string(hex.y) + ") changed as no rule can change them now");
}

// What the moving player does to its copy and sends, as the rules do it.
struct ByTheRules {
    // The play also fills a list with the hexes it touched, so that the test can compare them in
    // both copies.
    const char* what;
    std::uint32_t sender;
    int sideToMove;
    std::function<std::vector<std::string>(PlayerCopy&, std::vector<HexPos>&)> play;
};

TEST_F(HostilePeer, WhatTheRulesDoToTheWaitingSideStands)
{
    const ByTheRules plays[] = {
        {"the mover's own stack moves", JoinerId, 1,
         [](PlayerCopy& c, std::vector<HexPos>& hexes) {
             const HexPos from = c.UnitOf(1), to = c.EmptyNeighbour(from);
             c.Swap(from, to);
             hexes = {from, to};
             return std::vector<std::string>{
                 MessageBuilder::Move(FieldOf(from), c.State(from), FieldOf(to), c.State(to))};
         }},
        {"a fire's losses, fatigue and marks at its target", JoinerId, 1,
         [](PlayerCopy& c, std::vector<HexPos>& hexes) {
             const HexPos firer = c.UnitOf(1), target = c.UnitOf(0);
             // Built before the losses, so the message shows firer and target as they stood when
             // the shot was fired.
             const std::string fire = c.Fire(firer, target);
             UnitState& unit = c.Top(target);
             unit.strength -= 50;
             unit.fatigue += 3;
             // The changes go the way a fire can push a unit: two marks are added and Fixed is
             // lost. Clearing Routed, by contrast, is refused in the test above.
             unit.flags = (unit.flags | UnitFlag::Disordered | UnitFlag::MoraleCheck) & ~UnitFlag::Fixed;
             c.Top(firer).flags |= UnitFlag::Fired;
             // The waiting side may spend ammunition as part of a fire. The same total changed
             // with no fire before it is refused in the test above.
             c.battle._artilleryAmmo[SlotOf(c, 0)] -= 1;
             hexes = {firer, target};
             return std::vector<std::string>{fire, c.Change('g', firer), c.Change('g', target), c.Lists(), c.Ammo()};
         }},
        {"a melee drives the defender into a neighbour and the attacker takes the hex", JoinerId, 1,
         [](PlayerCopy& c, std::vector<HexPos>& hexes) {
             const HexPos meleed = c.UnitOf(0), beside = c.EmptyNeighbour(meleed), attacker = c.UnitOf(1);
             // A copy, taken before the attacker's stack overwrites the hex below; read later, it
             // would be the attacker's own unit.
             UnitState retreated = c.Top(meleed);
             retreated.flags |= UnitFlag::Disordered | UnitFlag::Meleed;
             retreated.flags2 |= UnitFlag2::RetreatedFromZone;
             retreated.facing = retreated.facing.Next();
             retreated.strength -= 20;
             c.Units(beside).Append(retreated);
             c.Units(meleed) = c.Units(attacker);
             c.Units(attacker).Clear();
             hexes = {meleed, beside, attacker};
             // The neighbour goes ahead of the meleed hex, so the receiver sees where the defender
             // went before it sees the attacker in its place. The melee itself has to come first,
             // since it names the hex the unit may have left.
             return std::vector<std::string>{MessageBuilder::Melee(FieldOf(meleed)),
                                             c.Change('g', beside),
                                             c.Change('g', attacker),
                                             c.Change('g', meleed),
                                             c.Lists(),
                                             c.Ammo()};
         }},
        {"a move overruns a lone leader, who is captured", HostId, 0,
         [](PlayerCopy& c, std::vector<HexPos>& hexes) {
             const HexPos from = c.UnitOf(0), to = c.LeaderAloneOf(1);
             LeaderCasualty casualty;
             // The leader's record is copied into the casualty before the moving stack replaces it
             // in the hex.
             casualty.unit = c.Top(to);
             casualty.hex = to;
             casualty.fate = 2;
             c.battle._leaderCasualties.Append(casualty);
             c.Units(to) = c.Units(from);
             c.Units(from).Clear();
             hexes = {from, to};
             // The move goes first: when the list arrives, the leader is already gone from the
             // receiver's map.
             return std::vector<std::string>{
                 MessageBuilder::Move(FieldOf(from), c.State(from), FieldOf(to), c.State(to)), c.Lists(), c.Ammo()};
         }},
        {"the host's whole battle and the hexes that complete it", HostId, 1,
         [](PlayerCopy& c, std::vector<HexPos>& hexes) {
             // The full state is written before the strength is changed, so the change can reach
             // the receiver only through the hex that follows. That hex is accepted from the host
             // in the joiner's turn because the guard now follows the host's full battle.
             const std::string state = BattleMessages::FullState(c.battle, 0);
             const HexPos hex = c.UnitOf(1);
             c.Top(hex).strength = 1;
             hexes = {hex};
             return std::vector<std::string>{state, c.Change('h', hex)};
         }},
    };
    for (const ByTheRules& play : plays) {
        SCOPED_TRACE(play.what);
        Fresh();
        SideToMove(play.sideToMove);
        std::vector<HexPos> hexes;
        const std::vector<std::string> texts = play.play(*own, hexes);
        // Here every message has to be applied; if one is not, the guard's reason is printed.
        EXPECT_EQ(ReceiveAll(play.sender, texts), static_cast<int>(texts.size())) << guard.Refusal();
        for (const HexPos& hex : hexes)
            EXPECT_EQ(receiver->State(hex), own->State(hex)) << hex.x << " " << hex.y;
        // The lists are compared for plays that do not send them too: there they must simply have
        // stayed equal.
        EXPECT_EQ(BattleMessages::LeaderCasualties(receiver->battle), own->Lists());
        EXPECT_EQ(BattleMessages::AmmoAndLosses(receiver->battle), own->Ammo());
    }
}

TEST_F(HostilePeer, AUnitThatRetreatedOutOfAMeleeStandsOnce)
{
    SideToMove(1);
    const HexPos meleed = own->UnitOf(0), beside = own->EmptyNeighbour(meleed);
    UnitState retreated = own->Top(meleed);
    retreated.flags |= UnitFlag::Disordered;
    // The unit now stands twice in the sender's copy, since it is added to the neighbour but not
    // taken from the meleed hex.
    own->Units(beside).Append(retreated);
    // The hostile joiner keeps the unit in the meleed hex as well.
    EXPECT_EQ(ReceiveAll(JoinerId, {MessageBuilder::Melee(FieldOf(meleed)), own->Change('g', beside)}), 2);
    // This hex would put the retreated unit back where it came from. It is refused because the
    // receiver has already moved the unit to the neighbour.
    EXPECT_FALSE(Receive(JoinerId, own->Change('g', meleed)));
    const std::string name = retreated.item->Name().Text();
    int standing = 0;
    // The whole map is searched, not just the two hexes, so a copy left anywhere would be counted.
    // The unit is known by its name, as the receiver has its own records.
    for (int x = 0; x < receiver->battle.Width(); ++x)
        for (int y = 0; y < receiver->battle.Height(); ++y)
            for (const auto* node = receiver->battle.HexUnits(x, y).First(); node; node = node->_next)
                standing += name == node->_item.item->Name().Text() ? 1 : 0;
    EXPECT_EQ(standing, 1);
    EXPECT_EQ(receiver->State(beside), own->State(beside));
}

TEST_F(HostilePeer, TheWeatherAndTheSchedulesChangeAsTheFirstSidesTurnBegins)
{
    // The guard has to know which side begins a turn, because the weather may change only as that
    // side's turn starts. The same message in the middle of the joiner's phase is refused in the
    // test of the cheats.
    guard.SetFirstSide(0);
    SideToMove(0);
    // A charged waiting unit is disordered as the turn begins.
    const HexPos charged = own->UnitOf(1);
    // The mark is set in both copies, so the only difference sent is what the turn's start makes
    // of it.
    for (PlayerCopy* copy : {own.get(), receiver.get()})
        copy->Top(charged).flags |= UnitFlag::Charging;
    UnitState& unit = own->Top(charged);
    unit.flags = (unit.flags | UnitFlag::Disordered) & ~UnitFlag::Charging;
    const int weather = receiver->battle._weather;
    EXPECT_EQ(ReceiveAll(HostId, {MessageBuilder::Weather(weather + 1), own->Change('h', charged)}), 2);
    EXPECT_EQ(receiver->battle._weather, weather + 1);
    EXPECT_EQ(receiver->State(charged), own->State(charged));
    // Once the turn's processing has ended, neither changes any more.
    EXPECT_TRUE(Receive(HostId, MessageBuilder::CommandReport(0, "Orders")));
    EXPECT_FALSE(Receive(HostId, MessageBuilder::Weather(weather + 2)));
    // The unit was changed lawfully a moment ago by the same letter from the same sender; only the
    // command report in between makes this change too late.
    own->Top(charged).flags |= UnitFlag::Routed;
    EXPECT_FALSE(Receive(HostId, own->Change('h', charged)));
}

} // namespace
