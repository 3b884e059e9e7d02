// The AI layer's five distance maps to the enemy of the side to move (seeded at the enemy's
// combat hexes, spread by plain hex distance up to the horizon) and the attack-claim map.
#include "AI.h"

#include "HexGeometry.h"
#include "Sides.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

void AI::SizeMaps()
{
    const int width = Width();
    const int height = Height();
    for (auto& map : _maps)
        if (map.Width() != width || map.Height() != height) {
            map.Allocate(width, height, 0);
            _spreadKept = false;
        }
    if (_claims.Width() != width || _claims.Height() != height)
        _claims.Allocate(width, height, HexPos(-1, -1));
}

void AI::ClearMaps()
{
    for (auto& map : _maps)
        map.Fill(0);
}

std::vector<AI::MapSeed> AI::EnemySeeds() const
{
    const int enemy = OtherSide(_side);
    std::vector<MapSeed> seeds;
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != enemy || !HasCombatUnit(x, y) || HasShip(x, y))
                continue;
            unsigned maps = 1u << EnemyMap;
            if (HasMountedCavalry(x, y))
                maps |= 1u << CavalryMap;
            if (!OnlySkirmishers(x, y)) {
                if (HexLineStrength(x, y) != 0)
                    maps |= 1u << InfantryMap;
                maps |= 1u << FormedMap;
            }
            if (HasUnlimberedGuns(x, y))
                maps |= 1u << ArtilleryMap;
            seeds.push_back({HexPos(x, y), maps});
        }
    }
    return seeds;
}

namespace {

// A set of the hexes of a width x height grid, one bit a hex: bit y % 64 of word y / 64 of
// column x. A wave of the spread is worked out a column of bits at a time.
class HexBits {
public:
    HexBits(int width, int height)
        : _width(width),
          _words((height + 63) / 64),
          _bits(static_cast<std::size_t>(width) * _words, 0),
          _lastWordMask(height % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (height % 64)) - 1)
    {
    }

    void Add(HexPos hex) { Word(hex.x, hex.y / 64) |= std::uint64_t{1} << (hex.y % 64); }

    // The hexes next to those of wave that reached holds none of, added to reached; false
    // when there are none.
    bool NextWave(const HexBits& wave, HexBits& reached)
    {
        bool any = false;
        for (int x = 0; x < _width; ++x)
            for (int w = 0; w < _words; ++w) {
                // Up and down the column, then the hexes beside it: an even column's hex
                // (x, y) touches rows y and y + 1 of the columns beside it, an odd one's rows
                // y - 1 and y.
                std::uint64_t next = wave.Below(x, w) | wave.Above(x, w);
                if (x > 0)
                    next |= wave.Beside(x - 1, w);
                if (x + 1 < _width)
                    next |= wave.Beside(x + 1, w);
                if (w == _words - 1)
                    next &= _lastWordMask;
                next &= ~reached.Word(x, w);
                reached.Word(x, w) |= next;
                Word(x, w) = next;
                any = any || next != 0;
            }
        return any;
    }

    // visit(x, y) for each hex of the set.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (int x = 0; x < _width; ++x)
            for (int w = 0; w < _words; ++w)
                for (std::uint64_t bits = Word(x, w); bits != 0; bits &= bits - 1)
                    visit(x, w * 64 + std::countr_zero(bits));
    }

private:
    int _width;
    int _words;
    std::vector<std::uint64_t> _bits;
    std::uint64_t _lastWordMask;

    std::uint64_t& Word(int x, int w) { return _bits[static_cast<std::size_t>(x) * _words + w]; }
    std::uint64_t Word(int x, int w) const { return _bits[static_cast<std::size_t>(x) * _words + w]; }
    // Word w of column x with every hex moved one row down (row y to y + 1), and one row up.
    std::uint64_t Below(int x, int w) const { return Word(x, w) << 1 | (w > 0 ? Word(x, w - 1) >> 63 : 0); }
    std::uint64_t Above(int x, int w) const { return Word(x, w) >> 1 | (w + 1 < _words ? Word(x, w + 1) << 63 : 0); }
    // The rows of the columns beside x that its hexes touch.
    std::uint64_t Beside(int x, int w) const { return Word(x, w) | ((x & 1) != 0 ? Above(x, w) : Below(x, w)); }
};

} // namespace

// Each map spreads from its seeds in waves: the hexes the wave of step d reaches first lie d
// hexes (within the grid) from the nearest seed, and take the horizon minus d.
void AI::SpreadMap(int map, const std::vector<MapSeed>& seeds, signed char horizon)
{
    HexGrid<signed char>& grid = _maps[map];
    HexBits wave(grid.Width(), grid.Height());
    HexBits reached = wave;
    for (const MapSeed& seed : seeds)
        if ((seed.maps & (1u << map)) != 0) {
            grid[seed.hex.x][seed.hex.y] = horizon;
            wave.Add(seed.hex);
            reached.Add(seed.hex);
        }
    HexBits next = wave;
    for (int value = horizon - 1; value > 0 && next.NextWave(wave, reached); --value) {
        next.ForEach([&](int x, int y) { grid[x][y] = static_cast<signed char>(value); });
        std::swap(wave, next);
    }
}

// The maps depend on nothing but their seeds and the horizon: with both as at the last
// rebuild, the maps are already what they would become.
void AI::RebuildAIMaps()
{
    SizeMaps();
    std::vector<MapSeed> seeds = EnemySeeds();
    const auto horizon = static_cast<signed char>(AIMaxDistance());
    if (_spreadKept && horizon == _spreadHorizon && seeds == _spread)
        return;
    ClearMaps();
    for (int map = 0; map < MapCount; ++map)
        SpreadMap(map, seeds, horizon);
    _spread = std::move(seeds);
    _spreadHorizon = horizon;
    _spreadKept = true;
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
