// The large generated battle: the map is drawn from smooth deterministic patterns (hills,
// woods, fields, two rivers with bridges, a grid of roads with villages at the crossings),
// the orders of battle are whole corps of every arm, and the scenario places them facing
// each other across the middle of the map. Everything is written by the engine's writers.
#include "LargeBattle.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Forces.h"
#include "HexGeometry.h"
#include "Item.h"
#include "ItemList.h"
#include "Map.h"
#include "OptionalRule.h"
#include "OrderOfBattle.h"
#include "OrderOfBattleFile.h"
#include "ParameterData.h"
#include "ParameterDataFile.h"
#include "SafeFileWrite.h"
#include "Sides.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// The order matters in StepToward: of two neighbours equally near the target, the one listed first
// here wins, so reordering would shift rivers and roads on the generated map.
constexpr Direction AllDirections[] = {Direction::Up,   Direction::UpRight,  Direction::DownRight,
                                       Direction::Down, Direction::DownLeft, Direction::UpLeft};

// Rows of the east-west roads and columns of the north-south high roads.
constexpr int RoadSpacing = 40;
// Road rows start here and follow every RoadSpacing rows, so they are 20, 60, 100 and so on.
constexpr int FirstRoadRow = 20;

// A repeatable value in [0, 1) for a hex and a salt.
double Noise(int x, int y, int salt)
{
    // The coordinates are multiplied as unsigned 32-bit numbers, so overflow simply wraps and a
    // negative value still gives a defined result. The salt keeps patterns apart: two features
    // that ask about the same hex with different salts get unrelated values. Reusing a salt would
    // tie the two features together.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    // Shifting and multiplying mix the high bits into the low ones, which the remainder below
    // depends on; without it neighbouring hexes would show regular stripes.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The result moves in steps of 0.0001 and is at most 0.9999, so a test such as Noise(...) <
    // 0.15 holds for about 15 hexes in 100.
    return static_cast<double>(h % 10000u) / 10000.0;
}

// What the map maker leaves for the scenario: the villages, bridges and road ends.
struct MapLayout {
    // Filled road by road from the west and, within a road, from north to south. This order sets
    // the numbers on the labels and which corps gets which village as its objective.
    std::vector<HexPos> villages;
    // One hex per river and road row: first the crossings of the western river, then those of the
    // eastern one. MakeRoads therefore sorts them again for each row.
    std::vector<HexPos> bridges;
    // Ascending and never empty once LargeMapMaker::Make has set it up, so the later calls of
    // front() and back() need no check.
    std::vector<int> roadRows;
};

// Draws the map in passes that build on each other through the map's terrain and the shared
// MapLayout. Later passes overwrite earlier ones, so the order of calls in Make is part of the
// result.
class LargeMapMaker {
public:
    LargeMapMaker(Map& map, MapLayout& layout) : _map(map), _layout(layout) {}

    // The road rows come first because rivers straighten around them. The ground must precede the
    // rivers, as it sets the terrain of every hex. The rivers supply the bridges that the roads
    // cross and the water that roads, villages and hexside features avoid. The villages must be
    // known before the forts and labels are made.
    void Make()
    {
        _map.SetBaseElevation(200);
        _map.SetContourInterval(10);
        // Stops short of the bottom edge: a height of 100 gives rows 20 and 60, since 100 is not
        // below 90.
        for (int y = FirstRoadRow; y < _map.Height() - 10; y += RoadSpacing)
            _layout.roadRows.push_back(y);
        // On a map of 30 rows or fewer the loop finds no row, so the middle row becomes the one
        // road. Code further on relies on at least one row.
        if (_layout.roadRows.empty())
            _layout.roadRows.push_back(_map.Height() / 2);
        MakeGround();
        MakeRiver(_map.Width() / 3, 1);
        MakeRiver(2 * _map.Width() / 3, 2);
        MakeRoads();
        MakeVillages();
        MakeHexsideFeatures();
        MakeLabels();
    }

private:
    int Width() const { return _map.Width(); }
    int Height() const { return _map.Height(); }
    bool IsWater(int x, int y) const { return _map.Terrain(x, y) == TerrainType::Water; }
    bool IsNearRoadRow(int y, int margin) const
    {
        return std::any_of(_layout.roadRows.begin(), _layout.roadRows.end(),
                           [&](int row) { return std::abs(y - row) <= margin; });
    }

    void MakeGround()
    {
        for (int x = 0; x < Width(); ++x)
            for (int y = 0; y < Height(); ++y) {
                // The first wave swings by 3 and the second by 2 around 4, so hills lies between
                // -1 and 9. The noise adds less than 1, and the clamp lifts rounded values below 0
                // to 0.
                const double hills = 4 + 3 * std::sin(x / 17.0) * std::cos(y / 23.0) + 2 * std::sin((x + y) / 31.0);
                _map.SetElevation(x, y, std::clamp(static_cast<int>(std::lround(hills + Noise(x, y, 1))), 0, 12));
                const double woods = std::sin(x / 9.0) * std::sin(y / 7.0) + 0.6 * Noise(x, y, 2);
                // The integer division gives each block of 3 by 3 hexes one shared noise value, so
                // fields form patches where the woods have ragged edges.
                const double fields = std::cos(x / 11.0) * std::sin(y / 13.0) + 0.5 * Noise(x / 3, y / 3, 3);
                // One value decides all the rare terrains. Below 0.002 the hex is blocked and
                // below 0.006 it is a building, whatever the waves say. The high end, rough above
                // 0.985 and marsh above 0.975, is tested last and so shows only where neither
                // woods nor field won.
                const double odd = Noise(x, y, 4);
                TerrainType terrain = TerrainType::Clear;
                if (odd < 0.002)
                    terrain = TerrainType::Blocked;
                else if (odd < 0.006)
                    terrain = TerrainType::Building;
                else if (woods > 0.8)
                    terrain = TerrainType::Forest;
                else if (fields > 0.75)
                    terrain = TerrainType::Field;
                else if (odd > 0.985)
                    terrain = TerrainType::Rough;
                else if (odd > 0.975)
                    terrain = TerrainType::Marsh;
                _map.SetTerrain(x, y, terrain);
            }
    }

