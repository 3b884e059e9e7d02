// The numeric keypad on a real X server: the test runs itself again on its own Xvfb on Qt's
// X11 platform, opens the bundled battle in the game's window and presses the keypad's keys
// through xdotool by their keycodes, as a player's keyboard sends them, with NumLock off
// and on. Each key turns, moves or highlights as the accelerator table says, and the
// command of the key beside it on the main keyboard (the digit 4's view, the arrows'
// scrolling) does not run.
#include "Control.h"
#include "HexGeometry.h"
#include "MessageBox.h"
#include "ScriptedMessageSink.h"
#include "UnitsMenuTestSupport.h"
#include "WindowTestSupport.h"
#include "XvfbRun.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char* const ChildMarker = "VELLMOOR_QDR_XVFB_KEYPAD_CHILD";

// The keycodes of the keypad on the server's keyboard (the evdev codes Xvfb starts with);
// what the window saw of each press is checked, so another layout fails plainly.
constexpr int Keypad0 = 90;
constexpr int Keypad4 = 83;
constexpr int Keypad6 = 85;
constexpr int KeypadDivide = 106;
int KeypadKeycode(Direction way)
{
    switch (way.Value()) {
    case Direction::Up: return 80;
    case Direction::UpRight: return 81;
    case Direction::DownRight: return 89;
    case Direction::Down: return 88;
    case Direction::DownLeft: return 87;
    default: return 79;
    }
}

// The last key the window's widgets were offered, as Qt reports it.
class LastKey : public QObject {
public:
    LastKey() { WindowTestApplication().installEventFilter(this); }
    int key = 0;
    Qt::KeyboardModifiers modifiers;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A key that runs a shortcut is offered to the widget first and never pressed there.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* press = static_cast<QKeyEvent*>(event);
            key = press->key();
            modifiers = press->modifiers();
        }
        return false;
    }
};

bool WaitUntil(const std::function<bool()>& done, int milliseconds = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QTest::qWait(20);
    }
    return done();
}

// Presses one key of the server's keyboard, by keycode or by name, in the window that has
// the keyboard; true once the window saw a press.
bool PressOnTheServer(LastKey& seen, const std::string& key)
{
    seen.key = 0;
    EXPECT_EQ(std::system(("xdotool key " + key).c_str()), 0) << key;
    return WaitUntil([&] { return seen.key != 0; });
}

void ToggleNumLock(LastKey& seen) { EXPECT_TRUE(PressOnTheServer(seen, "Num_Lock")); }

class KeypadOnTheServer {
public:
    KeypadOnTheServer()
    {
        InstallMessageSink(boxes);
        window = MakePlayWindow();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        stack = FindMovableStack(window->Engine());
    }
    ~KeypadOnTheServer()
    {
        window.reset();
        InstallMessageSink(nullptr);
    }

    // The first unit of the stack that is no leader.
    int UnitIndex()
    {
        int index = 0;
        for (const auto* node = Units().First(); node; node = node->_next, ++index) {
            if (node->_item.item->Kind() != KindLeader) {
                return index;
            }
        }
        return -1;
    }
    const XCList<UnitState>& Units() { return window->Engine().HexUnits(stack->from.x, stack->from.y); }
    // The test gives the unit back its allowance between the keys: it reaches into the hex.
    UnitState& Unit()
    {
        const auto* node = Units().First();
        for (int index = 0; index < unit; ++index) {
            node = node->_next;
        }
        return const_cast<UnitState&>(node->_item);
    }

    // Presses the keypad key and waits for the unit to face the way wanted. Every turn
    // finds the unit with its whole allowance.
    void Turns(int keycode, Direction wanted, const char* what)
    {
        Unit().movementUsed = 0;
        const int zoom = window->View().ZoomLevel();
        const int scrolled = window->View().horizontalScrollBar()->value();
        ASSERT_TRUE(PressOnTheServer(seen, std::to_string(keycode))) << what;
        EXPECT_TRUE(WaitUntil([&] { return Unit().facing == wanted; }))
            << what << ": " << window->Status().toStdString();
        EXPECT_EQ(window->View().ZoomLevel(), zoom) << what << ": the digit's view stays";
        EXPECT_EQ(window->View().horizontalScrollBar()->value(), scrolled) << what << ": the map does not scroll";
    }

    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> boxes = std::make_shared<ScriptedMessageSink>();
    LastKey seen;
    std::unique_ptr<PlayWindow> window;
    std::optional<MovableStack> stack;
    int unit = -1;
};

