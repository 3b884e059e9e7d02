// A sound backend for tests: buffers whose play cursor and playing state the test sets
// by hand, which record every lock and every start, and which fail on request; and a
// notification that counts how often it is posted and freed.
#pragma once

#include "SoundBackend.h"
#include "XCSoundNotify.h"

#include <atomic>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

// Stands in for a sound device by keeping all of its state in shared structs. The backend's
// CreateBuffer makes a FakeBufferState, adds it to the list in FakeBackendState and wraps it in a
// FakeSoundBuffer for the player. Because the test holds the same shared pointers, it can steer a
// buffer through its fields while it is in use and still read them after the player has destroyed
// it. CountingNotify shares its counters in the same way.
struct FakeBufferState {
    struct LockCall {
        unsigned offset;
        unsigned length;
        unsigned first;
        unsigned second;
        bool operator==(const LockCall&) const = default;
    };

    WaveFormat format;
    std::vector<std::uint8_t> bytes;
    // The cursor, the playing state and the released flag are atomic, so a test may touch them
    // while another thread uses the buffer. The vectors and the fail flags are not, and need to be
    // set or read while no other thread is at work on them.
    std::atomic<unsigned> playPosition = 0;
    std::atomic<bool> playing = false;
    bool looping = false;
    std::vector<bool> plays; // the looping choice of each Play
    std::vector<LockCall> locks;
    bool failPosition = false;
    bool failLock = false;
    bool failUnlock = false;
    bool failPlay = false;
    bool failStatus = false;
    std::atomic<bool> released = false;
};

class FakeSoundBuffer : public SoundBuffer {
public:
    explicit FakeSoundBuffer(std::shared_ptr<FakeBufferState> state) : _state(std::move(state)) {}
    ~FakeSoundBuffer() override { _state->released = true; }

    unsigned Size() const override { return static_cast<unsigned>(_state->bytes.size()); }
    bool GetPlayPosition(unsigned& position) override
    {
        // The position is filled in even when the call reports failure, so only the return value
        // tells the two apart.
        position = _state->playPosition;
        return !_state->failPosition;
    }
    bool SetPlayPosition(unsigned position) override
    {
        _state->playPosition = position;
        return true;
    }
    bool Lock(unsigned offset, unsigned length, SoundRegion& first, SoundRegion& second) override
    {
        if (_state->failLock || offset >= Size() || length > Size())
            return false;
        // A lock that runs past the end wraps to the start. With a buffer of 100 bytes, offset 80
        // and length 50 give 20 bytes at 80 and 30 bytes at 0. Without a wrap the second region is
        // null with length 0.
        const unsigned firstLength = std::min(length, Size() - offset);
        first = {_state->bytes.data() + offset, firstLength};
        second = {firstLength < length ? _state->bytes.data() : nullptr, length - firstLength};
        _state->locks.push_back({offset, length, first.length, second.length});
        return true;
    }
    bool Unlock(const SoundRegion&, const SoundRegion&) override { return !_state->failUnlock; }
    bool Play(bool looping) override
    {
        // Recorded before the failure check, so a refused start still counts as an attempt, while
        // looping and playing keep their old values.
        _state->plays.push_back(looping);
        if (_state->failPlay)
            return false;
        _state->looping = looping;
        _state->playing = true;
        return true;
    }
    bool Stop() override
    {
        _state->playing = false;
        return true;
    }
    bool GetPlaying(bool& playing) override
    {
        playing = _state->playing;
        return !_state->failStatus;
    }

private:
    std::shared_ptr<FakeBufferState> _state;
};

// What the test sees of the backend after the player took it over.
struct FakeBackendState {
    std::vector<std::shared_ptr<FakeBufferState>> buffers;
    std::vector<std::tuple<int, int, int>> primaryFormats;
    PrimaryFormatResult primaryResult = PrimaryFormatResult::Set;
    bool refuseBuffers = false;
    // Copied into a buffer when it is created; for a buffer that exists already, set its own
    // failPlay instead.
    bool failPlay = false; // new buffers refuse to start
};

class FakeSoundBackend : public SoundBackend {
public:
    explicit FakeSoundBackend(std::shared_ptr<FakeBackendState> state) : _state(std::move(state)) {}

    PrimaryFormatResult SetPrimaryFormat(int channels, int bits, int rate) override
    {
        _state->primaryFormats.emplace_back(channels, bits, rate);
        return _state->primaryResult;
    }
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, unsigned size) override
    {
        // The size has to be a whole number of blocks: with a blockAlign of 4, 10 bytes are
        // refused and 12 accepted. A refusal adds nothing to the list of buffers.
        if (_state->refuseBuffers || !IsPlayableFormat(format) || size == 0 || size % format.blockAlign != 0)
            return nullptr;
        auto buffer = std::make_shared<FakeBufferState>();
        buffer->format = format;
        // The fill is not zero, so bytes nobody has written can be told from zeros the player
        // wrote.
        buffer->bytes.assign(size, 0x55);
        buffer->failPlay = _state->failPlay;
        _state->buffers.push_back(buffer);
        return std::make_unique<FakeSoundBuffer>(buffer);
    }

private:
    std::shared_ptr<FakeBackendState> _state;
};

struct NotifyCounts {
    std::atomic<int> posted = 0;
    std::atomic<int> freed = 0;
};

class CountingNotify : public XCSoundNotify {
public:
    explicit CountingNotify(std::shared_ptr<NotifyCounts> counts, std::function<void()> onPost = {})
        : _counts(std::move(counts)), _onPost(std::move(onPost))
    {
    }
    ~CountingNotify() override { ++_counts->freed; }
    void Post() override
    {
        // Counted before the callback runs, so the callback already sees its own post in the
        // count. The callback is optional, and calling an empty std::function would throw.
        ++_counts->posted;
        if (_onPost)
            _onPost();
    }

private:
    std::shared_ptr<NotifyCounts> _counts;
    std::function<void()> _onPost;
};