    // The river's column in a row: it winds, but runs straight where roads cross it.
    int RiverColumn(int base, int y) const
    {
        // Within two rows of a road the road's own row is used for the sine, so five rows share
        // one column. For road row 20, 3 * sin(20 / 13) rounds to 3, and rows 18 to 22 all lie at
        // base + 3. The hexes on either side of the bridge thus stay dry.
        int row = y;
        for (int roadRow : _layout.roadRows)
            if (std::abs(y - roadRow) <= 2)
                row = roadRow;
        // The limits keep a column free on both sides, which the marsh on the banks and the road
        // ends beside a bridge need.
        return std::clamp(base + static_cast<int>(std::lround(3 * std::sin(row / 13.0))), 1, Width() - 2);
    }

    void MakeRiver(int base, int salt)
    {
        // The river is walked from hex to hex instead of being set row by row. Where the column
        // shifts between two rows, the inner loop also floods the hexes between, so the water has
        // no gaps.
        HexPos at(RiverColumn(base, 0), 0);
        SetWater(at);
        for (int y = 1; y < Height(); ++y) {
            const HexPos target(RiverColumn(base, y), y);
            while (!(at == target)) {
                at = StepToward(at, target);
                SetWater(at);
            }
        }
        // About 15 bank hexes in 100 turn to marsh. The salt differs per river (11 and 12), and
        // rows within three of a road are left out so that the approaches to the bridges keep
        // their ground.
        for (int y = 0; y < Height(); ++y) {
            const int x = RiverColumn(base, y);
            for (int dx : {-1, 1})
                if (!IsWater(x + dx, y) && Noise(x + dx, y, 10 + salt) < 0.15 && !IsNearRoadRow(y, 3))
                    _map.SetTerrain(x + dx, y, TerrainType::Marsh);
        }
        // The bridge column comes from the same RiverColumn call that drew the river, so the
        // bridge hex is water for certain.
        for (int roadRow : _layout.roadRows)
            _layout.bridges.push_back(HexPos(RiverColumn(base, roadRow), roadRow));
    }

    void SetWater(HexPos at)
    {
        // Height 0 is the lowest value MakeGround gives, so no bank lies below the river.
        _map.SetTerrain(at.x, at.y, TerrainType::Water);
        _map.SetElevation(at.x, at.y, 0);
    }

