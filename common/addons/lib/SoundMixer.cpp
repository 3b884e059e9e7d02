// Mixing the streaming buffers: nearest-sample rate conversion in 16.16 fixed point,
// mono to both channels, stereo averaged to mono, sums saturated at the sample range.
#include "SoundMixer.h"

#include "SoundBackend.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// With a block of at least one byte, a buffer has at most 2^26 frames, so a cursor in 16.16 fixed
// point stays far within 64 bits.
constexpr unsigned MaxBufferBytes = 64U << 20;
constexpr int FixedShift = 16;

// One buffer's samples and cursor; the cursor counts frames in 16.16 fixed point.
struct Voice {
    WaveFormat format;
    std::vector<std::uint8_t> ring;
    std::uint64_t cursor = 0;
    // Source frames to advance per output frame: a 44100 Hz sound on a 22050 Hz output steps by
    // 131072, which is 2.0.
    std::uint64_t step = 0;
    bool playing = false;
    bool looping = false;

    // At least 1, because CreateBuffer refuses a size of zero or a partial block; Mix relies on
    // this when it takes the remainder by it.
    std::uint64_t Frames() const { return ring.size() / format.blockAlign; }

    // The sample of a channel at a frame, as a signed 16-bit value.
    int Sample(std::uint64_t frame, int channel) const
    {
        const std::uint8_t* bytes = ring.data() + frame * format.blockAlign;
        // Unsigned bytes centre on 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (format.bitsPerSample == 8)
            return (static_cast<int>(bytes[channel]) - 128) * 256;
        return static_cast<std::int16_t>(LittleEndian16(bytes + 2 * channel));
    }
};

void PutSample(std::uint8_t* out, MixedSample type, int value)
{
    // The sum of several voices can leave the 16-bit range; the conversions below rely on it being
    // back inside.
    value = std::clamp(value, -32768, 32767);
    switch (type) {
    case MixedSample::UInt8: *out = static_cast<std::uint8_t>(value / 256 + 128); break;
    case MixedSample::Int16:
        PutLittleEndian16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
        break;
    case MixedSample::Int32:
        // The factor moves the 16-bit range to the top of 32 bits: -32768 becomes exactly the
        // lowest 32-bit value, so nothing overflows.
        PutLittleEndian32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(value) * 65536));
        break;
    case MixedSample::Float: {
        const float sample = static_cast<float>(value) / 32768.0F;
        // Copied as bytes, since out need not be aligned for a float.
        std::memcpy(out, &sample, sizeof sample);
        break;
    }
    }
}

std::size_t SampleBytes(MixedSample type)
{
    switch (type) {
    case MixedSample::UInt8: return 1;
    case MixedSample::Int16: return 2;
    case MixedSample::Int32:
    case MixedSample::Float: return 4;
    }
    return 2;
}

} // namespace

// Shared by the mixer and every MixerBuffer, so a buffer can still lock and leave the voice list
// after the mixer is gone.
struct SoundMixer::State {
    std::mutex lock; // guards everything below
    int channels = 2;
    MixedSample sample = MixedSample::Int16;
    int rate = 22050;
    std::vector<std::shared_ptr<Voice>> voices;

    std::uint64_t StepFor(const WaveFormat& format) const
    {
        // Callers hold the lock, as rate may change. The shift needs 64 bits: 200000 Hz becomes
        // 13107200000. The slowest case, 100 Hz on a 400000 Hz output, still steps by 16, so a
        // playing cursor always moves.
        return (static_cast<std::uint64_t>(format.samplesPerSec) << FixedShift) / static_cast<std::uint64_t>(rate);
    }
};

namespace {

// A buffer of the mixer. Writes go to a scratch copy between Lock and Unlock, so the
// mixing never waits for a refill's file reads.
class MixerBuffer : public SoundBuffer {
public:
    MixerBuffer(std::shared_ptr<SoundMixer::State> state, std::shared_ptr<Voice> voice)
        : _state(std::move(state)), _voice(std::move(voice)), _size(static_cast<unsigned>(_voice->ring.size()))
    {
    }

    ~MixerBuffer() override
    {
        // Waits for a running Mix to finish, then takes the voice out so that it is no longer
        // heard.
        std::lock_guard<std::mutex> lock(_state->lock);
        std::erase(_state->voices, _voice);
    }

    unsigned Size() const override { return _size; }

    bool GetPlayPosition(unsigned& position) override
    {
        std::lock_guard<std::mutex> lock(_state->lock);
        // The fraction is dropped, so the answer is the start of a frame: frame 10.5 with a block
        // of 4 gives byte 40.
        position = static_cast<unsigned>((_voice->cursor >> FixedShift) * _voice->format.blockAlign);
        return true;
    }

    bool SetPlayPosition(unsigned position) override
    {
        if (position >= _size)
            return false;
        std::lock_guard<std::mutex> lock(_state->lock);
        // Rounds down to a whole frame, so byte 7 with a block of 4 starts at frame 1.
        _voice->cursor = static_cast<std::uint64_t>(position / _voice->format.blockAlign) << FixedShift;
        return true;
    }

    bool Lock(unsigned offset, unsigned length, SoundRegion& first, SoundRegion& second) override
    {
        // A scratch copy still in use means an earlier Lock awaits its Unlock; only one may be
        // open at a time.
        if (offset >= _size || length > _size || !_scratch.empty())
            return false;
        _offset = offset;
        // The copy starts as zeros, not as the ring's present bytes, and Unlock writes all of it
        // back, so the caller must fill every byte.
        _scratch.assign(length, 0);
        // In a ring of 1000 bytes, 300 bytes from offset 900 split into 100 up to the end and 200
        // from the start.
        const unsigned firstLength = std::min(length, _size - offset);
        first = {_scratch.data(), firstLength};
        second = {firstLength < length ? _scratch.data() + firstLength : nullptr, length - firstLength};
        return true;
    }

