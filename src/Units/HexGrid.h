// A per-hex grid of the battle state: one cell per hex of the map, indexed [x][y]
// (x the column, y the row), held in one vector of columns laid end to end, with a mark
// for each column that may hold a cell other than the initial one.
#pragma once

#include "EditStamp.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

template <typename T> class HexGrid {
public:
    HexGrid() = default;

    // Sizes the grid for width x height hexes, every cell initial; earlier cells are dropped.
    void Allocate(int width, int height, const T& initial)
    {
        assert(width >= 0 && height >= 0);
        _edits.NoteEdit();
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if constexpr (std::is_trivially_copyable_v<T>) {
            // A grid sized again as it was, with the same initial value, needs only the
            // columns that may differ set back: a battle loaded again changes few of them.
            if (IsSized(width, height) && SameValue(initial, _initial)) {
                ResetTouchedColumns();
                return;
            }
            // Plain cells are overwritten in place rather than constructed one by one, and a
            // value of zero bytes is one block write.
            _cells.resize(count);
            if (IsAllZeroBytes(initial))
                std::memset(static_cast<void*>(_cells.data()), 0, count * sizeof(T));
            else
                std::fill(_cells.begin(), _cells.end(), initial);
        } else {
            _cells.clear();
            _cells.resize(count, initial);
        }
        _width = width;
        _height = height;
        _initial = initial;
        _touched.assign(static_cast<std::size_t>(width), 0);
    }

    // Allocate with the grid's own initial value (a value-initialized cell for a new grid):
    // a grid sized again as it was only has the columns that may differ set back.
    void Allocate(int width, int height)
    {
        if (IsSized(width, height)) {
            Reset();
            return;
        }
        const T initial = _initial;
        Allocate(width, height, initial);
    }

    // Every cell back to the initial value; the size and the memory stay.
    void Reset()
    {
        _edits.NoteEdit();
        ResetTouchedColumns();
    }

    // Drops every cell but keeps the memory for the next Allocate; no hex until then.
    void Clear()
    {
        _edits.NoteEdit();
        _cells.clear();
        _touched.clear();
        _width = 0;
        _height = 0;
    }

    // Drops every cell; the grid has no hex until the next Allocate.
    void Free()
    {
        _edits.NoteEdit();
        std::vector<T>().swap(_cells);
        std::vector<std::uint8_t>().swap(_touched);
        _width = 0;
        _height = 0;
    }

    // Gives every cell the value; the size stays. The initial value leaves every column
    // unmarked again.
    void Fill(const T& value)
    {
        _edits.NoteEdit();
        for (T& cell : _cells)
            cell = value;
        bool initial = false;
        if constexpr (std::is_trivially_copyable_v<T>)
            initial = SameValue(value, _initial);
        _touched.assign(_touched.size(), initial ? 0 : 1);
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }

    // Column x, so that grid[x][y] is the cell of hex (x, y). The column is marked as one
    // that may hold a cell other than the initial one.
    std::span<T> operator[](int x)
    {
        assert(x >= 0 && x < _width);
        _touched[static_cast<std::size_t>(x)] = 1;
        _edits.NoteEdit();
        return std::span<T>(_cells.data() + Offset(x, 0), static_cast<std::size_t>(_height));
    }
    std::span<const T> operator[](int x) const
    {
        assert(x >= 0 && x < _width);
        return std::span<const T>(_cells.data() + Offset(x, 0), static_cast<std::size_t>(_height));
    }

    // Every cell, column by column: cell (x, y) at x * Height() + y.
    std::span<const T> Cells() const { return _cells; }
    // Changes whenever a cell may have changed (any access above that can write one): equal
    // marks of this grid mean the same cells.
    EditStamp::Mark Edits() const { return _edits.Now(); }
    // The cells are those of the copy. Cells without padding are equal exactly when their
    // bytes are: one pass over the memory in place of a comparison per field.
    bool SameCells(const std::vector<T>& copy) const
    {
        static_assert(std::has_unique_object_representations_v<T>);
        return copy.size() == _cells.size() &&
               (copy.empty() || std::memcmp(copy.data(), _cells.data(), copy.size() * sizeof(T)) == 0);
    }

    // The value every cell took when the grid was sized.
    const T& Initial() const { return _initial; }
    // False when every cell of column x still holds the initial value: no access that can
    // change a cell (the non-const At and operator[], a Fill with another value) reached
    // the column since the grid was sized or filled with the initial value.
    bool MayDiffer(int x) const
    {
        assert(x >= 0 && x < _width);
        return _touched[static_cast<std::size_t>(x)] != 0;
    }

    // The cell, its column marked as with operator[].
    T& At(int x, int y)
    {
        assert(Contains(x, y));
        _touched[static_cast<std::size_t>(x)] = 1;
        _edits.NoteEdit();
        return _cells[Offset(x, y)];
    }
    const T& At(int x, int y) const
    {
        assert(Contains(x, y));
        return _cells[Offset(x, y)];
    }

private:
    bool IsSized(int width, int height) const
    {
        return width == _width && height == _height &&
               _cells.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    void ResetTouchedColumns()
    {
        for (int x = 0; x < _width; ++x)
            if (_touched[static_cast<std::size_t>(x)] != 0)
                std::fill_n(_cells.begin() + static_cast<std::ptrdiff_t>(Offset(x, 0)), _height, _initial);
        std::fill(_touched.begin(), _touched.end(), 0);
    }

    // Equal by the cell's own comparison where it has one: the bytes of a cell with padding
    // (a struct of ints and a bool) may differ between two equal values.
    static bool SameValue(const T& left, const T& right)
    {
        if constexpr (std::equality_comparable<T>)
            return left == right;
        else
            return std::memcmp(static_cast<const void*>(&left), static_cast<const void*>(&right), sizeof(T)) == 0;
    }
    static bool IsAllZeroBytes(const T& value)
    {
        std::array<unsigned char, sizeof(T)> bytes{};
        std::memcpy(bytes.data(), &value, sizeof(T));
        return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
    }

    std::size_t Offset(int x, int y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) + static_cast<std::size_t>(y);
    }

    int _width = 0;
    int _height = 0;
    std::vector<T> _cells;
    T _initial{};
    // One mark per column (MayDiffer).
    std::vector<std::uint8_t> _touched;
    EditStamp _edits;
};