    // The neighbour nearest to target; water is avoided when avoidWater is set and another
    // neighbour is as good as a step back.
    HexPos StepToward(HexPos from, HexPos target, bool avoidWater = false) const
    {
        // If no neighbour qualifies, from itself is returned. Otherwise the best neighbour is
        // taken even when it lies farther from the target than from does, so a caller facing water
        // may be sent back and forth and needs a limit of its own.
        HexPos best = from;
        double bestDistance = 1e300;
        for (Direction d : AllDirections) {
            HexPos next;
            if (!_map.Neighbour(d, from.x, from.y, next))
                continue;
            // The target is exempt, so a walk may still end on a water hex.
            if (avoidWater && IsWater(next.x, next.y) && !(next == target))
                continue;
            // Distance is measured between hex centres on the drawn map, not by column and row
            // numbers, because hex columns do not line up like a square grid.
            const double distance = std::hypot(HexCentreX(next.x, next.y) - HexCentreX(target.x, target.y),
                                               HexCentreY(next.x, next.y) - HexCentreY(target.x, target.y));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = next;
            }
        }
        return best;
    }

    // A road is stored on the sides it crosses: each pair of consecutive hexes marks the side
    // between them. A pair for which no hexside direction is found, such as a hex repeated by a
    // step that could not move, is passed over.
    void LayChain(const std::vector<HexPos>& chain, HexsideLayer layer)
    {
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const Direction d = Direction::FromAdjacent(chain[i - 1].x, chain[i - 1].y, chain[i].x, chain[i].y);
            if (d.IsHexside())
                _map.SetHexside(chain[i - 1].x, chain[i - 1].y, d, layer);
        }
    }

    void LayRoad(HexPos from, HexPos to, HexsideLayer layer)
    {
        std::vector<HexPos> chain{from};
        // StepToward is greedy and can swing between two hexes in front of water, so the length is
        // capped. A road that reaches the cap is laid as far as it got.
        const int limit = 4 * (Width() + Height());
        while (!(chain.back() == to) && static_cast<int>(chain.size()) < limit)
            chain.push_back(StepToward(chain.back(), to, true));
        LayChain(chain, layer);
    }

    // East-west roads cross each river straight over its bridge hex; high roads run
    // north-south between the rivers.
    void MakeRoads()
    {
        for (int row : _layout.roadRows) {
            HexPos at(0, row);
            std::vector<HexPos> crossings;
            for (const HexPos& bridge : _layout.bridges)
                if (bridge.y == row)
                    crossings.push_back(bridge);
            // The road is built from west to east with at as its current end, so the crossings
            // have to come in that order.
            std::sort(crossings.begin(), crossings.end(), [](HexPos a, HexPos b) { return a.x < b.x; });
            for (const HexPos& bridge : crossings) {
                HexPos west, east;
                _map.Neighbour(Direction::DownLeft, bridge.x, bridge.y, west);
                _map.Neighbour(Direction::UpRight, bridge.x, bridge.y, east);
                LayRoad(at, west, HexsideLayer::Road);
                // The bridge hex is water, which LayRoad steers around, so the three hexes of the
                // crossing are laid directly. They run from DownLeft to UpRight, the same line on
                // which MarkHexes places the bridge.
                LayChain({west, bridge, east}, HexsideLayer::Road);
                at = east;
            }
            LayRoad(at, HexPos(Width() - 1, row), HexsideLayer::Road);
        }
        for (int column : HighRoadColumns())
            LayRoad(HexPos(column, 0), HexPos(column, Height() - 1), HexsideLayer::Pike);
        LayRoad(HexPos(Width() - 3, 0), HexPos(Width() - 3, Height() - 1), HexsideLayer::Rail);
    }

    std::vector<int> HighRoadColumns() const
    {
        // The roads stand near a sixth, a half and five sixths of the width, clear of the rivers
        // near one and two thirds. Dividing and multiplying by 2 rounds down to an even column: a
        // width of 130 gives 20, 64 and 108.
        return {Width() / 6 / 2 * 2, Width() / 2 / 2 * 2, 5 * Width() / 6 / 2 * 2};
    }

    void MakeVillages()
    {
        for (int column : HighRoadColumns())
            for (int row : _layout.roadRows) {
                const HexPos centre(column, row);
                // A crossing on water gets no village and no entry in the layout, so the village
                // count can be lower than roads times rows.
                if (IsWater(centre.x, centre.y))
                    continue;
                _layout.villages.push_back(centre);
                _map.SetTerrain(centre.x, centre.y, TerrainType::Village);
                // The ring around the centre becomes village too, with about one hex in five an
                // orchard. Water keeps its terrain, so a village never dams a river.
                for (Direction d : AllDirections) {
                    HexPos next;
                    if (_map.Neighbour(d, centre.x, centre.y, next) && !IsWater(next.x, next.y))
                        _map.SetTerrain(next.x, next.y,
                                        Noise(next.x, next.y, 5) < 0.2 ? TerrainType::Orchard : TerrainType::Village);
                }
            }
        // A walled chateau beside the first village of the middle road.
        const HexPos chateau(Width() / 2 / 2 * 2 + 3, _layout.roadRows.front() + 3);
        // The map check must come first, as the terrain of a hex off the map must not be asked
        // for.
        if (_map.IsOnMap(chateau.x, chateau.y) && !IsWater(chateau.x, chateau.y)) {
            _map.SetTerrain(chateau.x, chateau.y, TerrainType::Chateau);
            // The gate is on the side towards the village, which lies to the west; the other five
            // sides are wall.
            for (Direction d : AllDirections)
                _map.SetHexside(chateau.x, chateau.y, d,
                                d == Direction::DownLeft ? HexsideLayer::Gate : HexsideLayer::Wall);
        }
    }

    // Features along a curve: every side between hexes on different sides of it.
    void EdgeLine(const std::function<bool(double, double)>& below, double fromX, double toX, HexsideLayer layer)
    {
        for (int x = 0; x < Width(); ++x) {
            // The column is tested with a margin of 1 because the exact test below uses the
            // midpoint between two hexes, which can lie inside the range when this hex's centre is
            // just outside.
            const double cx = HexCentreX(x, 0);
            if (cx < fromX - 1 || cx > toX + 1)
                continue;
            for (int y = 0; y < Height(); ++y)
                for (Direction d : {Direction::Up, Direction::UpRight, Direction::DownRight}) {
                    HexPos next;
                    if (!_map.Neighbour(d, x, y, next) || IsWater(x, y) || IsWater(next.x, next.y))
                        continue;
                    const double mx = (HexCentreX(x, y) + HexCentreX(next.x, next.y)) / 2;
                    if (mx < fromX || mx > toX)
                        continue;
                    // The side is marked when the curve passes between the two centres, which
                    // gives an unbroken line that follows the hexsides. It stops at rivers, since
                    // pairs with a water hex were skipped above.
                    if (below(HexCentreX(x, y), HexCentreY(x, y)) !=
                        below(HexCentreX(next.x, next.y), HexCentreY(next.x, next.y)))
                        _map.SetHexside(x, y, d, layer);
                }
        }
    }

    void MakeHexsideFeatures()
    {
        const double width = HexCentreX(Width() - 1, 0);
        // One band per road spacing, about ten rows beyond each road: base is 30.5, 70.5, 110.5
        // and so on. Even bands get a stream in the west and High sides in the east, odd ones a
        // creek and Embank.
        for (int band = 0; band * RoadSpacing + 30 < Height(); ++band) {
            const double base = band * RoadSpacing + 30.5;
            const HexsideLayer layer = band % 2 == 0 ? HexsideLayer::Stream : HexsideLayer::Creek;
            EdgeLine([base](double cx, double cy) { return cy > base + 2.5 * std::sin(cx / 6.0); }, 2, width / 4,
                     layer);
            EdgeLine([base](double cx, double cy) { return cy > base + 1.5 * std::sin(cx / 5.0) + 4; }, width / 2,
                     width * 0.7, band % 2 == 0 ? HexsideLayer::High : HexsideLayer::Embank);
        }
        for (int x = 0; x < Width(); ++x)
            for (int y = 0; y < Height(); ++y) {
                if (_map.Terrain(x, y) != TerrainType::Field)
                    continue;
                // A hedge needs a field on this side and clear ground on the other, so each side
                // is considered just once, from its field hex. The direction is folded into the
                // column for the noise, so that the sides of one hex are drawn separately, about
                // 30 in 100.
                for (Direction d : AllDirections) {
                    HexPos next;
                    if (_map.Neighbour(d, x, y, next) && _map.Terrain(next.x, next.y) == TerrainType::Clear &&
                        Noise(x * 6 + d.Index(), y, 6) < 0.3)
                        _map.SetHexside(x, y, d, HexsideLayer::Hedge);
                }
            }
        // The fort covers the three eastern and upper sides of the village's UpRight neighbour,
        // the hex that MarkHexes later gives an abatis.
        for (const HexPos& village : _layout.villages) {
            HexPos east;
            if (_map.Neighbour(Direction::UpRight, village.x, village.y, east))
                for (Direction d : {Direction::Up, Direction::UpRight, Direction::DownRight})
                    _map.SetHexside(east.x, east.y, d, HexsideLayer::Fort);
        }
        // About three water hexes in 100 get a path on their DownLeft side, away from the road
        // bridges. The columns at the edges are left out so that there is a hex on the other side.
        for (int y = 0; y < Height(); ++y)
            for (int x = 1; x < Width() - 1; ++x)
                if (IsWater(x, y) && Noise(x, y, 7) < 0.03 && !IsNearRoadRow(y, 3))
                    _map.SetHexside(x, y, Direction::DownLeft, HexsideLayer::Path);
    }

    void MakeLabels()
    {
        int number = 0;
        for (const HexPos& village : _layout.villages) {
            const std::string name = "Village " + std::to_string(++number);
            _map.Labels().Append(MapLabel(MapPoint(village.x, village.y - 1.5), 2, 1, 0, XCString(name.c_str())));
        }
        // The label sits at row 2, where 3 * sin(2 / 13) rounds to 0 and the river is still at its
        // base column; 1.5 puts the text just beside the water.
        _map.Labels().Append(MapLabel(MapPoint(Width() / 3 + 1.5, 2), 3, 0, 1, XCString("West River")));
        _map.Labels().Append(MapLabel(MapPoint(2 * Width() / 3 + 1.5, 2), 3, 0, 1, XCString("East River")));
    }

    Map& _map;
    MapLayout& _layout;
};

