// The map view's mouse: the five callbacks for every button and key combination, the range
// readout, roaming and scrolling to a hex, driven through Qt mouse events on the viewport.
#include "UnitViewSupport.h"

#include "Callbackk.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends Qt mouse events to a unit view's viewport and compares the callbacks that fire, by name
// and order, with what each gesture should cause. The fixture gives the view five recorders that
// write to one shared log and makes (3, 3) the current hex. Its helpers turn hex coordinates into
// viewport positions and deliver each event synchronously, so the log and the view's state can be
// read right after a call. Further tests cover the range readout, roaming and the scroll position.
class Recorder : public Callbackk {
public:
    // The log is shared by reference and the name is kept as a bare pointer, so both must outlast
    // the calls; the names passed here are string literals.
    Recorder(std::vector<std::string>& log, const char* name) : _log(log), _name(name) {}
    void Call() override { _log.push_back(_name); }

private:
    std::vector<std::string>& _log;
    const char* _name;
};

class MapMouse : public testing::Test {
protected:
    MapMouse()
    {
        battle.ClearMap();
        view = MakeUnitView(battle.engine, 1);
        view->SetCallbacks(new Recorder(log, "select"), new Recorder(log, "double"), new Recorder(log, "right"),
                           new Recorder(log, "alt-right"), new Recorder(log, "drag"));
        // Setting the hex directly fires no select callback, although the callbacks are already in
        // place: the tests start with an empty log.
        view->SetCurrentHex(3, 3);
    }

    QPointF At(int x, int y) const
    {
        // HexCentre gives map pixels; taking off the scroll origin gives the viewport position
        // that a mouse event carries.
        const ViewPoint c = view->HexCentre(x, y);
        return QPointF(c.x - view->ScrollOriginX(), c.y - view->ScrollOriginY());
    }

    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        // Qt reports the buttons held after the event, so a release no longer includes its own
        // button. Moves are sent with none held too.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, At(x, y), view->viewport()->mapToGlobal(At(x, y)), button, held, modifiers);
        // sendEvent handles the event before it returns, so the event can live on the stack and
        // the callbacks have run by then.
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        Send(QEvent::MouseButtonPress, x, y, b, m);
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, x, y, b); }
    void Move(int x, int y) { Send(QEvent::MouseMove, x, y, Qt::NoButton); }

    // Declared before the view, so the engine is destroyed after the view that was built on it.
    BundledEngine battle;
    std::unique_ptr<Draw> view;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(MapMouse, PressSelectsReleaseElsewhereDrags)
{
    Press(5, 4);
    EXPECT_EQ(view->CurrentHex(), (HexPos{5, 4}));
    // Releasing on another hex than the press fires drag, and the click hex becomes the one under
    // the release.
    Release(7, 4);
    EXPECT_EQ(log, (Log{"select", "drag"}));
    EXPECT_EQ(view->ClickHex(), (HexPos{7, 4}));
}

TEST_F(MapMouse, PressAndReleaseOnTheCurrentHexFireNothing)
{
    // The pressed hex is already current, so there is no new selection, and the release on the
    // same hex is no drag.
    Press(3, 3);
    Release(3, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->ClickHex(), (HexPos{3, 3}));
}

TEST_F(MapMouse, RightClicksByModifier)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* callback;
    } cases[] = {
        {Qt::NoModifier, "right"},
        {Qt::ShiftModifier, "alt-right"},
        {Qt::AltModifier, "alt-right"},
        {Qt::AltModifier | Qt::ShiftModifier, "alt-right"},
    };
    for (const auto& c : cases) {
        // Each press appends to the log, so it is emptied to compare one case at a time.
        log.clear();
        Press(6, 2, Qt::RightButton, c.modifiers);
        EXPECT_EQ(log, (Log{c.callback})) << c.modifiers.toInt();
        EXPECT_EQ(view->ClickHex(), (HexPos{6, 2}));
        EXPECT_EQ(view->CurrentHex(), (HexPos{3, 3})) << "a right click selects nothing";
    }
}

TEST_F(MapMouse, DoubleClickCallsItsCallbackAndMayEndInADrag)
{
    Press(3, 3);
    Release(3, 3);
    Send(QEvent::MouseButtonDblClick, 3, 3, Qt::LeftButton);
    EXPECT_EQ(log, (Log{"double"}));
    // A double click starts a drag as a press does: releasing one hex further on fires drag.
    Release(4, 3);
    EXPECT_EQ(log, (Log{"double", "drag"}));
}

