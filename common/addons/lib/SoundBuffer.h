// SoundBuffer: one streaming sound buffer of the audio output, a ring of bytes in the
// sound's own format that plays from a play cursor, once or looping, while the sound
// player writes the part already played.
#pragma once

#include <cstdint>

// A piece of a locked buffer the caller may write.
struct SoundRegion {
    std::uint8_t* bytes = nullptr;
    unsigned length = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    // The buffer's length in bytes.
    virtual unsigned Size() const = 0;
    // The byte the play cursor is at.
    virtual bool GetPlayPosition(unsigned& position) = 0;
    virtual bool SetPlayPosition(unsigned position) = 0;
    // Gives length bytes from offset for writing, in one region or, when they wrap past
    // the end, in two (the second from the buffer's start); Unlock hands them back.
    virtual bool Lock(unsigned offset, unsigned length, SoundRegion& first, SoundRegion& second) = 0;
    virtual bool Unlock(const SoundRegion& first, const SoundRegion& second) = 0;
    // Starts playing from the play cursor, or keeps playing with the new looping choice:
    // a buffer that plays once stops when the cursor reaches its end.
    virtual bool Play(bool looping) = 0;
    virtual bool Stop() = 0;
    // Whether the buffer is playing.
    virtual bool GetPlaying(bool& playing) = 0;
};
