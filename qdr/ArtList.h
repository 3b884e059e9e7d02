// The icon list of the guns of the side to move that may fire, each marked while it has no
// enemy target in sight: the artillery dialog's list.
#pragma once

#include "IconList.h"

#include <vector>

class Control;

// A listed gun: its 1-based stacking position in its hex, the hex, and whether an enemy
// hex in sight lies in its reach.
struct ArtEntry {
    int position = 0;
    int x = -1;
    int y = -1;
    bool hasTarget = false;
};

class ArtList : public IconList {
    Q_OBJECT
public:
    explicit ArtList(Control& engine, QWidget* parent = nullptr);

    // Appends the gun at stacking position n of hex (x, y) with its row.
    void AddGun(int position, int x, int y);
    // Sets each entry's target flag: an enemy hex that the side to move sees at level 1 may
    // be fired at; the engine's blocked-sight hex is reset afterwards.
    void RefreshTargets();
    // Removes the row and its entry.
    void RemoveEntry(int row);
    // Empties the rows and the entries.
    void ClearEntries();

    const std::vector<ArtEntry>& Entries() const { return _entries; }
    const UnitState* ItemAt(int row) const override;
    bool IsMarked(int row) const override;

private:
    Control& _engine;
    std::vector<ArtEntry> _entries;
};