void CheckKeypadOnTheServer()
{
    KeypadOnTheServer k;
    ASSERT_TRUE(k.stack);
    k.unit = k.UnitIndex();
    ASSERT_GE(k.unit, 0);
    ClickHex(*k.window, k.stack->from);
    k.window->HexInfo().SelectUnit(k.unit);
    const Direction original = k.Unit().facing;

    // Xvfb starts with NumLock off: the keypad sends the cursor keys printed on it.
    k.Turns(Keypad4, original.CounterClockwise(), "keypad 4, NumLock off");
    EXPECT_EQ(k.seen.key, Qt::Key_Left);
    EXPECT_TRUE(k.seen.modifiers & Qt::KeypadModifier);
    k.Turns(Keypad6, original, "keypad 6, NumLock off");

    ToggleNumLock(k.seen);
    k.Turns(Keypad4, original.CounterClockwise(), "keypad 4, NumLock on");
    EXPECT_EQ(k.seen.key, Qt::Key_4);
    EXPECT_TRUE(k.seen.modifiers & Qt::KeypadModifier);
    k.Turns(Keypad6, original, "keypad 6, NumLock on");
    k.Turns(119, original.CounterClockwise(), "Delete");
    k.Turns(Keypad6, original, "keypad 6 again");

    // Keypad 0 changes the formation.
    k.Unit().movementUsed = 0;
    const unsigned flags = k.Unit().flags;
    ASSERT_TRUE(PressOnTheServer(k.seen, std::to_string(Keypad0)));
    EXPECT_TRUE(WaitUntil([&] { return k.Unit().flags != flags; })) << k.window->Status().toStdString();
    EXPECT_EQ(k.seen.key, Qt::Key_0);

    // Keypad divide highlights the routed units (804), not the map's combat modifiers (/).
    ASSERT_TRUE(PressOnTheServer(k.seen, std::to_string(KeypadDivide)));
    EXPECT_TRUE(WaitUntil([&] { return k.window->View().GetHighlightMode() == 804 - 801; }));
    EXPECT_EQ(k.seen.key, Qt::Key_Slash);

    // A keypad digit steps the whole stack toward its neighbour.
    for (const auto* node = k.Units().First(); node; node = node->_next) {
        const_cast<UnitState&>(node->_item).movementUsed = 0;
    }
    k.window->HexInfo().ClearSelection();
    k.window->HexInfo().ToggleSelectAll();
    const Direction way = Direction::FromAdjacent(k.stack->from.x, k.stack->from.y, k.stack->to.x, k.stack->to.y);
    const int count = k.window->Engine().HexUnits(k.stack->from.x, k.stack->from.y).Count();
    ASSERT_TRUE(PressOnTheServer(k.seen, std::to_string(KeypadKeycode(way))));
    EXPECT_TRUE(WaitUntil([&] { return k.window->Engine().HexUnits(k.stack->to.x, k.stack->to.y).Count() == count; }))
        << k.window->Status().toStdString();
    // NumLock is off again for whatever runs on the server next.
    ToggleNumLock(k.seen);
}

const XvfbRun Server{"XvfbKeypad", ChildMarker, "1280x800x24", "qdr-keypad-leaks.supp"};

TEST(XvfbKeypad, TurnsMovesAndHighlightsWithNumLockOnAndOff)
{
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is missing (Debian package xdotool)";
    }
    OnTheServer(Server, "TurnsMovesAndHighlightsWithNumLockOnAndOff", CheckKeypadOnTheServer);
}

} // namespace
