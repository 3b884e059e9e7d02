// The process-wide event bus: windows subscribe handlers to four events that the
// main window posts with the engine object; handlers run in subscription order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Control;

namespace GameEvents {

// The events of the bus.
enum Event : int {
    NewScenario = 0, // a scenario or saved battle has been opened
    NewPhase = 1,    // the engine has advanced to a new phase
    NewReplay = 2,   // a recorded battle starts to replay
    Nudge = 3,       // posted by nothing in the program
};

inline constexpr int EventCount = 4;

using Handler = std::function<void(Control*)>;

// A subscriber's hold on its handler; destroying it unsubscribes.
class Subscription {
public:
    Subscription(int event, int id);
    // Hands the handler over; the source then holds id -1, which matches no handler.
    Subscription(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription& operator=(Subscription&&) = delete;
    ~Subscription();

    int EventNumber() const { return _event; }
    int Id() const { return _id; }

private:
    int _event;
    int _id;
};

class GameEventsBase {
public:
    // The bus, made on first use. It is never destroyed, so subscriptions that end
    // during program exit still find it.
    static GameEventsBase& Instance();

    // Appends handler to the event's list. An event outside 0..3 throws std::out_of_range
    // and subscribes nothing.
    std::unique_ptr<Subscription> Subscribe(int event, Handler handler);

    // Calls the event's handlers in subscription order with engine. A handler that throws
    // (or is empty) is logged and the next one runs. The handlers are those subscribed
    // when the post began; one unsubscribed by an earlier handler of the same post is
    // skipped. An event outside 0..3 throws std::out_of_range before any handler runs.
    void Post(int event, Control* engine);

    // Removes the first handler of the subscription's event with its id, if any.
    void Remove(const Subscription& subscription);

    GameEventsBase(const GameEventsBase&) = delete;
    GameEventsBase& operator=(const GameEventsBase&) = delete;

private:
    struct HandlerRecord {
        int id;
        Handler handler;
    };
    using HandlerList = std::vector<HandlerRecord>;

    GameEventsBase() = default;
    ~GameEventsBase() = default;

    HandlerList& ListOf(int event);
    bool IsSubscribed(int event, int id) const;

    std::array<HandlerList, EventCount> _handlers;
    int _nextId = 0;
};

} // namespace GameEvents
