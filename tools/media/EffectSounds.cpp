// How each effect sound is mixed from the shapes of Clip.
#include "EffectSounds.h"

namespace media {

namespace {

Dice DiceFor(char kind, char letter, int variant)
{
    return Dice(static_cast<std::uint64_t>(kind) << 16 | static_cast<std::uint64_t>(letter) << 8 |
                static_cast<std::uint64_t>(variant));
}

// One musket, rifle or carbine shot: a sharp crack over a short thump.
void AddShot(Clip& clip, Dice& dice, double at, double crispness, double gain)
{
    clip.AddBurst(dice, at, 0.012 + 0.02 * (1 - crispness), 2000 + 4000 * crispness, gain);
    clip.AddBoom(at, 0.04, 180, 70, 0.5 * gain);
}

// Shots scattered over a span, with the smoke-filled echo of the whole.
Clip Shots(Dice& dice, int count, double span, double crispness, double seconds)
{
    Clip clip(seconds);
    for (int i = 0; i < count; ++i)
        AddShot(clip, dice, 0.02 + dice.Between(0, span), crispness, dice.Between(0.6, 1.0));
    clip.AddBurst(dice, 0.05, 0.25, 500, 0.35 * (count > 4 ? 1.5 : 1.0));
    clip.Normalise(0.85);
    return clip;
}

// A gun's discharge: a deep falling boom, the blast and its rolling echo.
Clip Gun(Dice& dice, double depth, double seconds)
{
    Clip clip(seconds);
    clip.AddBoom(0.01, 0.3 + 0.2 * depth, dice.Between(105, 120) - 25 * depth, 35 - 8 * depth, 1.0);
    clip.AddBurst(dice, 0.01, 0.07, 1800, 0.9);
    clip.AddBurst(dice, 0.04, 0.45 + 0.2 * depth, 220, 0.9);
    clip.Normalise(0.9);
    return clip;
}

// Balls and bullets arriving: hisses and dull strikes spread over a moment.
Clip Strikes(Dice& dice, int count, double seconds)
{
    Clip clip(seconds);
    for (int i = 0; i < count; ++i) {
        const double at = dice.Between(0.0, seconds * 0.6);
        clip.AddBurst(dice, at, 0.008, 6000, dice.Between(0.2, 0.4));
        clip.AddBoom(at + 0.01, 0.03, 220, 90, dice.Between(0.3, 0.6));
    }
    clip.Normalise(0.7);
    return clip;
}

// A round or shell striking: a blast, a low shock and falling earth.
Clip Burst(Dice& dice, double size, double seconds)
{
    Clip clip(seconds);
    clip.AddBurst(dice, 0.0, 0.1 + 0.1 * size, 1400, 1.0);
    clip.AddBoom(0.0, 0.3 + 0.2 * size, 70, 28, 0.9);
    for (int i = 0; i < 6; ++i)
        clip.AddBurst(dice, dice.Between(0.15, seconds * 0.7), 0.03, 3000, dice.Between(0.05, 0.15));
    clip.Normalise(0.9);
    return clip;
}

// Footfalls, one every step seconds with a little unevenness.
void AddSteps(Clip& clip, Dice& dice, double step, double weight)
{
    for (double at = 0.05; at < clip.Seconds() - 0.1; at += step * dice.Between(0.92, 1.08)) {
        clip.AddBoom(at, 0.035, 100 + 40 * (1 - weight), 50, 0.6 * weight);
        clip.AddBurst(dice, at, 0.02, 900, 0.4);
    }
}

// Hoofbeats in groups (three for a gallop, two for a trot) every stride seconds.
void AddHooves(Clip& clip, Dice& dice, int beats, double stride, double gain)
{
    for (double at = 0.05; at < clip.Seconds() - 0.2; at += stride * dice.Between(0.95, 1.05)) {
        for (int b = 0; b < beats; ++b) {
            clip.AddBoom(at + 0.085 * b, 0.03, 150, 70, gain);
            clip.AddBurst(dice, at + 0.085 * b, 0.015, 2500, 0.5 * gain);
        }
    }
}

// Wheels on a road: a low rumble with the creak of axles.
void AddWheels(Clip& clip, Dice& dice, double creakEvery)
{
    clip.AddWash(dice, 0.0, clip.Seconds(), 140, 0.7, 1.2);
    for (double at = 0.2; at < clip.Seconds() - 0.3; at += creakEvery)
        clip.AddNote(at, 0.18, dice.Between(420, 560), {0.6, 0.4, 0.3, 0.2}, 0.12, 25);
}

Clip Drummers(Dice& dice)
{
    Clip clip(1.6);
    AddSteps(clip, dice, 0.26, 0.8);
    for (double at = 0.05; at < 1.5; at += 0.52) {
        clip.AddBurst(dice, at, 0.05, 2500, 0.5);
        clip.AddBoom(at, 0.06, 210, 160, 0.3);
    }
    clip.Normalise(0.7);
    return clip;
}

// Several voices shouting at once: buzzy notes that waver.
void AddShouts(Clip& clip, Dice& dice, int count)
{
    for (int i = 0; i < count; ++i) {
        const double at = dice.Between(0.0, clip.Seconds() - 0.6);
        clip.AddNote(at, dice.Between(0.3, 0.6), dice.Between(170, 280), {1, 0.8, 0.6, 0.45, 0.3, 0.2}, 0.08, 12);
    }
}

} // namespace

Clip WeaponSound(char letter, int variant)
{
    Dice dice = DiceFor('w', letter, variant);
    switch (letter) {
    case 'A': return Gun(dice, 0.3, 2.0);
    case 'H': return Gun(dice, 1.0, 2.2);
    case 'X': return Gun(dice, 0.6, 2.0);
    case 'S': return Shots(dice, 4, 0.9, 0.6, 1.4);
    case 'R': return Shots(dice, 2, 0.3, 1.0, 1.0);
    case 'K': return Shots(dice, 3, 0.35, 0.5, 1.0);
    default: return Shots(dice, 14, 0.35, 0.4, 1.3);
    }
}

Clip ExplosionSound(char letter, int variant)
{
    Dice dice = DiceFor('e', letter, variant);
    switch (letter) {
    case 'A': return Burst(dice, 0.4, 1.6);
    case 'H': return Burst(dice, 0.8, 1.8);
    case 'X': return Burst(dice, 1.0, 2.0);
    case 'S':
    case 'R':
    case 'K': return Strikes(dice, 4, 0.8);
    default: return Strikes(dice, 12, 1.0);
    }
}

Clip MeleeSound(bool cavalry, int variant)
{
    Dice dice = DiceFor('m', cavalry ? 'c' : 'i', variant);
    Clip clip(1.6);
    clip.AddWash(dice, 0.0, 1.6, 700, 1.6, 0.5);
    for (int i = 0; i < (cavalry ? 8 : 10); ++i)
        clip.AddClang(dice.Between(0.0, 1.3), dice.Between(900, 1700), dice.Between(0.2, 0.4));
    if (cavalry)
        AddHooves(clip, dice, 3, 0.4, 0.5);
    AddShouts(clip, dice, cavalry ? 3 : 6);
    clip.Normalise(0.85);
    return clip;
}

Clip MovementSound(char letter, int variant)
{
    Dice dice = DiceFor('v', letter, variant);
    Clip clip(1.6);
    switch (letter) {
    case 'G':
        clip.AddWash(dice, 0.0, 1.6, 350, 1.6, 1.0);
        clip.AddNote(0.5, 0.4, 95, {0.6, 0.5, 0.4, 0.3}, 0.15, 6);
        break;
    case 'B':
        clip.AddWash(dice, 0.0, 1.6, 300, 0.8, 0.5);
        for (double at = 0.15; at < 1.4; at += 0.7)
            clip.AddBurst(dice, at, 0.12, 1500, 0.8);
        break;
    case 'L': AddHooves(clip, dice, 2, 0.34, 0.7); break;
    case 'U':
        AddWheels(clip, dice, 0.6);
        AddHooves(clip, dice, 2, 0.5, 0.4);
        break;
    case 'A':
        AddWheels(clip, dice, 0.45);
        AddHooves(clip, dice, 3, 0.45, 0.5);
        break;
    case 'C':
        AddHooves(clip, dice, 3, 0.4, 0.7);
        for (int i = 0; i < 5; ++i)
            clip.AddClang(dice.Between(0.0, 1.3), dice.Between(2500, 3500), 0.05);
        break;
    case 'S': AddSteps(clip, dice, 0.19, 0.5); break;
    default: return Drummers(dice);
    }
    clip.Normalise(0.7);
    return clip;
}

} // namespace media
