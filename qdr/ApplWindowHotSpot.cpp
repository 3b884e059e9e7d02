// The hot spot of the main window: selecting and scrolling to a hex, keeping
// the view, the panel and the status bar in step, and the redraws after the
// engine changed hexes.
#include "ApplWindow.h"

#include "HexGeometry.h"
#include "MapStatus.h"
#include "OptionalRule.h"

// The values {0, 2} become {1, 3}. With a count below 1 the array is not touched.
int ToListPositions(int* values, int count)
{
    if (count < 1) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        ++values[i];
    }
    return count;
}

// The values {1, 3} become {0, 2}. The change is made in place, so a second call on the same array
// would shift it again.
int ToListIndices(int* values, int count)
{
    if (count < 1) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        --values[i];
    }
    return count;
}

// View and panel are both set before SelectionChanged, which takes the hex from the view and the
// selection from the panel.
void ApplWindow::SelectHex(int x, int y)
{
    _view->SetCurrentHex(x, y);
    _hexInfo->SetHex(x, y);
    SelectionChanged();
    _statusBar->ShowCoordinates(x, y);
}

void ApplWindow::SelectHexAndUnits(int x, int y, const int indices[], int count)
{
    _view->SetCurrentHexAndSelection(x, y, indices, count);
    _hexInfo->SetHexAndSelection(x, y, indices, count);
    SelectionChanged();
    _statusBar->ShowCoordinates(x, y);
}

// Nothing at all happens for the hex already current; when its contents have changed,
// RefreshHotSpot or RefreshCurrentHex is the call to use.
void ApplWindow::SelectHexIfNew(int x, int y)
{
    if (_view->CurrentHex() != HexPos{x, y}) {
        SelectHex(x, y);
    }
}

void ApplWindow::GoToHex(int x, int y, bool centre)
{
    SelectHex(x, y);
    // Paints the window at once, with the new selection, before the view scrolls.
    repaint();
    _view->ScrollToHex(x, y, centre);
}

void ApplWindow::GoToHexIfNew(int x, int y, bool centre)
{
    if (_view->CurrentHex() != HexPos{x, y}) {
        GoToHex(x, y, centre);
    }
}

// The view's current hex is the one that counts; panel, highlights and status bar are brought back
// in line with it.
void ApplWindow::RefreshHotSpot()
{
    const HexPos hex = _view->CurrentHex();
    _hexInfo->SetHex(hex.x, hex.y);
    SelectionChanged();
    _statusBar->ShowCoordinates(hex.x, hex.y);
}

void ApplWindow::RefreshCurrentHex()
{
    const HexPos hex = _view->CurrentHex();
    // The view's selected units go before the redraw, as their indices may no longer fit the
    // stack; RefreshHotSpot then passes on the panel's selection.
    _view->ClearSelectedUnits();
    _view->RedrawHex(hex.x, hex.y);
    RefreshHotSpot();
}

void ApplWindow::HexChanged(int x, int y)
{
    // Only the current hex has a selection to drop before the redraw and a panel to refill after
    // it; any other hex is just redrawn.
    if (_view->CurrentHex() == HexPos{x, y}) {
        _view->ClearSelectedUnits();
    }
    _view->RedrawHex(x, y);
    if (_view->CurrentHex() == HexPos{x, y}) {
        _hexInfo->SetHex(x, y);
        SelectionChanged();
    }
}

void ApplWindow::ClearFeedback()
{
    UpdateStatusText();
    // The position is kept and the engine's mark reset before the redraw, so the hex is drawn
    // without it. When nothing was blocked, (-1, -1) fails the map test.
    const HexPos blocked = _engine->_blockingHex;
    _engine->_blockingHex = {-1, -1};
    if (_engine->IsOnMap(blocked.x, blocked.y)) {
        _view->RedrawHex(blocked.x, blocked.y);
    }
    _view->SetOnMapText(XCString(""), -1, -1, false);
}

void ApplWindow::CommitMoves()
{
    XCList<HexPos> hexes;
    // The hexes are gathered before the commit, while the moves still count as changes.
    _engine->ChangedHexes(hexes);
    _engine->Commit();
    for (const auto* node = hexes.First(); node; node = node->_next) {
        _view->RedrawHex(node->_item.x, node->_item.y);
    }
}

void ApplWindow::RedrawFogAround(int x, int y, bool wide)
{
    const auto hasFog = [this](int hx, int hy) {
        const int side = _engine->SideOfHex(hx, hy);
        // A negative side means the hex has none; the test keeps it from being used as a side
        // number.
        return side >= 0 && _engine->HasFogOfWar(side);
    };
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos next;
        // Of the neighbours, only fogged hexes with a leader are redrawn.
        if (_engine->Neighbour(d, x, y, next) && hasFog(next.x, next.y) && _engine->HasLeader(next.x, next.y)) {
            _view->RedrawHex(next.x, next.y);
        }
    }
    if (!wide) {
        return;
    }
    constexpr int Radius = 6;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    _engine->ClampRange(x, y, Radius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx) {
        for (int hy = y0; hy <= y1; ++hy) {
            // The box is cut to a true distance of 6, the centre included at distance 0, and only
            // fogged hexes with a spotted level other than 0 are redrawn.
            if (HexDistance(x, y, hx, hy) <= Radius && hasFog(hx, hy) && _engine->SpottedLevel(hx, hy) != 0) {
                _view->RedrawHex(hx, hy);
            }
        }
    }
}

void ApplWindow::MeleeResolvedAt(int x, int y)
{
    SetModified(true);
    _view->RedrawHex(x, y);
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos next;
        if (_engine->Neighbour(d, x, y, next)) {
            _view->RedrawHex(next.x, next.y);
        }
    }
    RedrawFogAround(x, y, true);
    // Selecting comes last, so that panel and highlights show the stack as the melee left it.
    SelectHex(x, y);
}

void ApplWindow::ClearMelee()
{
    // Copied because the melee is cleared before the redraws, which still need the place. A
    // defending hex of (-1, -1) means no melee, and nothing is done.
    const HexPos defender = _engine->_melee.defendingHex;
    if (defender == HexPos{-1, -1}) {
        return;
    }
    _engine->ClearMelee();
    RefreshCurrentHex();
    _view->RedrawHexAndNeighbours(defender.x, defender.y);
}

void ApplWindow::ClearFireMarks(int x1, int y1, int x2, int y2)
{
    // Both marks are reset before any redraw, or the hexes would be drawn with them again.
    _engine->_fireReport.firerHex = HexPos(-1, -1);
    _engine->_fireReport.targetHex = HexPos(-1, -1);
    if ((_engine->_rules & OptionalRule::ManualDefensiveFire) != 0 && !IsOpportunityFirePlaying()) {
        _hexInfo->ClearSelection();
    } else {
        _hexInfo->Repaint();
    }
    _view->RedrawBetween(x1, y1, x2, y2);
    for (const HexPos& hex : {HexPos(x1, y1), HexPos(x2, y2)}) {
        // Either end may lie off the map, and is then left out.
        if (_engine->IsOnMap(hex.x, hex.y)) {
            _view->RedrawHex(hex.x, hex.y);
        }
    }
}
