// SoundBackend: the audio output the sound player streams through: it sets the format
// of the mixed output and makes the streaming buffers of the sounds.
#pragma once

#include "SoundBuffer.h"
#include "XCWaveFile.h"

#include <memory>

// What setting the output format came to.
enum class PrimaryFormatResult {
    Set,            // the output plays in that format
    NoOutputBuffer, // the output cannot be made
    FormatRefused,  // the output does not take that format
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Sets the mixed output to PCM with the given channels, bits per sample and rate.
    virtual PrimaryFormatResult SetPrimaryFormat(int channels, int bits, int rate) = 0;
    // A buffer of size bytes for samples of format; null when the format cannot be
    // played (only consistent PCM of 8 or 16 bits, mono or stereo can) or the size is
    // not a positive multiple of the format's block.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, unsigned size) = 0;
};

// Whether a backend can play a wave format: PCM, 1 or 2 channels of 8 or 16 bits, a
// block of all channels' samples, bytes per second matching, a rate of 100 to 200000.
bool IsPlayableFormat(const WaveFormat& format);
