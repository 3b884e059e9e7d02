// The season of a battle, which changes how water, streams and the ground are crossed and drawn.
#pragma once

enum Season : int {
    SeasonNone = 0,   // no season
    SeasonSnow = 1,   // snow
    SeasonFrozen = 2, // frozen: water and streams are crossed as open ground
    SeasonAutumn = 3, // autumn
};
