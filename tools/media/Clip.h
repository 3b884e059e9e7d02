// Clip: a mono sound being made, as samples in [-1, 1] at 22,050 a second, with the few
// sound shapes the game's effects, background sounds and music are mixed from, and its
// saving as a 16-bit PCM wave file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media {

inline constexpr int SampleRate = 22050;

// A reproducible source of noise and of the small variations between variants
// (xorshift64*): the same seed always gives the same sounds.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A value in [0, 1).
    double Uniform();
    // A value in [low, high).
    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t _state;
};

// The partials of a held tone: amplitude of each harmonic from the first on.
using Timbre = std::vector<double>;

class Clip {
public:
    // A silent clip of the given length in seconds.
    explicit Clip(double seconds);

    double Seconds() const { return static_cast<double>(_samples.size()) / SampleRate; }

    // A crack or rush of noise: starts at once, falls by e every decay seconds, smoothed by
    // a low-pass of the given corner frequency.
    void AddBurst(Dice& dice, double start, double decay, double cutoff, double gain);
    // A boom: a sine gliding from f0 to f1 hertz while it falls by e every decay seconds.
    void AddBoom(double start, double decay, double f0, double f1, double gain);
    // A metal ring: inharmonic partials over the base frequency, falling fast.
    void AddClang(double start, double frequency, double gain);
    // A held note with soft ends; vibrato in hertz of depth at about 5 Hz.
    void AddNote(double start, double length, double frequency, const Timbre& timbre, double gain, double vibrato = 0);
    // A steady low-passed noise that swells and fades with a slow wave of the given period.
    void AddWash(Dice& dice, double start, double length, double cutoff, double period, double gain);

    // Scales the clip so that its loudest sample is peak, and fades its last 20 ms.
    void Normalise(double peak);
    // Writes the clip as a mono 16-bit PCM wave file; false when it cannot be written.
    bool Save(const std::string& path) const;
    // The 16-bit samples as Save writes them, little-endian.
    std::vector<std::uint8_t> PcmBytes() const;

private:
    std::size_t IndexOf(double seconds) const;
    void Add(std::size_t index, double value);

    std::vector<double> _samples;
};

} // namespace media