// ---- The order of battle ----

class OrderOfBattleText {
public:
    // Units of one corps: three divisions of four brigades of six units and a battery, a
    // cavalry brigade of four regiments and a horse battery, and the corps battery.
    static constexpr int UnitsPerCorps = 3 * (4 * 6 + 1) + 5 + 1;

    std::string Make(int frenchCorps, int alliedCorps)
    {
        // Assigning instead of appending lets Make be called again on the same object.
        _text = "2\n";
        _text += "French A Grande Armee\n";
        Block(0, [&] {
            Line(1, "L 5 5 0 Marshal Primus");
            for (int corps = 1; corps <= frenchCorps; ++corps)
                Corps(1, corps, "Corps");
            ReserveDivision(1);
        });
        _text += "French S 500 0 Grand Park\n";
        const char* nations[] = {"Austrian", "Prussian", "Russian"};
        for (int nation = 0; nation < 3; ++nation) {
            std::vector<int> corpsNumbers;
            // The corps are dealt out in turn: with seven, the Austrians get 1, 4 and 7, the
            // Prussians 2 and 5, the Russians 3 and 6. A nation left without a corps is skipped,
            // so no empty wing is written.
            for (int corps = 1 + nation; corps <= alliedCorps; corps += 3)
                corpsNumbers.push_back(corps);
            if (corpsNumbers.empty())
                continue;
            _text += std::string(nations[nation]) + " W " + nations[nation] + " Wing\n";
            Block(0, [&] {
                Line(1, std::string("L 4 4 0 General ") + nations[nation]);
                for (int corps : corpsNumbers)
                    Corps(1, corps, "Allied Corps");
                // Only the first allied nation gets a reserve, so each side has one, as the French
                // do above.
                if (nation == 0)
                    ReserveDivision(1);
            });
            _text += std::string(nations[nation]) + " S 500 0 " + nations[nation] + " Park\n";
        }
        return _text;
    }

private:
    void Line(int tabs, const std::string& line)
    {
        _text += std::string(static_cast<std::size_t>(tabs), '\t') + line + "\n";
    }

    // Begin and End stand one tab deeper than the formation's own line, level with its children.
    // Children must therefore be written at tabs + 1, as the callers do.
    void Block(int tabs, const std::function<void()>& children)
    {
        Line(tabs + 1, "Begin");
        children();
        Line(tabs + 1, "End");
    }

    void Formation(int tabs, char code, const std::string& name, const std::function<void()>& children)
    {
        Line(tabs, std::string(1, code) + " " + name);
        Block(tabs, children);
    }

