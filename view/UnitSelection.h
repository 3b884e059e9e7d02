// The player's selection in the current hex: one entry per record of the hex's stack, head
// first, each selected or not. Commands read the selected indices and hand them to the engine
// as 1-based stacking positions.
#pragma once

#include <vector>

class UnitSelection {
public:
    // count entries, none selected.
    void Reset(int count);
    int Count() const { return static_cast<int>(_selected.size()); }
    int SelectedCount() const;
    // The zero-based indices of the selected entries in order, at most maxCount of them.
    std::vector<int> SelectedIndices(int maxCount) const;
    bool IsSelected(int index) const;
    // Indices outside the entries are ignored.
    void Select(int index);
    void Toggle(int index);
    void SelectAll();
    void Clear();

private:
    bool Holds(int index) const { return index >= 0 && index < Count(); }

    std::vector<bool> _selected;
};
