// Synthetic grids for the path solver's tests and benchmarks: hex grids (columns, odd columns
// half a hex lower) and 8-neighbour square grids with a cost per cell. A step costs what the
// cell it enters costs; impassable cells are offered as impassable steps.
#pragma once

#include "astar/Graph.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <utility>
#include <vector>

enum class GridShape { Hex, EightNeighbour };

inline const char* ShapeName(GridShape shape) { return shape == GridShape::Hex ? "hex" : "8-neighbour"; }

class GridGraph : public astar::Graph {
public:
    GridGraph(int width, int height, GridShape shape, std::vector<float> cellCosts)
        : _width(width), _height(height), _shape(shape), _costs(std::move(cellCosts))
    {
        if (std::has_single_bit(static_cast<unsigned>(width)))
            _widthShift = std::countr_zero(static_cast<unsigned>(width));
        for (int parity = 0; parity < 2; ++parity) {
            const std::span<const Offset> offsets = Offsets(parity);
            for (std::size_t i = 0; i < offsets.size(); ++i)
                _steps[parity][i] = offsets[i].dy * width + offsets[i].dx;
        }
        for (float cost : _costs) {
            if (cost != astar::kImpassable)
                _minCost = std::min(_minCost, cost);
        }
    }

    // Cells cost whole numbers 1 to 9 (wholeCosts) or any value from 1 to 10; blockedShare of
    // them are impassable.
    static GridGraph Random(int width, int height, GridShape shape, std::uint32_t seed, double blockedShare,
                            bool wholeCosts)
    {
        std::mt19937 random(seed);
        std::vector<float> costs(static_cast<std::size_t>(width) * height);
        for (float& cost : costs) {
            const double roll = static_cast<double>(random()) / 4294967296.0;
            if (roll < blockedShare)
                cost = astar::kImpassable;
            else if (wholeCosts)
                cost = static_cast<float>(random() % 9 + 1);
            else
                cost = 1.0f + 9.0f * static_cast<float>(random() >> 8) / 16777216.0f;
        }
        return GridGraph(width, height, shape, std::move(costs));
    }

    static GridGraph Uniform(int width, int height, GridShape shape, float cost)
    {
        return GridGraph(width, height, shape, std::vector<float>(static_cast<std::size_t>(width) * height, cost));
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::size_t StateCount() const { return _costs.size(); }
    astar::State StateOf(int x, int y) const { return static_cast<astar::State>(y * _width + x); }
    // A width that is a power of two is split off with a shift: the benchmarks measure the
    // solver, not divisions of their graph.
    int X(astar::State s) const
    {
        return static_cast<int>(_widthShift >= 0 ? s & (static_cast<astar::State>(_width) - 1)
                                                 : s % static_cast<astar::State>(_width));
    }
    int Y(astar::State s) const
    {
        return static_cast<int>(_widthShift >= 0 ? s >> _widthShift : s / static_cast<astar::State>(_width));
    }
    bool Passable(astar::State s) const { return _costs[s] != astar::kImpassable; }
    void SetCost(astar::State s, float cost) { _costs[s] = cost; }

    // Steps between two cells over open ground.
    int Distance(astar::State a, astar::State b) const
    {
        if (_shape == GridShape::EightNeighbour)
            return std::max(std::abs(X(a) - X(b)), std::abs(Y(a) - Y(b)));
        const int dq = X(a) - X(b);
        const int dr = Row(a) - Row(b);
        return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
    }

    float EstimateCost(astar::State a, astar::State b) override
    {
        return _minCost * static_cast<float>(Distance(a, b));
    }

    std::size_t FillAdjacentStates(astar::State state, std::span<astar::StateCost, astar::kAdjacentRoom> out) override
    {
        ++adjacentCalls;
        const int x = X(state);
        const int y = Y(state);
        const std::span<const Offset> offsets = Offsets(x);
        astar::StateCost* next = out.data();
        if (x > 0 && y > 0 && x + 1 < _width && y + 1 < _height) {
            // Inside the border every neighbour is there, a fixed step away in the states.
            const int* const steps = _steps[x & 1];
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                const auto to = static_cast<astar::State>(static_cast<int>(state) + steps[i]);
                *next++ = {to, _costs[to]};
            }
            return offsets.size();
        }
        for (const Offset& offset : offsets) {
            const int nx = x + offset.dx;
            const int ny = y + offset.dy;
            if (nx < 0 || ny < 0 || nx >= _width || ny >= _height)
                continue;
            const astar::State to = StateOf(nx, ny);
            *next++ = {to, _costs[to]};
        }
        return static_cast<std::size_t>(next - out.data());
    }

    // The same neighbours as a list, for the reference searches.
    void AdjacentStates(astar::State state, std::vector<astar::StateCost>& out) override
    {
        astar::StateCost room[astar::kAdjacentRoom];
        const std::size_t count = FillAdjacentStates(state, room);
        out.insert(out.end(), room, room + count);
    }

    void DescribeState(astar::State) override {}

    std::uint64_t adjacentCalls = 0;

private:
    struct Offset {
        int dx, dy;
    };
    static constexpr Offset kSquare[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    static constexpr Offset kEvenColumn[] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}};
    static constexpr Offset kOddColumn[] = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

    // Up, up-right, down-right, down, down-left, up-left for hexes; the eight around a square.
    std::span<const Offset> Offsets(int x) const
    {
        if (_shape == GridShape::EightNeighbour)
            return kSquare;
        return x % 2 == 0 ? std::span<const Offset>(kEvenColumn) : std::span<const Offset>(kOddColumn);
    }

    // The hex's row in axial coordinates.
    int Row(astar::State s) const { return Y(s) - (X(s) - (X(s) & 1)) / 2; }

    int _width;
    int _steps[2][8] = {}; // from a state to each neighbour inside the border, by column parity
    int _widthShift = -1;  // log2 of the width when it is a power of two
    int _height;
    GridShape _shape;
    std::vector<float> _costs;
    float _minCost = astar::kImpassable;
};
