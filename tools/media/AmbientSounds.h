// The sounds outside the effects: the cover's fanfare, the background sounds of a field of
// battle and the pieces of music, each with the file name it is saved under.
#pragma once

#include "Clip.h"

#include <string>
#include <vector>

namespace media {

struct NamedClip {
    std::string name; // the file name, "March.wav"
    Clip clip;
};

// The drum roll and bugle fanfare heard with the cover picture.
Clip CoverSound();
// The background sounds, played one after another while a battle is open.
std::vector<NamedClip> BackgroundSounds();
// The pieces of music, played one after another while a battle is open.
std::vector<NamedClip> MusicPieces();

} // namespace media
