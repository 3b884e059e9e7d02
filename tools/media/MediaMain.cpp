// vellmoor-media: makes the game's sounds in a game home folder:
//   vellmoor-media HOME
// The sound table HOME/Data/sounds.dat, the effects and the cover sound in HOME/Media/, the
// background sounds in HOME/Background/ and the music in HOME/Music/. The same source
// always gives the same bytes.
#include "SoundCatalogue.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellmoor-media HOME\n");
        return 2;
    }
    std::string error;
    if (!media::SoundCatalogue().WriteAll(argv[1], error)) {
        std::fprintf(stderr, "vellmoor-media: cannot write %s\n", error.c_str());
        return 1;
    }
    return 0;
}
