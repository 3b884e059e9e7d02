// The wave formats every sound backend plays.
#include "SoundBackend.h"

bool IsPlayableFormat(const WaveFormat& format)
{
    const bool pcm = format.formatTag == WaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
                     (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    if (!pcm || format.samplesPerSec < 100 || format.samplesPerSec > 200000)
        return false;
    // Stereo of 16 bits gives a block of 4, so 22050 Hz needs 88200 bytes per second; a format
    // that passes never has a zero block.
    const unsigned block = format.channels * format.bitsPerSample / 8u;
    return format.blockAlign == block && format.avgBytesPerSec == format.samplesPerSec * block;
}
