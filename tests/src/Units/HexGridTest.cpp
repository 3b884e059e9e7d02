// Sizing the per-hex grids of the battle state again: every cell takes the initial value,
// whatever the grid held before and whatever its earlier size.
#include "HexGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A cell that is copied byte for byte, with a non-zero part.
struct Pair {
    std::int16_t first = 0;
    std::int16_t second = 0;
    friend bool operator==(const Pair&, const Pair&) = default;
};

template <typename T> void ExpectEveryCell(const HexGrid<T>& grid, const T& value, const std::string& where)
{
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            ASSERT_TRUE(grid[x][y] == value) << where << " at " << x << "," << y;
}

// Fills a grid with values that differ from cell to cell, then sizes it again.
template <typename T, typename Make> void CheckReallocation(const T& initial, Make make)
{
    const int sizes[][2] = {{5, 4}, {5, 4}, {3, 2}, {7, 9}, {0, 0}, {2, 6}};
    HexGrid<T> grid;
    for (const auto& size : sizes) {
        for (int x = 0; x < grid.Width(); ++x)
            for (int y = 0; y < grid.Height(); ++y)
                grid[x][y] = make(x * 31 + y + 1);
        grid.Allocate(size[0], size[1], initial);
        const std::string where = std::to_string(size[0]) + " x " + std::to_string(size[1]);
        EXPECT_EQ(grid.Width(), size[0]) << where;
        EXPECT_EQ(grid.Height(), size[1]) << where;
        ExpectEveryCell(grid, initial, where);
    }
}

TEST(HexGrid, AllocatingAgainGivesEveryCellTheInitialValue)
{
    CheckReallocation<std::int32_t>(0, [](int n) { return n; });
    CheckReallocation<std::int32_t>(-1, [](int n) { return n; });
    CheckReallocation<Pair>(Pair{}, [](int n) { return Pair{static_cast<std::int16_t>(n), 1}; });
    CheckReallocation<Pair>(Pair{0, 7}, [](int n) { return Pair{static_cast<std::int16_t>(n), 0}; });
    CheckReallocation<std::string>("", [](int n) { return std::to_string(n); });
    CheckReallocation<std::string>("x", [](int n) { return std::to_string(n); });
}

} // namespace
