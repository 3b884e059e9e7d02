// The Undo layer: hex snapshots taken before the player's changes, restoring them, and
// the trail marks of the steps made since the last commit.
#include "Undo.h"

#include "Direction.h"

Undo::Undo() { AllocateTrail(); }

Undo::~Undo() { FreeTrail(); }

bool Undo::Load()
{
    // The snapshots name records of the battle that the load replaces.
    _snapshots.Clear();
    FreeTrail();
    const bool loaded = Changes::Load();
    // Done even when the load failed, so the trail matches whatever size the map has now.
    AllocateTrail();
    return loaded;
}

void Undo::AllocateTrail()
{
    _trail.Allocate(Width(), Height(), 0);
    ClearAll();
}

void Undo::FreeTrail() { _trail.Free(); }

bool Undo::HasSnapshot(int x, int y) const
{
    for (const XCList<HexSnapshot>::Node* node = _snapshots.First(); node; node = node->_next)
        if (node->_item.x == x && node->_item.y == y)
            return true;
    return false;
}

void Undo::SaveHex(int x, int y)
{
    const XCList<UnitState>* units = UnitList(x, y);
    // The first snapshot wins: on the steps A to B to C, B is saved once, as it was before the
    // first step, so undoing goes back past both. A hex off the map is skipped.
    if (!units || !_objectiveHexes.Contains(x, y) || HasSnapshot(x, y))
        return;
    HexSnapshot snapshot;
    snapshot.x = x;
    snapshot.y = y;
    snapshot.units = *units;
    snapshot.holder = _objectiveHexes[x][y].holder;
    _snapshots.Append(snapshot);
}

void Undo::Mark(int fromX, int fromY, int toX, int toY)
{
    if (!_trail.Contains(fromX, fromY))
        return;
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    // Up has index 0 and gives 1, Up-Left has index 5 and gives 6. A later step out of the same
    // hex replaces the mark.
    _trail[fromX][fromY] = static_cast<std::uint8_t>(d.IsHexside() ? 1 + d.Index() : FarStepMark);
}

void Undo::RecordStep(int fromX, int fromY, int toX, int toY)
{
    // The snapshots copy the lists as they stand, so this must be called before the units move.
    SaveHex(fromX, fromY);
    SaveHex(toX, toY);
    Mark(fromX, fromY, toX, toY);
}

void Undo::MarkStep(int fromX, int fromY, int toX, int toY)
{
    Mark(fromX, fromY, toX, toY);
    // These marks have no snapshot to lead Commit to them, so the flag makes it clear the whole
    // grid.
    _trailOnly = true;
}

void Undo::Restore()
{
    for (XCList<HexSnapshot>::Node* node = _snapshots.First(); node; node = node->_next) {
        HexSnapshot& snapshot = node->_item;
        // The snapshot takes in the hex's present state, so a second call brings back what the
        // first undid.
        RestoreHex(snapshot.x, snapshot.y, snapshot.units, snapshot.holder);
    }
}

void Undo::Commit()
{
    // The snapshots tell which marks to clear, so this has to come before they are dropped.
    for (const XCList<HexSnapshot>::Node* node = _snapshots.First(); node; node = node->_next)
        if (_trail.Contains(node->_item.x, node->_item.y))
            _trail[node->_item.x][node->_item.y] = 0;
    _snapshots.Clear();
    if (_trailOnly)
        ClearAll();
}

void Undo::ClearAll()
{
    _trail.Fill(0);
    _trailOnly = false;
    _snapshots.Clear();
}

void Undo::ChangedHexes(XCList<HexPos>& list) const
{
    list.Clear();
    for (const XCList<HexSnapshot>::Node* node = _snapshots.First(); node; node = node->_next)
        list.Append(HexPos(node->_item.x, node->_item.y));
    // With the flag set the whole grid is searched, so a hex with both a snapshot and a mark is
    // listed twice.
    if (!_trailOnly)
        return;
    for (int x = 0; x < _trail.Width(); ++x)
        for (int y = 0; y < _trail.Height(); ++y)
            if (_trail[x][y] != 0)
                list.Append(HexPos(x, y));
}

int Undo::TrailMark(int x, int y) const { return _trail.Contains(x, y) ? _trail[x][y] : 0; }