    void Corps(int tabs, int corps, const std::string& word)
    {
        const std::string name = word + " " + std::to_string(corps);
        Formation(tabs, 'C', name, [&] {
            Line(tabs + 1, "L 4 4 0 Commander of " + name);
            for (int division = 1; division <= 3; ++division)
                Division(tabs + 1, name + " Division " + std::to_string(division));
            // PlaceSide finds the formation to hold fixed by the words "Cavalry of" at the start
            // of this name, so the name may not change on its own.
            Formation(tabs + 1, 'B', "Cavalry of " + name, [&] {
                Line(tabs + 2, "L 3 4 0 Cavalry General of " + name);
                Line(tabs + 2, "U 450 5 H S 0 4 Heavy Horse, " + name);
                Line(tabs + 2, "U 420 4 D M 0 6 Dragoons, " + name);
                Line(tabs + 2, "U 400 5 L S 0 5 Hussars, " + name);
                Line(tabs + 2, "U 380 4 L K 0 5 Chasseurs, " + name);
                Line(tabs + 2, "U 6 4 C W 0 11 Horse Battery, " + name);
            });
            Line(tabs + 1, "U 8 4 A H 0 10 Corps Battery, " + name);
        });
    }

    void Division(int tabs, const std::string& name)
    {
        Formation(tabs, 'D', name, [&] {
            Line(tabs + 1, "L 3 4 0 Commander of " + name);
            for (int brigade = 1; brigade <= 4; ++brigade) {
                const std::string brigadeName = name + " Brigade " + std::to_string(brigade);
                Formation(tabs + 1, 'B', brigadeName, [&] {
                    Line(tabs + 2, "L 2 3 0 Commander of " + brigadeName);
                    // The first number rises by 20 per battalion, from 580 for the first to 660
                    // for the fifth.
                    for (int battalion = 1; battalion <= 5; ++battalion)
                        Line(tabs + 2, "U " + std::to_string(560 + 20 * battalion) + " 4 I M 0 1 Battalion " +
                                           std::to_string(battalion) + ", " + brigadeName);
                    Line(tabs + 2, "U 500 5 V R 0 2 Light Battalion, " + brigadeName);
                });
            }
            Line(tabs + 1, "U 8 4 A C 0 10 Battery, " + name);
            Line(tabs + 1, "S 400 0 Train, " + name);
        });
    }

    // Six units that come on top of UnitsPerCorps. PlaceSide recognises them by the word "Reserve"
    // at the start of the division's or brigade's name and schedules them as reinforcements
    // instead of placing them.
    void ReserveDivision(int tabs)
    {
        Formation(tabs, 'D', "Reserve Division", [&] {
            Line(tabs + 1, "L 3 4 0 Commander of the Reserve");
            Formation(tabs + 1, 'B', "Reserve Brigade", [&] {
                Line(tabs + 2, "L 2 4 0 Commander of the Reserve Brigade");
                for (int battalion = 1; battalion <= 4; ++battalion)
                    Line(tabs + 2, "U 600 5 G M 0 3 Reserve Battalion " + std::to_string(battalion));
                Line(tabs + 2, "U 240 4 P M 0 8 Reserve Pioneers");
            });
            Line(tabs + 1, "U 6 5 A H 0 10 Reserve Battery");
        });
    }

    std::string _text;
};

// ---- The parameter data ----

const char* const ParameterText =
    "Vellmoor Parameter Data 1\n"
    "General Data\n    Title: Large generated battle\n    Bridge Damage Value: 20\n"
    "Time Parameters\n    Dawn: 5:00\n    Dusk: 19:00\n    Day Turn: 20\n    Night Turn: 60\n"
    "Stacking Parameters\n    Max Stacking: 2000\n    Skirmisher Fraction: 1/8\n    Squadron Fraction: 1/4\n"
    "Extended Line Values\n    2-Line Infantry: 600\n    3-Line Infantry: 900\n"
    "Fatigue Parameters\n    Max Fatigue: 900\n    Day Recovery: 10\n    Night Recovery: 30\n"
    "Movement Parameters\n    Infantry Allow: 10\n    Heavy Cavalry Allow: 20\n    Artillery Allow: 10\n"
    "    Supply Allow: 10\n    Bridge Movement Cost: 1\n    Rear Move: 2\n"
    "Line Infantry Movement Costs\n    Terrain: 0 2 0 5 3 6 3 4 3 4 2\n    Hexside: 2 1 1 1 2 2 1 2 2 0 2 3\n"
    "    Elevation: 1\n"
    "Column Infantry Movement Costs\n    Terrain: 0 2 0 4 3 6 2 3 2 4 2\n    Hexside: 2 1 1 1 2 3 2 3 3 0 3 4\n"
    "    Elevation: 1\n"
    "Cavalry Movement Costs\n    Terrain: 0 2 0 8 4 10 4 8 4 6 3\n    Hexside: 2 1 1 1 4 6 4 0 4 0 6 0\n"
    "    Elevation: 2\n"
    "Artillery Movement Costs\n    Terrain: 0 3 0 0 5 0 0 0 3 8 4\n    Hexside: 2 1 1 1 4 0 4 0 6 0 0 0\n"
    "    Elevation: 2\n"
    "Supply Wagon Movement Costs\n    Terrain: 0 3 0 0 6 0 0 0 3 0 4\n    Hexside: 2 1 1 1 5 0 0 0 0 0 0 0\n"
    "    Elevation: 2\n"
    "Terrain Combat Modifiers\n    Terrain: 0 0 0 -25 -10 0 -30 -50 -35 -10 0\n"
    "    Hexside: 0 0 0 0 -10 0 -15 -30 -25 0 -30 -50\n"
    "Weapon Data\n"
    "    Weapon: C\n        Fire Values: 6 4.5 3.5 3 2.5 2 1.6 1.3 1 0.8\n"
    "    Weapon: H\n        Fire Values: 8 6 4.5 3.5 3 2.5 2.2 1.8 1.5 1.2 1 0.8\n"
    "    Weapon: K\n        Fires Mounted: Yes\n        Fire Values: 0.8 0.4\n"
    "    Weapon: M\n        Fire Values: 2 1.2 0.5\n"
    "    Weapon: R\n        Fire Values: 2 1.6 1.2 0.8 0.4\n"
    "    Weapon: W\n        Fire Values: 5 3.5 2.5 2 1.5 1.2 1 0.8\n"
    "Weather\n    Name: Clear\n        From: 1809 7 1 5 0\n"
    "    Name: Rain\n        From: 1809 7 1 14 0\n        Chance: 30\n        Visibility: 5\n"
    "        Move Cost: 120\n        Fire Mod: 70\n";

