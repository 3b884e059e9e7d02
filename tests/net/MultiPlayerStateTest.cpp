// The multi-player answers: modes, local control, commanders, who commands which units, and
// the gate every received message passes.
#include "MessageGate.h"
#include "MultiPlayerState.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Each row holds one mode and the five answers expected of it, so a mode is checked only if it has
// a row. The groups overlap: Record is local and still a state source, HotSeat is neither network
// nor local, and Reserved answers false to all five.
TEST(MultiPlayerMode, EachModeAnswersItsTests)
{
    using M = MultiPlayerMode;
    struct Row {
        M mode;
        bool network, local, pbemOrHotSeat, stateSource, keepsLog;
    };
    const Row rows[] = {{M::Single, false, true, false, false, false},
                        {M::DirectPlayHost, true, false, false, true, false},
                        {M::DirectPlayCaller, true, false, false, false, false},
                        {M::PlayByEmail, false, false, true, true, true},
                        {M::Record, false, true, false, true, true},
                        {M::HotSeat, false, false, true, true, true},
                        {M::Reserved, false, false, false, false, false}};
    for (const Row& row : rows) {
        // The mode's number is printed because one loop checks every row, and a failed EXPECT lets
        // the later rows run.
        EXPECT_EQ(IsNetworkMode(row.mode), row.network) << int(row.mode);
        EXPECT_EQ(IsLocalMode(row.mode), row.local) << int(row.mode);
        EXPECT_EQ(IsPbemOrHotSeat(row.mode), row.pbemOrHotSeat) << int(row.mode);
        EXPECT_EQ(IsStateSource(row.mode), row.stateSource) << int(row.mode);
        EXPECT_EQ(KeepsLog(row.mode), row.keepsLog) << int(row.mode);
    }
}

TEST(MultiPlayerState, LocalControlFollowsModeSideReplayAndCompletedTurn)
{
    MultiPlayerState state;
    // With side 1 as the local side, side 0 is the opponent's in both loops below.
    state.localSide = 1;
    for (MultiPlayerMode mode : {MultiPlayerMode::Single, MultiPlayerMode::Record, MultiPlayerMode::Reserved}) {
        state.mode = mode;
        EXPECT_TRUE(state.IsLocalControl(0));
    }
    // PlayByEmail must stay last in this list: the check after the loop uses the mode that the
    // loop leaves behind.
    for (MultiPlayerMode mode : {MultiPlayerMode::DirectPlayHost, MultiPlayerMode::DirectPlayCaller,
                                 MultiPlayerMode::HotSeat, MultiPlayerMode::PlayByEmail}) {
        state.mode = mode;
        EXPECT_FALSE(state.IsLocalControl(0));
        EXPECT_TRUE(state.IsLocalControl(1));
    }
    state.turnCompleted = true;
    EXPECT_FALSE(state.IsLocalControl(1)); // PlayByEmail
    state.mode = MultiPlayerMode::Single;
    state.replaying = true;
    EXPECT_FALSE(state.IsLocalControl(0));
}

// The state walks up the organisation through the function passed to its constructor, which
// answers an item's parent, or -1 at the top. That function reads the fixture's map at the time of
// each call.
class Organisation : public testing::Test {
protected:
    // Army 1 holds corps 2 and 3; corps 2 holds division 4, which holds brigade 5.
    Organisation()
        : state([this](int item) {
              const auto found = parents.find(item);
              return found == parents.end() ? -1 : found->second;
          })
    {
        state.mode = MultiPlayerMode::DirectPlayCaller;
        state.hasTransport = true;
        state.localPlayerId = 3;
        state.localSide = 0;
        // Ann holds the whole army and Bob, the local player, a division within it, so their
        // commands overlap. Kai holds nothing but still counts as a player of the side.
        state.players[0] = {{2, "Ann", {1}, 0}, {3, "Bob", {4}, 0}, {5, "Kai", {}, 0}};
        state.players[1] = {{7, "Zoe", {}, 0}};
    }
    std::map<int, int> parents = {{2, 1}, {3, 1}, {4, 2}, {5, 4}};
    MultiPlayerState state;
};

