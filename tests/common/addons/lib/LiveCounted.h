// A test item that counts its live instances, to show that containers destroy
// every item they own exactly once.
#pragma once

struct LiveCounted {
    static inline int live = 0;

    explicit LiveCounted(int value) : value(value) { ++live; }
    LiveCounted(const LiveCounted& other) : value(other.value) { ++live; }
    LiveCounted& operator=(const LiveCounted&) = default;
    ~LiveCounted() { --live; }

    int value;
};