// The built-in text goes through the engine's reader first and the table is then written by its
// writer, so a mistake in the text is reported here instead of reaching the file. nationCount has
// to match the slots of the order of battle.
bool WriteParameters(const std::string& path, int nationCount, std::string& error)
{
    ParameterData table;
    table.Reset(nationCount);
    std::istringstream in(ParameterText);
    FileError readError;
    if (!WithErrorText(ParameterDataFile::Read(in, LargeBattleParameters, table, readError), readError, error))
        return false;
    return WriteFileSafely(
        path, [&](std::ostream& out) { return ParameterDataFile::Write(out, table); }, error);
}

// ---- The scenario ----

class ScenarioMaker {
public:
    ScenarioMaker(Forces& forces, const MapLayout& layout) : _forces(forces), _layout(layout) {}

    bool Make(std::string& error)
    {
        // Forces derives from Date; the cast assigns just that part, the current time of 8:00, and
        // leaves the rest of the object alone.
        static_cast<Date&>(_forces) = Date(1809, 7, 1, 8, 0);
        _forces.SetTitle("Large generated battle");
        _forces.SetTurnPosition(0, MovementPhase, 1, 30);
        _forces.SetLossValues({1, 1}, {2, 2}, {3, 3}, {2, 2});
        _forces.SetVictoryLevels(-200, -50, 50, 200);
        _forces.SetRules(OptionalRule::ManualDefensiveFire | OptionalRule::FlankMoraleModifier |
                         OptionalRule::MeleeTerrainModifiers);
        _forces.SetWeather(1);
        // The posture numbers, 3 for side 0 and 1 for side 1, are the same as the orders in
        // AddScriptEntries and should be changed together.
        for (int slot = 0; slot < _forces.Oob().SlotCount(); ++slot) {
            _forces.SetArtilleryAmmo(slot, 200);
            _forces.SetAIPosture(slot, SideOfSlot(slot) == 0 ? 3 : 1);
        }
        for (int side = 0; side < 2; ++side)
            if (!PlaceSide(side, error))
                return false;
        MarkHexes();
        return true;
    }

private:
    int Width() const { return _forces.Width(); }
    int Height() const { return _forces.Height(); }

    static bool NameStartsWith(const Item* item, const char* prefix)
    {
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test that does not scan the whole name.
        return std::string(item->Name().Text()).rfind(prefix, 0) == 0;
    }

    // The hexes of a side's half, nearest the middle first, every second row and column
    // when there is room for that.
    std::vector<HexPos> Positions(int side, int needed) const
    {
        // The loose grid is tried first and the dense one only if it has too few hexes. If both
        // fall short the result is empty, which PlaceSide reports as a map that is too small.
        for (int step : {2, 1}) {
            std::vector<HexPos> positions;
            for (int i = 0; i < Width() / 2 - 6; i += step) {
                // The first columns lie six to each side of the middle. On a map 200 wide side 0
                // starts at 94 and goes west, side 1 at 106 and goes east, which leaves a strip
                // between the armies.
                const int x = side == 0 ? Width() / 2 - 6 - i : Width() / 2 + 6 + i;
                if (x < 2 || x > Width() - 3)
                    break;
                for (int y = 3; y < Height() - 3; y += step) {
                    const TerrainType terrain = _forces.Terrain(x, y);
                    if (terrain != TerrainType::Water && terrain != TerrainType::Blocked)
                        positions.push_back(HexPos(x, y));
                }
            }
            if (static_cast<int>(positions.size()) >= needed)
                return positions;
        }
        return {};
    }

