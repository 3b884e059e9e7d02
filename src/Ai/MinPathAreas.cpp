// The areas of the map a class of mover's steps join, labelled by union and find.
#include "MinPathAreas.h"

#include <algorithm>
#include <numeric>

namespace {

int Root(std::vector<int>& parent, int index)
{
    while (parent[index] != index) {
        parent[index] = parent[parent[index]];
        index = parent[index];
    }
    return index;
}

} // namespace

// Each step is asked of mayStep once: the test of a hex's entry and the joins of its pairs
// ask the same steps.
void MinPathAreas::Build(const Key& key, const Map& map, const MayStep& mayStep)
{
    const int width = map.Width();
    const auto indexOf = [width](HexPos hex) { return hex.y * width + hex.x; };
    const std::size_t hexes = static_cast<std::size_t>(width) * map.Height();
    // By the index of the hex left and the direction of the step: -1 not asked yet, else the answer.
    std::vector<signed char> steps(hexes * 6, -1);
    const auto may = [&](HexPos from, Direction d, HexPos to) {
        signed char& known = steps[static_cast<std::size_t>(indexOf(from)) * 6 + static_cast<std::size_t>(d.Index())];
        if (known < 0)
            known = mayStep(from, to) ? 1 : 0;
        return known != 0;
    };
    // A hex one may only leave would join areas that no path joins.
    std::vector<char> enterable(hexes, 0);
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < width; ++x)
            for (Direction d = Direction::Up; d.IsHexside() && !enterable[indexOf(HexPos(x, y))]; d = d.Next()) {
                HexPos before;
                enterable[indexOf(HexPos(x, y))] =
                    map.Neighbour(d, x, y, before) && may(before, d.Opposite(), HexPos(x, y));
            }
    std::vector<int> parent(hexes);
    std::iota(parent.begin(), parent.end(), 0);
    for (int y = 0; y < map.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const HexPos hex(x, y);
            if (!enterable[indexOf(hex)])
                continue;
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                HexPos next;
                // Each pair of neighbours once, from the one of the lower index.
                if (!map.Neighbour(d, x, y, next) || indexOf(next) < indexOf(hex) || !enterable[indexOf(next)])
                    continue;
                // Every area's root is its hex of the least index, whatever the order of the
                // joins: a pair already in one area need not be asked.
                const int a = Root(parent, indexOf(hex));
                const int b = Root(parent, indexOf(next));
                if (a == b || (!may(hex, d, next) && !may(next, d.Opposite(), hex)))
                    continue;
                parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    Areas& areas = _areas[key];
    areas.width = width;
    areas.label.resize(hexes);
    for (std::size_t i = 0; i < hexes; ++i)
        areas.label[i] = enterable[i] ? Root(parent, static_cast<int>(i)) : -1;
}

bool MinPathAreas::MayJoin(const Key& key, HexPos from, HexPos goal, const Map& map, const MayStep& mayStep) const
{
    const Areas& areas = _areas.at(key);
    const auto labelOf = [&areas](HexPos hex) {
        return areas.label[static_cast<std::size_t>(hex.y) * areas.width + hex.x];
    };
    const int area = labelOf(goal);
    if (area < 0)
        return false;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos first;
        if (map.Neighbour(d, from.x, from.y, first) && labelOf(first) == area && mayStep(from, first))
            return true;
    }
    return false;
}