TEST_F(Organisation, TheDeepestAssignedOrganisationDecidesWhoCommands)
{
    // Brigade 5 has no player of its own; its parent, division 4, is Bob's, so the search ends
    // there before it reaches Ann's army 1. Corps 3 passes Bob by and goes up to Ann.
    EXPECT_EQ(state.PlayerOfItem(5, 0), 3u);
    EXPECT_EQ(state.PlayerOfItem(4, 0), 3u);
    EXPECT_EQ(state.PlayerOfItem(3, 0), 2u);
    EXPECT_FALSE(state.PlayerOfItem(9, 0));
    EXPECT_FALSE(state.PlayerOfItem(5, 1));
    // A side number outside the two sides gives no player.
    EXPECT_FALSE(state.PlayerOfItem(5, 7));
    EXPECT_TRUE(state.MayCommandUnits({5, 4}, 0));
    // Every unit of a selection must be the local player's, and corps 3 is Ann's. For a hex, one
    // own unit among the others is enough, so an empty hex is refused.
    EXPECT_FALSE(state.MayCommandUnits({5, 3}, 0));
    EXPECT_TRUE(state.MayCommandHex({3, 5}, 0));
    EXPECT_FALSE(state.MayCommandHex({3}, 0));
    EXPECT_FALSE(state.MayCommandHex({}, 0));
    // Without a transport the assignments no longer restrict anyone: Ann's corps and even the
    // empty hex are allowed.
    state.hasTransport = false;
    EXPECT_TRUE(state.MayCommandUnits({3}, 0));
    EXPECT_TRUE(state.MayCommandHex({}, 0));
}

TEST_F(Organisation, CommandersSideSwapsAndSideOnlyRecipients)
{
    EXPECT_FALSE(state.IsSideCommander(0));
    EXPECT_FALSE(state.IsCommanderInControl(0));
    state.localPlayerId = 2;
    EXPECT_TRUE(state.IsSideCommander(0));
    EXPECT_TRUE(state.IsCommanderInControl(0));
    EXPECT_FALSE(state.IsSideCommander(2));
    EXPECT_EQ(state.SideRecipients(), (std::vector<std::uint32_t>{3, 5}));
    EXPECT_EQ(state.GameCommanders(1), (std::vector<std::uint32_t>{7}));
    // Choosing the side already held changes nothing and answers false. Choosing the other one
    // swaps the two player lists, so Zoe moves to side 0, while the local player's recipients
    // remain 3 and 5.
    EXPECT_FALSE(state.SetLocalSide(0));
    EXPECT_TRUE(state.SetLocalSide(1));
    EXPECT_EQ(state.players[0].front().name, "Zoe");
    EXPECT_EQ(state.SideRecipients(), (std::vector<std::uint32_t>{3, 5}));
}

TEST(MessageGate, RefusalsAreLoggedExplainedAndAnsweredByAResync)
{
    MessageLimits limits;
    limits.mapColumns = 10;
    limits.mapRows = 10;
    MessageAuthority::Session caller{2, 1, {3}, {1, 3}};
    struct Case {
        std::string text;
        std::uint32_t sender;
        MessageGate::Verdict verdict;
        std::uint32_t resyncFrom;
    };
    // The texts with a zero byte inside are built with an explicit length, 11 and 8, because a
    // plain literal would end at that byte. A resyncFrom of 0 means that no state is asked for.
    const Case cases[] = {
        {std::string("g1 1 state\0", 11), 3, MessageGate::Verdict::Apply, 0},
        {"g12 1 state", 3, MessageGate::Verdict::Refuse, 1}, // off the map: the battles differ
        {"g12 1 state", 4, MessageGate::Verdict::Refuse, 0}, // not the side to move: refused only
        {"A5", 3, MessageGate::Verdict::Refuse, 0},          // only the host sets the timer
        {"d9 3 Bob", 1, MessageGate::Verdict::Refuse, 1},
        {std::string("c0 0 a\0b", 8), 4, MessageGate::Verdict::Refuse, 0},
        {"?what", 3, MessageGate::Verdict::Ignore, 0},
    };
    for (const Case& c : cases) {
        const MessageGate::Outcome outcome = MessageGate::Receive(c.text, c.sender, limits, caller);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.text;
        EXPECT_EQ(outcome.resyncFrom, c.resyncFrom) << c.text;
        // A status text is present exactly when the message is refused; applied and ignored ones
        // leave it empty.
        EXPECT_EQ(outcome.statusText.empty(), c.verdict != MessageGate::Verdict::Refuse) << c.text;
    }
    // On the host a caller's unreadable change is answered with the full state to that caller.
    const MessageAuthority::Session host{1, 1, {3}, {1, 3}};
    EXPECT_EQ(MessageGate::Receive("x1 99 a", 3, limits, host).resyncTo, 3u);
}

} // namespace
