// Runs the event loop of the calling thread until a condition holds or a time is up: how the
// transport's synchronous operations (and the tests and benchmarks) wait for the network.
#pragma once

#include <functional>

// True when done answered true before the milliseconds were up. done is asked again after
// each batch of events, never after it answered true.
bool RunEventsUntil(const std::function<bool()>& done, int milliseconds);