    bool Unlock(const SoundRegion& first, const SoundRegion& second) override
    {
        // Takes only the regions of the open Lock, whose lengths must add up to the whole scratch
        // copy.
        if (_scratch.empty() || first.bytes != _scratch.data() || first.length + second.length != _scratch.size())
            return false;
        {
            // The mixer is held up only for these copies.
            std::lock_guard<std::mutex> lock(_state->lock);
            std::memcpy(_voice->ring.data() + _offset, first.bytes, first.length);
            if (second.length > 0)
                std::memcpy(_voice->ring.data(), second.bytes, second.length);
        }
        // Marks the buffer as unlocked, so the next Lock is accepted.
        _scratch.clear();
        return true;
    }

    bool Play(bool looping) override
    {
        std::lock_guard<std::mutex> lock(_state->lock);
        // The cursor is left alone, so Play after Stop resumes where the sound was.
        _voice->looping = looping;
        _voice->playing = true;
        return true;
    }

    bool Stop() override
    {
        std::lock_guard<std::mutex> lock(_state->lock);
        _voice->playing = false;
        return true;
    }

    bool GetPlaying(bool& playing) override
    {
        std::lock_guard<std::mutex> lock(_state->lock);
        playing = _voice->playing;
        return true;
    }

private:
    std::shared_ptr<SoundMixer::State> _state;
    std::shared_ptr<Voice> _voice;
    const unsigned _size;
    std::vector<std::uint8_t> _scratch;
    unsigned _offset = 0;
};

} // namespace

SoundMixer::SoundMixer() : _state(std::make_shared<State>()) {}

SoundMixer::~SoundMixer() = default;

bool SoundMixer::SetOutputFormat(int channels, MixedSample sample, int rate)
{
    if ((channels != 1 && channels != 2) || rate < 1000 || rate > 400000)
        return false;
    std::lock_guard<std::mutex> lock(_state->lock);
    _state->channels = channels;
    _state->sample = sample;
    _state->rate = rate;
    // Steps depend on the output rate; cursors count source frames, so they stay valid and each
    // sound carries on from its place.
    for (const std::shared_ptr<Voice>& voice : _state->voices)
        voice->step = _state->StepFor(voice->format);
    return true;
}

std::size_t SoundMixer::OutputFrameBytes() const
{
    std::lock_guard<std::mutex> lock(_state->lock);
    return SampleBytes(_state->sample) * static_cast<std::size_t>(_state->channels);
}

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const WaveFormat& format, unsigned size)
{
    // The format is checked first, which keeps a zero block out of the remainder.
    if (!IsPlayableFormat(format) || size == 0 || size > MaxBufferBytes || size % format.blockAlign != 0)
        return nullptr;
    auto voice = std::make_shared<Voice>();
    voice->format = format;
    voice->ring.assign(size, format.bitsPerSample == 8 ? 0x80 : 0x00);
    // Held from computing the step to adding the voice, so that no change of the output rate falls
    // between them.
    std::lock_guard<std::mutex> lock(_state->lock);
    voice->step = _state->StepFor(format);
    _state->voices.push_back(voice);
    return std::make_unique<MixerBuffer>(_state, voice);
}

void SoundMixer::Mix(std::uint8_t* output, std::size_t length)
{
    std::lock_guard<std::mutex> lock(_state->lock);
    const std::size_t sampleBytes = SampleBytes(_state->sample);
    const int channels = _state->channels;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(channels);
    const std::size_t frames = length / frameBytes;
    // Sums are kept as int and saturated only when written: 30000 + 30000 - 20000 gives 40000 and
    // then 32767, whatever the order of the voices.
    std::vector<int> mix(frames * static_cast<std::size_t>(channels), 0);
    for (const std::shared_ptr<Voice>& voice : _state->voices) {
        // Playing is tested for every frame, as a sound played once can end midway through the
        // output.
        for (std::size_t frame = 0; frame < frames && voice->playing; ++frame) {
            const std::uint64_t at = voice->cursor >> FixedShift;
            // Also the index of the right channel: 0 for mono, so that both sides read the same
            // sample.
            const int stereo = voice->format.channels == 2;
            const int left = voice->Sample(at, 0);
            const int right = voice->Sample(at, stereo);
            if (channels == 2) {
                mix[2 * frame] += left;
                mix[2 * frame + 1] += right;
            } else {
                mix[frame] += (left + right) / 2;
            }
            voice->cursor += voice->step;
            if ((voice->cursor >> FixedShift) >= voice->Frames()) {
                // A buffer shorter than one step wraps more than once within it.
                voice->cursor %= voice->Frames() << FixedShift;
                if (!voice->looping) {
                    voice->playing = false;
                    // Rewound, so that the next Play starts the sound from its beginning.
                    voice->cursor = 0;
                }
            }
        }
    }
    for (std::size_t i = 0; i < mix.size(); ++i)
        PutSample(output + i * sampleBytes, _state->sample, mix[i]);
    // With frames of 4 bytes, a length of 10 leaves 2 bytes here.
    for (std::size_t rest = frames * frameBytes; rest < length; ++rest)
        output[rest] = _state->sample == MixedSample::UInt8 ? 0x80 : 0x00;
}
