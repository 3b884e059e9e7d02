// The Undo layer of the engine object: snapshots of the hexes that the player's moves and
// formation changes touched since the last commit, which "Undo Last Movement" puts back,
// and the trail marks of the steps that the map view draws until the moves are committed.
#pragma once

#include "Changes.h"
#include "HexGrid.h"
#include "HexPos.h"
#include "HexSnapshot.h"
#include "XCList.h"

#include <cstdint>

class Undo : public Changes {
public:
    // No snapshots, a trail grid for the current map.
    Undo();
    ~Undo() override;

    // Frees the trail, loads the battle's files (which may change the map's size), then
    // allocates the trail for the new size; answers the base's result.
    bool Load() override;

    // Exchanges each saved hex's units and holder with its snapshot, in the order taken;
    // the snapshots stay.
    void Restore();
    // Forgets the snapshots and the marks of their hexes; every mark when a step was marked
    // without snapshots.
    void Commit();
    // Empties list and appends the hex of every snapshot in order, then, when a step was
    // marked without snapshots, every marked hex (columns outer, rows inner).
    void ChangedHexes(XCList<HexPos>& list) const;

    // The trail mark of the hex: 1 + the index of the direction of the step out of it
    // (1 Up ... 6 Up-Left), 7 for a step to a hex that is not adjacent, 0 for none and off
    // the map.
    int TrailMark(int x, int y) const;

protected:
    // Saves the hex's units and objective holder unless it has a snapshot already.
    void SaveHex(int x, int y);
    // Saves both hexes and marks the step in the hex left.
    void RecordStep(int fromX, int fromY, int toX, int toY);
    // Only marks the step, for moves that are not undone.
    void MarkStep(int fromX, int fromY, int toX, int toY);

private:
    template <typename Engine> friend class UndoView;

    // The mark of a step to a hex that is not adjacent; marks 1 to 6 are 1 + the index of
    // the step's direction (1 Up ... 6 Up-Left), 0 is no mark.
    static constexpr std::uint8_t FarStepMark = 7;

    // A trail grid of the map's size without marks, and no snapshots.
    void AllocateTrail();
    void FreeTrail();

    // No marks, no snapshots.
    void ClearAll();
    bool HasSnapshot(int x, int y) const;
    void Mark(int fromX, int fromY, int toX, int toY);

    // At most one snapshot per hex, in the order they were taken.
    XCList<HexSnapshot> _snapshots;
    // The trail mark of each hex.
    HexGrid<std::uint8_t> _trail;
    // A step was marked without snapshots.
    bool _trailOnly = false;
};