TEST_F(MapMouse, NullCallbacksAreSkipped)
{
    view->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    Press(5, 4, Qt::RightButton);
    Press(5, 5);
    Release(6, 6);
    // The selection itself does not depend on a callback: the left press moved the current hex.
    EXPECT_EQ(view->CurrentHex(), (HexPos{5, 5}));
}

TEST_F(MapMouse, ShiftPressShowsTheRangeUntilRelease)
{
    // Gives the engine a changed hex to report, so that the empty list at the end shows that the
    // release committed it.
    battle.engine.RecordStep(3, 3, 3, 4);
    Press(3, 3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view->OnMapText().Text(), std::string("Range: 0"));
    EXPECT_EQ(view->OnMapTextHex(), (HexPos{3, 3}));
    Move(6, 3);
    EXPECT_EQ(view->OnMapText().Text(), std::string("Range: 3"));
    EXPECT_EQ(view->RangeHex(), (HexPos{6, 3}));
    Release(6, 3);
    EXPECT_EQ(view->OnMapText().Text(), std::string(""));
    // (-1, -1) stands for no hex once the readout has closed.
    EXPECT_EQ(view->RangeHex(), (HexPos{-1, -1}));
    EXPECT_TRUE(log.empty()) << "no select and no drag";
    XCList<HexPos> changed;
    battle.engine.ChangedHexes(changed);
    EXPECT_EQ(changed.Count(), 0) << "the readout's release commits the moves";
}

TEST_F(MapMouse, RoamingFollowsThePointerUntilTheNextClick)
{
    view->SetRoaming(true);
    Move(4, 3);
    // The repeated move stays on the same hex and selects nothing, so three moves log two
    // selections.
    Move(4, 3);
    Move(5, 3);
    EXPECT_EQ(log, (Log{"select", "select"}));
    EXPECT_EQ(view->CurrentHex(), (HexPos{5, 3}));
    // Shift would otherwise open the range readout; while roaming, this press ends roaming and
    // selects.
    Press(7, 7, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(view->Roaming());
    EXPECT_EQ(view->CurrentHex(), (HexPos{7, 7})) << "the click that ends roaming selects";
    Release(7, 7);
    log.clear();
    Move(8, 8);
    EXPECT_TRUE(log.empty());
}

TEST_F(MapMouse, ScrollToHexKeepsTheHexInTheMiddleHalf)
{
    const QSize size = view->ViewSizeInHexes();
    // A width of at least 9 makes w / 4 at least 2, so the column px + w / 4 - 2 used below is not
    // left of the view.
    ASSERT_GT(size.width(), 8);
    const int w = size.width(), h = size.height();
    // The scroll may be clamped to the map, so the position reached is read back instead of taking
    // 10.
    view->ScrollTo(10, 10);
    const int px = view->PosX(), py = view->PosY();
    view->ScrollToHex(px + w / 2, py + h / 2, false);
    EXPECT_EQ(view->PosX(), px) << "a hex in the middle half leaves the view";
    EXPECT_EQ(view->PosY(), py);
    view->ScrollToHex(px + w / 4 - 2, py, false);
    // The hex is left of the middle half, so the view moves until it stands a quarter in from the
    // left, which is px - 2 before clamping.
    EXPECT_EQ(view->PosX(), std::clamp(px + w / 4 - 2 - w / 4, 0, view->MaxX()));
    EXPECT_EQ(view->PosY(), std::clamp(py - h / 4, 0, view->MaxY()));
    view->ScrollTo(0, 0);
    view->ScrollToHex(w, h, false);
    // Past the far side the hex lands three quarters across: with w = 10 the new column is 10 - 30
    // / 4 = 3.
    EXPECT_EQ(view->PosX(), std::clamp(w - 3 * w / 4, 0, view->MaxX()));
    EXPECT_EQ(view->PosY(), std::clamp(h - 3 * h / 4, 0, view->MaxY()));
    view->ScrollToHex(20, 15, true);
    EXPECT_EQ(QPoint(view->PosX(), view->PosY()), view->CentreOrigin(20, 15));
    view->_smoothScroll = true;
    view->ScrollToHex(2, 2, true);
    // Smooth scrolling has reached the same end position by the time the call returns.
    EXPECT_EQ(QPoint(view->PosX(), view->PosY()), view->CentreOrigin(2, 2));
}

} // namespace
