// The unit command and map click tests' shared set-up.
#include "UnitsMenuTestSupport.h"

#include "Control.h"
#include "MapStatus.h"
#include "WindowTestSupport.h"

#include <QTest>

#include <optional>

// Opens a window on the bundled battle and turns hexes into mouse and key events for the tests.
// MakePlayWindow comes first; FindMovableStack then searches its engine for a stack with a legal
// move, leaving the battle as it was. The click helpers go through HexPoint, which scrolls the hex
// into view, and they process events before returning, so a test can check results at once.
QString PlayWindow::Status() { return StatusBar().Text(); }

std::unique_ptr<PlayWindow> MakePlayWindow()
{
    // Qt needs its application object before any widget is built.
    WindowTestApplication();
    // Answers dialogs only during the set-up, and only if no other answerer is alive; it ends with
    // this function, so later dialogs are left to the test.
    std::optional<ModalAnswerer> answerer;
    if (!ModalAnswerer::AnyLive()) {
        answerer.emplace();
    }
    auto window = std::make_unique<PlayWindow>();
    window->Create();
    std::string error;
    window->OpenScenario("Scenarios/main.scn", error);
    window->resize(1100, 760);
    window->show();
    ProcessWindowEvents();
    return window;
}

namespace {

// The engine moves the stack there, and the move is undone at once.
bool MovesAndComesBack(Control& engine, const HexPos& from, const HexPos& to, std::vector<int> positions)
{
    // Marks the present state, so that Restore takes back the trial move and nothing earlier.
    engine.Commit();
    int count = static_cast<int>(positions.size());
    XCString refusal;
    XCString report;
    engine.TryMove(refusal, from.x, from.y, to.x, to.y, positions.data(), count, report);
    engine.Restore();
    engine.Commit();
    // Both texts must be empty: a move that succeeds but has something to report does not count.
    return refusal.Length() == 0 && report.Length() == 0;
}

} // namespace

std::optional<MovableStack> FindMovableStack(Control& engine)
{
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            const int count = engine.HexUnits(x, y).Count();
            if (count == 0 || engine.SideOfHex(x, y) != engine._side || !engine.HasCombatUnit(x, y)) {
                continue;
            }
            std::vector<int> positions;
            // The whole stack, in one-based positions.
            for (int p = 1; p <= count; ++p) {
                positions.push_back(p);
            }
            for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
                HexPos to;
                // The order matters: to is filled by Neighbour, and the trial move runs only for
                // an empty neighbour.
                if (engine.Neighbour(d, x, y, to) && engine.HexUnits(to.x, to.y).Count() == 0 &&
                    MovesAndComesBack(engine, {x, y}, to, positions)) {
                    return MovableStack{{x, y}, to, positions};
                }
            }
        }
    }
    return std::nullopt;
}

QPoint HexPoint(PlayWindow& window, const HexPos& hex)
{
    MapView& view = window.View();
    // Scrolls before the origin is read: a centre at 900 with the origin at 700 gives 200 in the
    // viewport.
    view.ScrollToHex(hex.x, hex.y, true);
    ProcessWindowEvents();
    const ViewPoint c = view.HexCentre(hex.x, hex.y);
    return QPoint(c.x - view.ScrollOriginX(), c.y - view.ScrollOriginY());
}

void ClickHex(PlayWindow& window, const HexPos& hex, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    const QPoint at = HexPoint(window, hex);
    QTest::mouseClick(window.View().viewport(), button, keys, at);
    ProcessWindowEvents();
}

void SelectWholeStack(PlayWindow& window, const HexPos& hex)
{
    ClickHex(window, hex);
    // The point is worked out again, since the first click may have scrolled the map.
    QTest::mouseDClick(window.View().viewport(), Qt::LeftButton, Qt::NoModifier, HexPoint(window, hex));
    ProcessWindowEvents();
}

void PressKey(PlayWindow& window, Qt::Key key, Qt::KeyboardModifiers keys)
{
    // The window's keys answer only while it is active (a dialog just closed).
    window.activateWindow();
    ProcessWindowEvents();
    QTest::keyClick(&window, key, keys);
    ProcessWindowEvents();
}

std::vector<UnitState> StackOf(Control& engine, const HexPos& hex)
{
    std::vector<UnitState> stack;
    for (const auto* node = engine.HexUnits(hex.x, hex.y).First(); node; node = node->_next) {
        stack.push_back(node->_item);
    }
    return stack;
}
