// The event bus and its subscriptions.
#include "GameEvents.h"

#include "Logging.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace GameEvents {

namespace {

// Indexed by event number for the log text, so the order must follow the Event enumeration.
constexpr std::array<const char*, EventCount> EventNames = {"NewScenario", "NewPhase", "NewReplay", "Nudge"};

// Held only while Instance reads or sets the pointer; Subscribe, Post and Remove work on the
// handler lists without it.
std::mutex creationLock;
GameEventsBase* bus = nullptr;

void CheckEvent(int event)
{
    if (event < 0 || event >= EventCount) {
        throw std::out_of_range("invalid array<T, N> subscript");
    }
}

} // namespace

Subscription::Subscription(int event, int id) : _event(event), _id(id) {}

Subscription::Subscription(Subscription&& other) noexcept : _event(other._event), _id(other._id) { other._id = -1; }

Subscription::~Subscription()
{
    // An exception leaving a destructor would end the program, and Remove throws for an event
    // number outside the range.
    try {
        GameEventsBase::Instance().Remove(*this);
    } catch (const std::out_of_range&) {
        // A subscription is only made for a valid event; nothing was subscribed.
    }
}

GameEventsBase& GameEventsBase::Instance()
{
    std::lock_guard hold(creationLock);
    if (bus == nullptr) {
        bus = new GameEventsBase;
    }
    return *bus;
}

std::unique_ptr<Subscription> GameEventsBase::Subscribe(int event, Handler handler)
{
    // Looked up first, so a bad event throws before an id is used up.
    HandlerList& list = ListOf(event);
    const int id = _nextId++;
    list.push_back({id, std::move(handler)});
    return std::make_unique<Subscription>(event, id);
}

void GameEventsBase::Post(int event, Control* engine)
{
    // A copy, because a handler may subscribe or unsubscribe while the post runs and so change the
    // live list under the loop. A handler added during a post first runs at the next one.
    const HandlerList snapshot = ListOf(event);
    for (const HandlerRecord& record : snapshot) {
        if (!IsSubscribed(event, record.id)) {
            continue;
        }
        try {
            record.handler(engine);
        } catch (...) {
            logit(LogEngine, true, SeverityError, 0, "GameEvents", __LINE__, "GameEvents::GameEventsBase::Post",
                  "Error in event handler for %s", EventNames[event]);
        }
    }
}

void GameEventsBase::Remove(const Subscription& subscription)
{
    HandlerList& list = ListOf(subscription.EventNumber());
    const auto match = std::find_if(list.begin(), list.end(),
                                    [&](const HandlerRecord& record) { return record.id == subscription.Id(); });
    if (match != list.end()) {
        // Erasing moves the later records up, which keeps the remaining handlers in subscription
        // order.
        list.erase(match);
    }
}

GameEventsBase::HandlerList& GameEventsBase::ListOf(int event)
{
    CheckEvent(event);
    return _handlers[event];
}

bool GameEventsBase::IsSubscribed(int event, int id) const
{
    // Indexes without a check; Post has already passed the event through ListOf.
    const HandlerList& list = _handlers[event];
    return std::any_of(list.begin(), list.end(), [id](const HandlerRecord& record) { return record.id == id; });
}

} // namespace GameEvents
