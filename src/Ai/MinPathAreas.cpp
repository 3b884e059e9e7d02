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

std::size_t StepOf(int hexIndex, Direction d)
{
    return static_cast<std::size_t>(hexIndex) * 6 + static_cast<std::size_t>(d.Index());
}

} // namespace

void MinPathAreas::Build(const Key& key, const Map& map, const MayStep& mayStep)
{
    Areas& areas = _areas[key];
    areas.width = map.Width();
    areas.steps.assign(static_cast<std::size_t>(map.Width()) * map.Height() * 6, -1);
    Label(areas, map, mayStep);
    areas.checked = true;
}

// Each step is asked of mayStep once, and its answer kept: the test of a hex's entry and the
// joins of its pairs ask the same steps, and a later Restep compares with them.
void MinPathAreas::Label(Areas& areas, const Map& map, const MayStep& mayStep)
{
    const int width = areas.width;
    const auto indexOf = [width](HexPos hex) { return hex.y * width + hex.x; };
    const auto may = [&](HexPos from, Direction d, HexPos to) {
        signed char& known = areas.steps[StepOf(indexOf(from), d)];
        if (known < 0)
            known = mayStep(from, to) ? 1 : 0;
        return known != 0;
    };
    const std::size_t hexes = static_cast<std::size_t>(width) * map.Height();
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
    areas.label.resize(hexes);
    for (std::size_t i = 0; i < hexes; ++i)
        areas.label[i] = enterable[i] ? Root(parent, static_cast<int>(i)) : -1;
}

// The labels are the areas of the steps answered true: each join was made over one, and
// each pair left unasked was already joined by them or is joined by its other step. So
// while the kept answers stay true the labels stay too, whatever the steps never asked now
// answer; when one changed, the labelling starts over, asking the others anew as needed.
void MinPathAreas::Restep(std::span<const HexPos> hexes, const Map& map, const MayStepOf& mayStepOf)
{
    for (auto& entry : _areas) {
        // Named references: clang 14 cannot capture a structured binding in the lambda below.
        Areas& areas = entry.second;
        const Key& key = entry.first;
        areas.checked = false;
        const MayStep mayStep = mayStepOf(key);
        bool changed = false;
        const auto ask = [&](HexPos from, Direction d, HexPos to) {
            signed char& kept = areas.steps[StepOf(from.y * areas.width + from.x, d)];
            if (kept < 0)
                return;
            const signed char now = mayStep(from, to) ? 1 : 0;
            changed = changed || kept != now;
            kept = now;
        };
        for (const HexPos hex : hexes)
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                HexPos next;
                if (!map.Neighbour(d, hex.x, hex.y, next))
                    continue;
                ask(hex, d, next);
                ask(next, d.Opposite(), hex);
            }
        if (changed)
            Label(areas, map, mayStep);
    }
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
