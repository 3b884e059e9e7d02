// The AI layer's five distance maps to the enemy of the side to move (seeded at the enemy's
// combat hexes, spread by plain hex distance up to the horizon) and the attack-claim map.
#include "AI.h"

#include "Sides.h"

#include <algorithm>
#include <array>
#include <queue>

void AI::SizeMaps()
{
    const int width = Width();
    const int height = Height();
    for (auto& map : _maps)
        if (map.Width() != width || map.Height() != height)
            map.Allocate(width, height, 0);
    if (_claims.Width() != width || _claims.Height() != height)
        _claims.Allocate(width, height, HexPos(-1, -1));
}

void AI::ClearMaps()
{
    for (auto& map : _maps)
        map.Fill(0);
}

void AI::SeedMaps()
{
    const auto horizon = static_cast<signed char>(AIMaxDistance());
    const int enemy = OtherSide(_side);
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != enemy || !HasCombatUnit(x, y) || HasShip(x, y))
                continue;
            _maps[EnemyMap][x][y] = horizon;
            if (HasMountedCavalry(x, y))
                _maps[CavalryMap][x][y] = horizon;
            if (!OnlySkirmishers(x, y)) {
                if (HexLineStrength(x, y) != 0)
                    _maps[InfantryMap][x][y] = horizon;
                _maps[FormedMap][x][y] = horizon;
            }
            if (HasUnlimberedGuns(x, y))
                _maps[ArtilleryMap][x][y] = horizon;
        }
    }
}

void AI::SpreadMaps()
{
    std::queue<HexPos> pending;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (_maps[EnemyMap][x][y] != 0)
                pending.push(HexPos(x, y));
    static constexpr std::array<int, 6> Order = {Direction::Up,   Direction::UpRight,  Direction::DownRight,
                                                 Direction::Down, Direction::DownLeft, Direction::UpLeft};
    while (!pending.empty()) {
        const HexPos hex = pending.front();
        pending.pop();
        int values[MapCount];
        int largest = 0;
        for (int k = 0; k < MapCount; ++k) {
            values[k] = _maps[k][hex.x][hex.y] - 1;
            largest = std::max(largest, values[k]);
        }
        for (const int direction : Order) {
            HexPos next;
            if (!Neighbour(Direction(direction), hex.x, hex.y, next))
                continue;
            bool changed = false;
            for (int k = 0; k < MapCount; ++k) {
                if (values[k] > 0 && values[k] > _maps[k][next.x][next.y]) {
                    _maps[k][next.x][next.y] = static_cast<signed char>(values[k]);
                    changed = true;
                }
            }
            if (changed && largest > 1)
                pending.push(next);
        }
    }
}

void AI::RebuildAIMaps()
{
    SizeMaps();
    ClearMaps();
    SeedMaps();
    SpreadMaps();
}

int AI::Distance(int map, int x, int y) const
{
    const int horizon = AIMaxDistance();
    const HexGrid<signed char>& grid = _maps[map];
    if (!grid.Contains(x, y))
        return horizon;
    return horizon - grid[x][y];
}

int AI::AIEnemyDistance(int x, int y) const { return Distance(EnemyMap, x, y); }
int AI::AICavalryDistance(int x, int y) const { return Distance(CavalryMap, x, y); }
int AI::AIInfantryDistance(int x, int y) const { return Distance(InfantryMap, x, y); }
int AI::AIArtilleryDistance(int x, int y) const { return Distance(ArtilleryMap, x, y); }
int AI::AIFormedDistance(int x, int y) const { return Distance(FormedMap, x, y); }

void AI::ClearAttackClaims()
{
    SizeMaps();
    _claims.Fill(HexPos(-1, -1));
}

HexPos AI::Claim(int x, int y) const { return _claims.Contains(x, y) ? _claims[x][y] : HexPos(-1, -1); }

void AI::SetClaim(int x, int y, HexPos from)
{
    if (!_claims.Contains(x, y))
        SizeMaps();
    if (_claims.Contains(x, y))
        _claims[x][y] = from;
}
