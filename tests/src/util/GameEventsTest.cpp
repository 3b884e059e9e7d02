// The event bus: delivery order, ids, unsubscribing, error lines and bad event numbers.
// The bus is the process's one: a test looks only at its own subscriptions and log lines.
#include "GameEvents.h"

#include "LogTail.h"
#include "Logging.h"
#include "MessageBox.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace GameEvents;

namespace {

// Each test subscribes small handlers to the process-wide bus, posts events and compares the names
// the handlers appended to _calls with the expected order. The log tail starts when the fixture is
// built and SetUp installs a new scripted sink, so the log text and boxes checked are those of the
// running test. Subscriptions sit in local owners, and letting one go takes its handler off the
// shared bus, which keeps it from running in a later test.
class GameEventsTest : public testing::Test {
protected:
    void SetUp() override { InstallMessageSink(_boxes); }
    std::string EngineLog() const { return _engineLog.Text(); }

    LogTail _engineLog;
    GameEventsBase& _bus = GameEventsBase::Instance();
    std::shared_ptr<ScriptedMessageSink> _boxes = std::make_shared<ScriptedMessageSink>();
    std::vector<std::string> _calls;
    // Stands for the engine object; the bus only passes the pointer on.
    int _engineStandIn = 0;
    Control* const _engine = reinterpret_cast<Control*>(&_engineStandIn);
};

} // namespace

TEST_F(GameEventsTest, PostingWithoutSubscribersDoesNothing)
{
    _bus.Post(NewScenario, _engine);
    _bus.Post(Nudge, nullptr);
    EXPECT_TRUE(EngineLog().empty());
    EXPECT_TRUE(_boxes->Shown().empty());
}

TEST_F(GameEventsTest, HandlersRunInSubscriptionOrderWithTheEngine)
{
    std::vector<Control*> engines;
    const auto first = _bus.Subscribe(NewPhase, [&](Control* engine) {
        _calls.push_back("first");
        engines.push_back(engine);
    });
    const auto second = _bus.Subscribe(NewPhase, [&](Control* engine) {
        _calls.push_back("second");
        engines.push_back(engine);
    });
    // Subscribed to a different event, so its absence from _calls shows that Post reaches the
    // posted event's handlers alone.
    const auto other = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("other"); });

    _bus.Post(NewPhase, _engine);

    EXPECT_EQ(_calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(engines, (std::vector<Control*>{_engine, _engine}));
}

TEST_F(GameEventsTest, ThrowingHandlerIsLoggedWithTheEventsNameAndTheNextOneRuns)
{
    const std::pair<int, const char*> events[] = {
        {NewScenario, "NewScenario"}, {NewPhase, "NewPhase"}, {NewReplay, "NewReplay"}, {Nudge, "Nudge"}};
    for (const auto& [event, name] : events) {
        // The three subscriptions last for one pass of the loop. Two failing handlers come before
        // the good one, so its name reaches _calls only if Post carries on after both.
        const auto throwing = _bus.Subscribe(event, [](Control*) { throw std::runtime_error("dialog gone"); });
        const auto empty = _bus.Subscribe(event, Handler());
        // The init-capture copies name because C++17 does not let a lambda capture a structured
        // binding directly.
        const auto next = _bus.Subscribe(event, [&, name = name](Control*) { _calls.push_back(name); });

        EXPECT_NO_THROW(_bus.Post(event, _engine));

        const std::string message =
            std::string(", GameEvents::GameEventsBase::Post()) Error in event handler for ") + name + "\n";
        const std::string log = EngineLog();
        EXPECT_NE(log.find("[ERROR ID 0] (GameEvents, line "), std::string::npos) << log;
        // The log grows over the passes, but the message ends with this event's name and a
        // newline, so lines of earlier events do not match.
        const auto firstLine = log.find(message);
        ASSERT_NE(firstLine, std::string::npos) << log;
        EXPECT_NE(log.find(message, firstLine + 1), std::string::npos) << "the empty handler is logged too: " << log;
    }
    EXPECT_EQ(_calls, (std::vector<std::string>{"NewScenario", "NewPhase", "NewReplay", "Nudge"}));
    // Four events with two failing handlers each give 8 boxes; ASSERT stops here on a mismatch,
    // before Shown()[0] is read.
    ASSERT_EQ(_boxes->Shown().size(), 8u);
    EXPECT_EQ(_boxes->Shown()[0].caption, "ERROR");
    EXPECT_NE(_boxes->Shown()[0].text.find("Error in event handler for NewScenario"), std::string::npos);
}

