// The stack of 1-based positions that the search for an item's dotted path fills:
// the innermost position is pushed first, so popping gives the outermost first.
#pragma once

#include <vector>

class PathStack {
public:
    void Push(int position) { _positions.push_back(position); }
    // The position on top; the stack must not be empty.
    int Pop()
    {
        const int position = _positions.back();
        _positions.pop_back();
        return position;
    }
    void Clear() { _positions.clear(); }
    bool IsEmpty() const { return _positions.empty(); }

private:
    std::vector<int> _positions;
};
