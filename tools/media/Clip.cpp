// The sound shapes of Clip and its conversion to a 16-bit wave file.
#include "Clip.h"

#include "XCWaveFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media {

namespace {

// Builds sounds by addition: each shape method computes its samples one at a time and sums them
// through Add into one buffer of doubles, so shapes may overlap in any order of start. Sums can
// leave [-1, 1], so callers mix everything first, then call Normalise, then Save, which gets its
// bytes from PcmBytes. Noise shapes draw from the caller's Dice once per sample, so adding,
// removing or reordering such calls changes all later draws from that Dice.
constexpr double Tau = 2 * std::numbers::pi;

// The factor of a one-pole low-pass of the given corner frequency.
double SmoothingOf(double cutoff) { return 1 - std::exp(-Tau * cutoff / SampleRate); }

} // namespace

// The state advances by the shifts alone; the multiplication only scrambles the output. Dropping
// 11 bits leaves 53, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// never 1.
double Dice::Uniform()
{
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return static_cast<double>((_state * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

Clip::Clip(double seconds) : _samples(static_cast<std::size_t>(seconds * SampleRate), 0.0) {}

// Negative times become 0 before the cast, since converting a negative double to an unsigned type
// is undefined.
std::size_t Clip::IndexOf(double seconds) const
{
    return static_cast<std::size_t>(std::max(0.0, seconds) * SampleRate);
}

// Samples past the end are dropped, so a shape may run over the end of the clip.
void Clip::Add(std::size_t index, double value)
{
    if (index < _samples.size())
        _samples[index] += value;
}

void Clip::AddBurst(Dice& dice, double start, double decay, double cutoff, double gain)
{
    const double smoothing = SmoothingOf(cutoff);
    const std::size_t first = IndexOf(start);
    // After seven decays the level is e^-7, under 0.1 percent, so the burst stops there or at the
    // clip's end. The inner min keeps the unsigned subtraction from wrapping when start lies past
    // the end; the length is then 0.
    const std::size_t length =
        std::min(_samples.size() - std::min(first, _samples.size()), static_cast<std::size_t>(decay * 7 * SampleRate));
    double low = 0;
    for (std::size_t i = 0; i < length; ++i) {
        low += smoothing * (dice.Between(-1, 1) - low);
        Add(first + i, gain * low * std::exp(-static_cast<double>(i) / (decay * SampleRate)));
    }
}

void Clip::AddBoom(double start, double decay, double f0, double f1, double gain)
{
    const std::size_t first = IndexOf(start);
    const std::size_t length = static_cast<std::size_t>(decay * 7 * SampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The pitch falls with half the time constant of the loudness, so most of the glide is
        // heard before the boom dies away.
        const double frequency = f1 + (f0 - f1) * std::exp(-t / (decay * 0.5));
        // Phase is summed step by step because the frequency changes; sin(Tau * frequency * t)
        // would bend the pitch wrongly.
        phase += Tau * frequency / SampleRate;
        // A rise over 4 ms, about 88 samples, avoids a click at the start.
        const double attack = std::min(1.0, t / 0.004);
        Add(first + i, gain * attack * std::sin(phase) * std::exp(-t / decay));
    }
}

void Clip::AddClang(double start, double frequency, double gain)
{
    static constexpr double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double levels[] = {1.0, 0.6, 0.35, 0.2};
    const std::size_t first = IndexOf(start);
    const std::size_t length = static_cast<std::size_t>(0.35 * SampleRate);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double value = 0;
        // Higher partials die faster, at rates of 12, 18, 24 and 30 a second, so the ring starts
        // bright and ends near its base frequency.
        for (int p = 0; p < 4; ++p)
            value += levels[p] * std::sin(Tau * frequency * ratios[p] * t) * std::exp(-t * (12 + 6 * p));
        Add(first + i, gain * value);
    }
}

void Clip::AddNote(double start, double length, double frequency, const Timbre& timbre, double gain, double vibrato)
{
    const std::size_t first = IndexOf(start);
    const std::size_t count = IndexOf(length);
    // Notes under 80 ms get ramps of a quarter of their length, so the two never overlap: 0.04 s
    // gives 0.01 s each. A zero length gives no samples, so edge is never divided by as 0.
    const double edge = std::min(0.02, length / 4);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double envelope = std::min({1.0, t / edge, (length - t) / edge});
        phase += Tau * (frequency + vibrato * std::sin(Tau * 5 * t)) / SampleRate;
        double value = 0;
        // Harmonics are multiples of the one running phase, so they follow the vibrato together.
        for (std::size_t h = 0; h < timbre.size(); ++h)
            value += timbre[h] * std::sin(phase * static_cast<double>(h + 1));
        Add(first + i, gain * envelope * value);
    }
}

void Clip::AddWash(Dice& dice, double start, double length, double cutoff, double period, double gain)
{
    const double smoothing = SmoothingOf(cutoff);
    const std::size_t first = IndexOf(start);
    const std::size_t count = IndexOf(length);
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        low += smoothing * (dice.Between(-1, 1) - low);
        // Swings between 0.1 and 1.0, starting at the low point and peaking half a period in.
        const double swell = 0.55 - 0.45 * std::cos(Tau * t / period);
        const double ends = std::min({1.0, t / 0.3, (length - t) / 0.3});
        Add(first + i, gain * swell * ends * low);
    }
}

void Clip::Normalise(double peak)
{
    double loudest = 0;
    for (double sample : _samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent clip stays as it is; scaling would divide by zero.
    if (loudest == 0)
        return;
    const std::size_t fade = std::min(_samples.size(), IndexOf(0.02));
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        const std::size_t left = _samples.size() - i;
        // With a fade of 441 samples the last sample is scaled by 1/441, so the clip ends close to
        // silence without a click.
        const double tail = left < fade ? static_cast<double>(left) / static_cast<double>(fade) : 1.0;
        _samples[i] *= peak / loudest * tail;
    }
}

std::vector<std::uint8_t> Clip::PcmBytes() const
{
    std::vector<std::uint8_t> bytes(_samples.size() * 2);
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        // Keeps a clip that was not normalised from overflowing 16 bits; -1.0 becomes -32767.
        const double clamped = std::clamp(_samples[i], -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767));
        PutLittleEndian16(&bytes[2 * i], static_cast<std::uint16_t>(value));
    }
    return bytes;
}

bool Clip::Save(const std::string& path) const
{
    WaveFormat format;
    format.formatTag = WaveFormatPcm;
    format.channels = 1;
    format.samplesPerSec = SampleRate;
    format.bitsPerSample = 16;
    format.blockAlign = 2;
    format.avgBytesPerSec = SampleRate * 2;
    const std::vector<std::uint8_t> bytes = PcmBytes();
    // WaveSave returns 0 on success. It takes both the byte count and the sample count, which is
    // half of it.
    return WaveSave(path.c_str(), static_cast<unsigned>(bytes.size()), static_cast<std::uint32_t>(_samples.size()),
                    format, bytes.data()) == 0;
}

} // namespace media
