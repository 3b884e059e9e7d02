// The tunes and soundscapes of AmbientSounds: a note is a step in semitones from the
// piece's key note (or a rest) and a length in beats.
#include "AmbientSounds.h"

#include <cmath>

namespace media {

namespace {

constexpr int Rest = 99;

struct Note {
    int step;     // semitones above the key note; Rest for silence
    double beats; // length
};

using Tune = std::vector<Note>;

const Timbre Fife = {1.0, 0.25, 0.12, 0.05};
const Timbre Brass = {1.0, 0.7, 0.5, 0.35, 0.2, 0.12};
const Timbre Strings = {1.0, 0.45, 0.3, 0.18, 0.1};

// Plays the tune from start at the tempo (seconds a beat); returns where it ends.
double Play(Clip& clip, const Tune& tune, double start, double beat, double key, const Timbre& timbre, double gain,
            double vibrato)
{
    double at = start;
    for (const Note& note : tune) {
        const double length = note.beats * beat;
        if (note.step != Rest)
            clip.AddNote(at, length * 0.92, key * std::pow(2.0, note.step / 12.0), timbre, gain, vibrato);
        at += length;
    }
    return at;
}

// A side drum: a tap every beat, a louder one with the bass drum on the first of a bar.
void AddDrum(Clip& clip, Dice& dice, double start, double end, double beat)
{
    int count = 0;
    for (double at = start; at < end - 0.05; at += beat, ++count) {
        const bool downbeat = count % 4 == 0;
        clip.AddBurst(dice, at, 0.05, 3000, downbeat ? 0.35 : 0.2);
        clip.AddBurst(dice, at + beat / 2, 0.03, 3000, 0.1);
        if (downbeat)
            clip.AddBoom(at, 0.12, 90, 60, 0.4);
    }
}

Clip March()
{
    const Tune tune = {{0, .5}, {2, .5}, {4, 1},  {4, .5}, {5, .5}, {7, 1}, {9, .5},  {7, .5},
                       {5, .5}, {4, .5}, {2, 2},  {4, .5}, {5, .5}, {7, 1}, {12, 1},  {11, .5},
                       {9, .5}, {7, 1},  {5, .5}, {4, .5}, {2, 1},  {7, 1}, {9, .5},  {7, .5},
                       {5, .5}, {4, .5}, {2, 1},  {4, .5}, {2, .5}, {0, 3}, {Rest, 1}};
    const double beat = 0.5;
    Clip clip(12.6);
    Dice dice(1805);
    const double end = Play(clip, tune, 0.1, beat, 784.0, Fife, 0.25, 4);
    AddDrum(clip, dice, 0.1, end, beat);
    clip.Normalise(0.8);
    return clip;
}

Clip Lament()
{
    const Tune tune = {{0, 1}, {3, 1}, {7, 2}, {5, 1}, {3, 1}, {2, 2}, {0, 1}, {-2, 1}, {0, 3}};
    const double beat = 0.9;
    Clip clip(12.2);
    const double end = Play(clip, tune, 0.1, beat, 440.0, Strings, 0.3, 3);
    clip.AddNote(0.1, end - 0.1, 110.0, Strings, 0.12);
    clip.AddNote(0.1, end - 0.1, 164.8, Strings, 0.08);
    clip.Normalise(0.75);
    return clip;
}

const Tune Call = {{0, .5}, {4, .5}, {7, 1},  {7, .5}, {4, .5}, {0, 1},  {-5, .5},
                   {0, .5}, {4, .5}, {7, .5}, {12, 2}, {7, .5}, {4, .5}, {0, 2}};

Clip BugleCall()
{
    Clip clip(6.0);
    Play(clip, Call, 0.1, 0.45, 523.25, Brass, 0.3, 2);
    clip.Normalise(0.8);
    return clip;
}

// Wind over the field with shots and guns far off.
Clip DistantBattle(std::uint64_t seed, int guns, int volleys, double seconds)
{
    Dice dice(seed);
    Clip clip(seconds);
    clip.AddWash(dice, 0.0, seconds, 250, seconds / 2, 0.6);
    for (int i = 0; i < guns; ++i)
        clip.AddBoom(dice.Between(0.5, seconds - 2), 0.5, 70, 30, 0.5);
    for (int i = 0; i < volleys; ++i) {
        const double at = dice.Between(0.5, seconds - 1.5);
        for (int shot = 0; shot < 8; ++shot)
            clip.AddBurst(dice, at + dice.Between(0, 0.4), 0.03, 700, 0.15);
    }
    clip.Normalise(0.5);
    return clip;
}

} // namespace

Clip CoverSound()
{
    Dice dice(1815);
    Clip clip(3.6);
    for (double at = 0.0; at < 1.0; at += 0.045)
        clip.AddBurst(dice, at, 0.03, 3000, 0.1 + 0.3 * at);
    clip.AddBoom(1.0, 0.2, 90, 55, 0.6);
    Play(clip, {{0, .5}, {4, .5}, {7, .5}, {12, 2}}, 1.05, 0.4, 392.0, Brass, 0.3, 2);
    clip.Normalise(0.85);
    return clip;
}

std::vector<NamedClip> BackgroundSounds()
{
    std::vector<NamedClip> sounds;
    sounds.push_back({"DistantGuns.wav", DistantBattle(1, 5, 1, 8.0)});
    sounds.push_back({"Skirmish.wav", DistantBattle(2, 1, 5, 8.0)});
    return sounds;
}

std::vector<NamedClip> MusicPieces()
{
    std::vector<NamedClip> pieces;
    pieces.push_back({"March.wav", March()});
    pieces.push_back({"Lament.wav", Lament()});
    pieces.push_back({"BugleCall.wav", BugleCall()});
    return pieces;
}

} // namespace media
