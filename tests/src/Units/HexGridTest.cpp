// Sizing the per-hex grids of the battle state again: every cell takes the initial value,
// whatever the grid held before and whatever its earlier size; and the columns each access
// marks as possibly changed.
#include "HexGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Sized again as it was, a grid sets back the columns that may differ: after changes in a
// few columns, after a Fill with another value, and with another initial value.
TEST(HexGrid, SizingAgainAsItWasSetsBackEveryChangedColumn)
{
    HexGrid<std::int32_t> grid;
    grid.Allocate(6, 5, 0);
    grid.At(1, 2) = 3;
    grid[4][0] = 9;
    grid.Allocate(6, 5, 0);
    ExpectEveryCell(grid, 0, "after changes in two columns");
    for (int x = 0; x < grid.Width(); ++x)
        EXPECT_FALSE(grid.MayDiffer(x)) << x;
    grid.Fill(7);
    grid.Allocate(6, 5, 0);
    ExpectEveryCell(grid, 0, "after a fill");
    grid.At(5, 4) = 2;
    grid.Allocate(6, 5, -1);
    ExpectEveryCell(grid, -1, "with another initial value");
    grid.At(0, 0) = 4;
    grid.Allocate(6, 5, -1);
    ExpectEveryCell(grid, -1, "again with that value");
}

// Reset, and Allocate without a value, give every cell the value of the last Allocate,
// for cells that are not copied byte for byte too: at the same size and at another.
TEST(HexGrid, ResetAndSizingWithTheGridsOwnValueGiveTheLastInitialValue)
{
    HexGrid<std::string> grid;
    grid.Allocate(2, 2);
    ExpectEveryCell(grid, std::string(), "a new grid sized with its own value");
    grid.Allocate(4, 3, "x");
    grid.At(1, 2) = "changed";
    grid[3][0] = "changed";
    grid.Reset();
    ExpectEveryCell(grid, std::string("x"), "after Reset");
    grid.At(0, 1) = "changed";
    grid.Allocate(4, 3);
    ExpectEveryCell(grid, std::string("x"), "sized again as it was");
    grid.At(2, 2) = "changed";
    grid.Allocate(5, 2);
    EXPECT_EQ(grid.Width(), 5);
    EXPECT_EQ(grid.Height(), 2);
    ExpectEveryCell(grid, std::string("x"), "sized anew");
}

} // namespace

// The columns each kind of access leaves marked as possibly changed: every access that can
// change a cell marks, reading through a const grid does not, and sizing the grid or filling
// it with its initial value clears the marks.
// Such an access also changes the grid's edit mark; reads change neither.
TEST(HexGrid, EveryAccessThatCanChangeACellMarksItsColumn)
{
    struct Case {
        const char* what;
        void (*act)(HexGrid<std::int32_t>&);
        std::vector<bool> marked;
        bool edited = true;
    };
    const Case cases[] = {
        {"a fresh grid", [](HexGrid<std::int32_t>&) {}, {false, false, false, false}, false},
        {"At", [](HexGrid<std::int32_t>& g) { g.At(2, 1) = 5; }, {false, false, true, false}},
        {"At without a change", [](HexGrid<std::int32_t>& g) { (void)g.At(1, 0); }, {false, true, false, false}},
        {"operator[]", [](HexGrid<std::int32_t>& g) { g[3][2] = 1; }, {false, false, false, true}},
        {"const reads",
         [](HexGrid<std::int32_t>& g) {
             const HexGrid<std::int32_t>& view = g;
             (void)view.At(0, 0);
             (void)view[1][1];
             (void)view.Cells();
             (void)view.MayDiffer(2);
         },
         {false, false, false, false},
         false},
        {"Fill with another value", [](HexGrid<std::int32_t>& g) { g.Fill(2); }, {true, true, true, true}},
        {"Fill with the initial value",
         [](HexGrid<std::int32_t>& g) {
             g.At(0, 0) = 4;
             g.Fill(-1);
         },
         {false, false, false, false}},
        {"Fill with the initial value, then At",
         [](HexGrid<std::int32_t>& g) {
             g.Fill(-1);
             g.At(1, 2) = 4;
         },
         {false, true, false, false}},
        {"sized again",
         [](HexGrid<std::int32_t>& g) {
             g.Fill(3);
             g.Allocate(4, 3, -1);
         },
         {false, false, false, false}},
        {"a copy of a changed grid",
         [](HexGrid<std::int32_t>& g) {
             HexGrid<std::int32_t> other;
             other.Allocate(4, 3, -1);
             other.At(3, 0) = 9;
             g = other;
         },
         {false, false, false, true}},
        {"cleared", [](HexGrid<std::int32_t>& g) { g.Clear(); }, {}},
        {"freed", [](HexGrid<std::int32_t>& g) { g.Free(); }, {}},
    };
    for (const Case& c : cases) {
        HexGrid<std::int32_t> grid;
        grid.Allocate(4, 3, -1);
        const EditStamp::Mark before = grid.Edits();
        c.act(grid);
        EXPECT_EQ(grid.Edits() != before, c.edited) << c.what;
        EXPECT_EQ(grid.Initial(), -1) << c.what;
        for (int x = 0; x < grid.Width(); ++x)
            EXPECT_EQ(grid.MayDiffer(x), c.marked[static_cast<std::size_t>(x)]) << c.what << ", column " << x;
    }
}
