// The icon list of the guns of the side to move.
#include "ArtList.h"

#include "Control.h"
#include "Sides.h"
#include "UnitRowTexts.h"

// Pairs each widget row with the entry of the same index, so adding, removing and clearing change
// both together. An entry holds a hex and a stacking position, not a unit pointer, and ItemAt
// looks the unit up in the engine at each call. New entries start without a target, so
// RefreshTargets has to follow AddGun before the marks mean anything.
ArtList::ArtList(Control& engine, QWidget* parent) : IconList(parent), _engine(engine) {}

void ArtList::AddGun(int position, int x, int y)
{
    _entries.push_back({position, x, y, false});
    const UnitState* gun = UnitAt(_engine.HexUnits(x, y), position);
    // A position with no unit still gets an empty row, which keeps rows and entries aligned.
    addItem(gun ? GunRowText(*gun, x, y) : QString());
}

void ArtList::RefreshTargets()
{
    for (ArtEntry& entry : _entries)
        entry.hasTarget = false;
    const int enemy = OtherSide(_engine.Side());
    for (int x = 0; x < _engine.Width(); ++x) {
        for (int y = 0; y < _engine.Height(); ++y) {
            if (_engine.SideOfHex(x, y) != enemy || _engine.SpottedLevel(x, y) != 1)
                continue;
            for (ArtEntry& entry : _entries) {
                const int positions[] = {entry.position};
                // One target is enough, so later hexes skip guns already served.
                if (!entry.hasTarget)
                    entry.hasTarget = _engine.CheckFireSelection(entry.x, entry.y, x, y, positions, 1, false);
            }
        }
    }
    _engine._blockingHex = HexPos(-1, -1);
    viewport()->update();
}

void ArtList::RemoveEntry(int row)
{
    if (row < 0 || row >= static_cast<int>(_entries.size()))
        return;
    _entries.erase(_entries.begin() + row);
    // takeItem hands the item's ownership to the caller, hence the delete.
    delete takeItem(row);
}

void ArtList::ClearEntries()
{
    _entries.clear();
    clear();
}

const UnitState* ArtList::ItemAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(_entries.size()))
        return nullptr;
    const ArtEntry& entry = _entries[static_cast<std::size_t>(row)];
    return UnitAt(_engine.HexUnits(entry.x, entry.y), entry.position);
}

bool ArtList::IsMarked(int row) const
{
    return row < 0 || row >= static_cast<int>(_entries.size()) || !_entries[static_cast<std::size_t>(row)].hasTarget;
}
