// XCSoundNotify: what the sound player posts when a sound has ended. The owner of the
// sound makes one, hands it to XCSoundDS::Play and never sees it again: the player
// posts it at most once and frees it.
#pragma once

class XCSoundNotify {
public:
    virtual ~XCSoundNotify() = default;
    // Posts the notification; never waits for its receiver (it runs on the refill thread).
    virtual void Post() = 0;
};
