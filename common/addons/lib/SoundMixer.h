// SoundMixer: the streaming buffers of an audio output and the mixing of them into
// one output stream. Each buffer is a ring of samples in its sound's own format with a
// play cursor; Mix adds every playing buffer's samples, converted to the output's rate,
// channels and sample type, and advances their cursors. Buffers are written through
// Lock and Unlock from one thread while another mixes.
#pragma once

#include "SoundBuffer.h"
#include "XCWaveFile.h"

#include <cstddef>
#include <memory>

// The sample types of a mixed output.
enum class MixedSample {
    UInt8, // unsigned 8 bits, silence 128
    Int16, // signed 16 bits
    Int32, // signed 32 bits
    Float, // 32-bit float, -1 to 1
};

class SoundMixer {
public:
    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Sets the output: 1 or 2 channels of a sample type at a rate of 1000 to 400000 Hz;
    // false (and the output as it was) for anything else. Stereo 16 bits at 22050 Hz
    // until set.
    bool SetOutputFormat(int channels, MixedSample sample, int rate);
    // The bytes of one output frame (all channels).
    std::size_t OutputFrameBytes() const;

    // A buffer of size bytes for samples of format; null when the format is not
    // playable or size is not a positive multiple of its block below 64 MiB. The
    // buffer may outlive the mixer.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, unsigned size);

    // Fills length bytes (whole output frames; a rest is left silent) with the mix of
    // the playing buffers; without any, silence.
    void Mix(std::uint8_t* output, std::size_t length);

    // The output format and the buffers, shared with the buffers it made.
    struct State;

private:
    std::shared_ptr<State> _state;
};
