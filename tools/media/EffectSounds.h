// The effect sounds of the game's sound table: weapons and their hits by sound letter, the
// two melees and the movement of each kind of mover. Each variant has its own dice, so the
// same letter and variant always give the same clip.
#pragma once

#include "Clip.h"

namespace media {

// The shot of a weapon of the sound letter (I volley, S skirmishers, R rifles, K carbines,
// A guns, H heavy guns, X howitzers).
Clip WeaponSound(char letter, int variant);
// What the target hears of the same fire: balls and bullets striking, or a shell bursting.
Clip ExplosionSound(char letter, int variant);
// Foot melee (blades and shouting) or cavalry melee (blades and hooves).
Clip MeleeSound(bool cavalry, int variant);
// The movement of a kind of mover: G ship, B boat, L leader, U wagon, A guns, C cavalry,
// S skirmishers, I infantry.
Clip MovementSound(char letter, int variant);

} // namespace media