    bool PlaceSide(int side, std::string& error)
    {
        ItemView leaves;
        std::vector<Item*> onMap;
        std::vector<Item*> reserve;
        Item* fixedFormation = nullptr;
        Item* lastBrigade = nullptr;
        for (const auto& owned : _forces.Oob().Items()) {
            Item* top = owned.get();
            // Top items that are not formations, such as the supply parks, are neither placed nor
            // scheduled.
            if (SideOfSlot(top->NationSlot()) != side || top->Kind() > LastFormationKind)
                continue;
            ItemView formations;
            top->CollectFormations(formations);
            for (XCList<Item*>::Node* f = formations.First(); f; f = f->_next) {
                // The first cavalry brigade found is kept and the last ordinary brigade wins,
                // since the second test overwrites its result each time. Reserve brigades are left
                // out because they are not on the map at the start.
                if (!fixedFormation && NameStartsWith(f->_item, "Cavalry of"))
                    fixedFormation = f->_item;
                if (f->_item->Kind() == KindBrigade && !NameStartsWith(f->_item, "Reserve"))
                    lastBrigade = f->_item;
            }
            // The view is shared by all rounds of the loop; without clearing it the leaves of
            // earlier formations would be sorted in again.
            leaves.Clear();
            top->CollectLeaves(leaves);
            for (XCList<Item*>::Node* leaf = leaves.First(); leaf; leaf = leaf->_next) {
                // The parent covers the battery directly under the reserve division, the
                // grandparent the units one level deeper in its brigade.
                const bool inReserve =
                    leaf->_item->Parent() &&
                    (NameStartsWith(leaf->_item->Parent(), "Reserve") ||
                     (leaf->_item->Parent()->Parent() && NameStartsWith(leaf->_item->Parent()->Parent(), "Reserve")));
                (inReserve ? reserve : onMap).push_back(leaf->_item);
            }
        }
        // Leaders are not counted because they take no hex of their own. Supply trains do, so this
        // is more than the number of units.
        const int pieces = static_cast<int>(
            std::count_if(onMap.begin(), onMap.end(), [](const Item* item) { return item->Kind() != KindLeader; }));
        const std::vector<HexPos> positions = Positions(side, pieces);
        if (positions.empty()) {
            error = "the map is too small for the units of side " + std::to_string(side);
            return false;
        }
        const Direction facing = side == 0 ? Direction::UpRight : Direction::DownLeft;
        std::size_t next = 0;
        std::vector<Item*> waitingLeaders;
        for (Item* item : onMap) {
            // Leaders wait for the next piece and share its hex. The order of battle names a
            // formation's leader before its troops, so the marshal and the commanders of the first
            // corps, division and brigade can all stand with the first battalion.
            if (item->Kind() == KindLeader) {
                waitingLeaders.push_back(item);
                continue;
            }
            // The index stays in range because Positions returned at least as many hexes as there
            // are pieces.
            const HexPos hex = positions[next++];
            Place(item, hex, facing, fixedFormation);
            for (Item* leader : waitingLeaders)
                Place(leader, hex, facing, fixedFormation);
            waitingLeaders.clear();
        }
        Schedule(side, reserve, facing);
        if (fixedFormation)
            AddRelease(fixedFormation);
        if (lastBrigade)
            AddWithdrawal(lastBrigade);
        AddScriptEntries(side);
        return true;
    }

    void Place(Item* item, HexPos hex, Direction facing, const Item* fixedFormation)
    {
        UnitState record(item);
        record.facing = facing;
        // Units of the fixed formation are marked here, and AddRelease schedules the release for
        // the same formation; one without the other would leave the plan half made.
        if (fixedFormation && fixedFormation->Contains(item))
            record.flags |= UnitFlag::Fixed;
        _forces.PlaceUnit(record, hex.x, hex.y, false);
    }

    void Schedule(int side, const std::vector<Item*>& reserve, Direction facing)
    {
        if (reserve.empty())
            return;
        const int row = _layout.roadRows.front();
        // The reserve arrives where a road meets the side's own map edge, which is also one of its
        // supply sources.
        const HexPos edge(side == 0 ? 0 : Width() - 1, row);
        Reinforcement reinforcement;
        reinforcement.arrival = Date(1809, 7, 1, 10, 0);
        reinforcement.chance = 70;
        reinforcement.group.id = side + 1;
        reinforcement.group.hex = edge;
        for (Item* item : reserve) {
            UnitState record(item);
            record.facing = facing;
            record.flags |= UnitFlag::Travel;
            reinforcement.group.units.Append(record);
        }
        // The two entry hexes are weighted 60 and 40, which makes 100. With a single road row both
        // name the same hex.
        reinforcement.entries.Append(ReinforcementEntry{edge, 60});
        reinforcement.entries.Append(ReinforcementEntry{HexPos(edge.x, _layout.roadRows.back()), 40});
        _forces.ScheduledReinforcements().Append(reinforcement);
    }

    void AddRelease(Item* formation)
    {
        Release release;
        release.date = Date(1809, 7, 1, 10, 0);
        release.chance = 50;
        release.organisation = formation;
        _forces.ScheduledReleases().Append(release);
    }

    void AddWithdrawal(Item* formation)
    {
        Withdrawal withdrawal;
        withdrawal.date = Date(1809, 7, 1, 14, 0);
        withdrawal.chance = 50;
        withdrawal.organisation = formation;
        _forces.ScheduledWithdrawals().Append(withdrawal);
    }

    void AddScriptEntries(int side)
    {
        AIScript& script = _forces.AIScriptAt(0);
        script.name = "Generated plan";
        // Both sides write to the same script, so numbering goes on from the entries already
        // there.
        int number = script.entries.Count();
        for (const auto& top : _forces.Oob().Items()) {
            if (SideOfSlot(top->NationSlot()) != side || top->Kind() > LastFormationKind)
                continue;
            ItemView formations;
            top->CollectFormations(formations);
            for (XCList<Item*>::Node* f = formations.First(); f; f = f->_next) {
                if (f->_item->Kind() != KindCorps)
                    continue;
                AIScriptEntry entry;
                entry.organisation = f->_item;
                entry.date = Date(1809, 7, 1, 8, 0);
                // The index is taken before number is raised. With six villages and two corps a
                // side, side 0 is sent to villages 0 and 1 as entries 1 and 2, and side 1 to 2 and
                // 3 as entries 3 and 4. The remainder starts over when there are more corps than
                // villages.
                entry.objective = _layout.villages.empty()
                                      ? HexPos(Width() / 2, Height() / 2)
                                      : _layout.villages[static_cast<std::size_t>(number) % _layout.villages.size()];
                entry.order = side == 0 ? 3 : 1;
                entry.number = ++number;
                script.entries.Append(entry);
            }
        }
    }

