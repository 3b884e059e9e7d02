// The selection store of the hex information panel.
#include "UnitSelection.h"

#include <algorithm>

// Keeps one flag per record and answers by position. Reset fixes the number of flags, a negative
// count giving none, and must run when the stack's size changes, because the calls taking an index
// treat one outside that size as unselected and change nothing.
void UnitSelection::Reset(int count) { _selected.assign(static_cast<std::size_t>(std::max(count, 0)), false); }

int UnitSelection::SelectedCount() const
{
    return static_cast<int>(std::count(_selected.begin(), _selected.end(), true));
}

std::vector<int> UnitSelection::SelectedIndices(int maxCount) const
{
    std::vector<int> indices;
    // Stops as soon as maxCount indices are found; zero or less gives an empty list.
    for (int k = 0; k < Count() && static_cast<int>(indices.size()) < maxCount; ++k)
        if (_selected[static_cast<std::size_t>(k)])
            indices.push_back(k);
    return indices;
}

bool UnitSelection::IsSelected(int index) const { return Holds(index) && _selected[static_cast<std::size_t>(index)]; }

void UnitSelection::Select(int index)
{
    if (Holds(index))
        _selected[static_cast<std::size_t>(index)] = true;
}

void UnitSelection::Toggle(int index)
{
    if (Holds(index))
        _selected[static_cast<std::size_t>(index)] = !_selected[static_cast<std::size_t>(index)];
}

void UnitSelection::SelectAll() { std::fill(_selected.begin(), _selected.end(), true); }

void UnitSelection::Clear() { std::fill(_selected.begin(), _selected.end(), false); }
