// The AI layer's five distance maps to the enemy of the side to move (seeded at the enemy's
// combat hexes, spread by plain hex distance up to the horizon) and the attack-claim map.
#include "AI.h"

#include "HexGeometry.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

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

// All maps spread together from the enemy's hexes (every seed of a map is one of those):
// a hex waits in the queue at most once at a time, and takes what its neighbours gave it
// until its turn comes.
void AI::SpreadMaps()
{
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0)
        return;
    // Cell (x, y) of every map at x * height + y.
    std::array<signed char*, MapCount> cells{};
    for (int k = 0; k < MapCount; ++k)
        cells[static_cast<std::size_t>(k)] = _maps[k][0].data();
    const auto indexOf = [height](HexPos hex) {
        return static_cast<std::size_t>(hex.x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(hex.y);
    };
    std::vector<HexPos> pending;
    std::vector<char> queued(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (_maps[EnemyMap][x][y] != 0) {
                pending.push_back(HexPos(x, y));
                queued[indexOf(HexPos(x, y))] = 1;
            }
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const HexPos hex = pending[next];
        const std::size_t at = indexOf(hex);
        queued[at] = 0;
        std::array<int, MapCount> values{};
        int largest = 0;
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] = cells[k][at] - 1;
            largest = std::max(largest, values[k]);
        }
        if (largest <= 0)
            continue;
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos neighbour;
            if (!NeighbourInGrid(d, hex.x, hex.y, neighbour, width, height))
                continue;
            const std::size_t to = indexOf(neighbour);
            bool changed = false;
            for (std::size_t k = 0; k < values.size(); ++k) {
                if (values[k] > 0 && values[k] > cells[k][to]) {
                    cells[k][to] = static_cast<signed char>(values[k]);
                    changed = true;
                }
            }
            if (changed && largest > 1 && !queued[to]) {
                queued[to] = 1;
                pending.push_back(neighbour);
            }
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