    void MarkHexes()
    {
        for (const HexPos& village : _layout.villages) {
            ObjectiveHex objective;
            objective.value = 5;
            // The middle road's column was rounded down to an even number and can be one off the
            // exact middle, so a distance of 1 still counts as the middle: at width 130 it is 64
            // against 65.
            objective.holder = std::abs(village.x - Width() / 2) <= 1 ? -1 : village.x < Width() / 2 ? 1 : 0;
            _forces.SetObjective(village.x, village.y, objective);
        }
        for (const HexPos& bridge : _layout.bridges)
            _forces.SetBridge(bridge.x, bridge.y, Bridge{DirectionSet(Direction::UpRight), 200});
        // Each road gets a source at both ends, the western for side 0 and the eastern for side 1,
        // behind the half in which that side is placed.
        for (int row : _layout.roadRows) {
            _forces.SetSupplySource(0, row, 0);
            _forces.SetSupplySource(Width() - 1, row, 1);
        }
        for (const HexPos& village : _layout.villages) {
            HexPos east;
            if (_forces.Neighbour(Direction::UpRight, village.x, village.y, east))
                _forces.SetFortification(east.x, east.y, FortificationBits::Abatis);
            _forces.SetBreastworks(village.x, village.y, DirectionSet(Direction::UpRight | Direction::DownRight));
        }
    }

    Forces& _forces;
    const MapLayout& _layout;
};

bool MakeFolders(const std::string& folder, std::string& error)
{
    for (const char* sub : {"Maps", "OOBs", "Data", "Scenarios", "Saves", "Logs"}) {
        // The version with an error code reports failure through it instead of throwing. A folder
        // that already exists is no error, so the tool can run again in the same place.
        std::error_code code;
        std::filesystem::create_directories(std::filesystem::path(folder) / sub, code);
        if (code) {
            error = "cannot create " + (std::filesystem::path(folder) / sub).string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

// Leaders and supply trains are left out, and so are the reserves, which wait off the map.
int CountUnitsOnMap(const Forces& forces)
{
    int count = 0;
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y)
            for (const XCList<UnitState>::Node* node = forces.HexUnits(x, y).First(); node; node = node->_next)
                if (node->_item.item && node->_item.item->Kind() == KindUnit)
                    ++count;
    return count;
}

} // namespace

// Returns true with a summary in report, or false with the reason in it. The sizes are checked
// before anything is written; a later failure leaves the folders and files made so far in place.
bool MakeLargeBattle(const std::string& folder, const LargeBattleSize& size, std::string& report)
{
    if (size.width < MinLargeBattleSide || size.width > Map::MaxSide || size.height < MinLargeBattleSide ||
        size.height > Map::MaxSide) {
        report = "the map size must lie within " + std::to_string(MinLargeBattleSide) + " to " +
                 std::to_string(Map::MaxSide) + " hexes each way";
        return false;
    }
    if (size.units < MinLargeBattleUnits || size.units > MaxLargeBattleUnits) {
        report = "the number of units must lie within " + std::to_string(MinLargeBattleUnits) + " to " +
                 std::to_string(MaxLargeBattleUnits);
        return false;
    }
    if (!MakeFolders(folder, report))
        return false;
    // The files are written with full paths, but Forces is given paths relative to the game's
    // home, such as Maps/..., so the home must be set before loading. It stays set after the
    // return.
    _GameHomeDirectory = folder;

    Map map(size.width, size.height);
    MapLayout layout;
    LargeMapMaker(map, layout).Make();
    const std::filesystem::path home(folder);
    if (!map.SaveMapFile((home / "Maps" / LargeBattleMap).string(), report))
        return false;

    // Both divisions round up so that the armies are never smaller than asked. For 1000 units each
    // side needs 500, and (500 + 80) / 81 gives 7 corps with 567 units; the six reserves come on
    // top.
    const int perSide = (size.units + 1) / 2;
    const int corps = (perSide + OrderOfBattleText::UnitsPerCorps - 1) / OrderOfBattleText::UnitsPerCorps;
    OrderOfBattle oob;
    std::istringstream oobText(OrderOfBattleText().Make(corps, corps));
    FileError readError;
    // The text is parsed and written out again by the engine, so the file has the form the engine
    // itself produces. The parsed order of battle also supplies the slot count for the parameters,
    // which is why it comes first.
    if (!WithErrorText(oob.Read(oobText, LargeBattleOrderOfBattle, readError), readError, report) ||
        !WriteOrderOfBattlePath((home / "OOBs" / LargeBattleOrderOfBattle).string(), oob, report))
        return false;
    if (!WriteParameters((home / "Data" / LargeBattleParameters).string(), oob.SlotCount(), report))
        return false;

    // The battle is loaded from the files just written, which also proves that they can be read.
    // The items placed by ScenarioMaker are those of this object's own order of battle; layout
    // still fits because the map is the same.
    Forces forces;
    forces.SetFilePaths((std::string("Maps/") + LargeBattleMap).c_str(),
                        (std::string("OOBs/") + LargeBattleOrderOfBattle).c_str(),
                        (std::string("Data/") + LargeBattleParameters).c_str());
    if (!WithErrorText(forces.Load(), forces.LoadError(), report))
        return false;
    if (!ScenarioMaker(forces, layout).Make(report))
        return false;
    const std::string scenario = (home / "Scenarios" / LargeBattleScenario).string();
    if (!forces.SaveBattle(scenario, report))
        return false;
    report = scenario + ": " + std::to_string(forces.Width()) + " x " + std::to_string(forces.Height()) + " hexes, " +
             std::to_string(CountUnitsOnMap(forces)) + " units on the map, " +
             std::to_string(forces.ScheduledReinforcements().Count()) + " reinforcements";
    return true;
}
