// Where the main window's sound player sends its sounds: the machine's audio
// output, or the output a test installs in its place.
#pragma once

#include "SoundBackend.h"

#include <functional>
#include <memory>

using SoundOutputFactory = std::function<std::unique_ptr<SoundBackend>()>;

// Replaces the machine's output for the windows made from now on; an empty
// factory brings the machine's back. A missing output is logged again once.
void SetSoundOutputFactory(SoundOutputFactory factory);
// The output for a new sound player; null where there is none, and the engine log
// then says once that the game plays silent.
std::unique_ptr<SoundBackend> MakeSoundOutput();
