// How many units of a side stand on a battle's map (the engine's Forces, or anything that
// answers for its hexes as Forces does).
#pragma once

template <typename Battle> int SideUnits(const Battle& battle, int side)
{
    int count = 0;
    for (int x = 0; x < battle.Width(); ++x)
        for (int y = 0; y < battle.Height(); ++y)
            if (battle.SideOfHex(x, y) == side)
                count += battle.HexUnits(x, y).Count();
    return count;
}