TEST_F(GameEventsTest, IdsAreNotReusedAndRemovingOneKeepsTheOthers)
{
    auto first = _bus.Subscribe(NewReplay, [&](Control*) { _calls.push_back("first"); });
    const int firstId = first->Id();
    EXPECT_GE(firstId, 0);
    EXPECT_EQ(first->EventNumber(), NewReplay);
    // Ended before the next Subscribe, so a bus that handed out freed ids would give firstId again
    // instead of firstId + 1.
    first.reset();
    const auto second = _bus.Subscribe(NewReplay, [&](Control*) { _calls.push_back("second"); });
    EXPECT_EQ(second->Id(), firstId + 1);
    auto third = _bus.Subscribe(NewReplay, [&](Control*) { _calls.push_back("third"); });

    _bus.Post(NewReplay, _engine);
    third.reset();
    _bus.Post(NewReplay, _engine);

    // The first post runs second and third, the next one second alone, as third ended in between.
    EXPECT_EQ(_calls, (std::vector<std::string>{"second", "third", "second"}));
}

TEST_F(GameEventsTest, EndingAnAlreadyRemovedOrMovedSubscriptionChangesNothing)
{
    auto removed = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("removed"); });
    const auto kept = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("kept"); });
    auto moved = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("moved"); });

    _bus.Remove(*removed);
    // The owner still ends its subscription here, after Remove has already taken the handler off;
    // this second removal must leave kept and moved in place.
    removed.reset();
    auto holder = std::make_unique<Subscription>(std::move(*moved));
    EXPECT_EQ(moved->Id(), -1);
    // Destroying the moved-from object, whose id is now -1, must not end the subscription that
    // holder took over: "moved" still runs in the next post.
    moved.reset();
    _bus.Post(NewScenario, _engine);
    holder.reset();
    _bus.Post(NewScenario, _engine);

    EXPECT_EQ(_calls, (std::vector<std::string>{"kept", "moved", "kept"}));
}

TEST_F(GameEventsTest, HandlersMayUnsubscribeAndSubscribeDuringAPost)
{
    std::unique_ptr<Subscription> self;
    std::unique_ptr<Subscription> later;
    std::unique_ptr<Subscription> added;
    // This handler changes the list while Post walks it: it ends a subscription whose turn is
    // still to come, adds a new one and ends its own last.
    self = _bus.Subscribe(NewScenario, [&](Control*) {
        _calls.push_back("self");
        later.reset();
        added = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("added"); });
        self.reset();
    });
    later = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("later"); });
    const auto last = _bus.Subscribe(NewScenario, [&](Control*) { _calls.push_back("last"); });

    _bus.Post(NewScenario, _engine);
    _bus.Post(NewScenario, _engine);

    // In the first post later is skipped and added has to wait, giving self, last; in the second
    // self is gone, giving last, added.
    EXPECT_EQ(_calls, (std::vector<std::string>{"self", "last", "last", "added"}));
}

TEST_F(GameEventsTest, EventNumbersOutsideTheFourAreOutOfRange)
{
    const auto kept = _bus.Subscribe(Nudge, [&](Control*) { _calls.push_back("kept"); });
    EXPECT_THROW(_bus.Subscribe(4, [&](Control*) { _calls.push_back("four"); }), std::out_of_range);
    EXPECT_THROW(_bus.Subscribe(-1, Handler()), std::out_of_range);
    EXPECT_THROW(_bus.Post(4, _engine), std::out_of_range);
    // Pairs a live id with a bad event number, so the number alone must cause the throw and kept
    // must stay subscribed.
    EXPECT_THROW(_bus.Remove(Subscription(4, kept->Id())), std::out_of_range);

    // Posting every valid event shows that the rejected calls left nothing behind: only Nudge has
    // a handler, so "kept" appears once.
    for (int event = 0; event < EventCount; ++event) {
        _bus.Post(event, _engine);
    }
    EXPECT_EQ(_calls, (std::vector<std::string>{"kept"}));
}
