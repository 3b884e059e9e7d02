// What the unit command and map click tests share: the top window on the
// bundled battle with switches for remote control and the multi-player mode,
// a stack of the side to move that may step into an empty neighbour, and
// clicks and keys on the map.
#pragma once

#include "MainWindow.h"

#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class PlayWindow : public MainWindow {
public:
    PlayWindow() : MainWindow(nullptr, MultiPlayerMode::Single, false, false, 0) {}

    bool remote = false;
    bool IsLocalControl() override { return !remote && MainWindow::IsLocalControl(); }
    void SetMode(MultiPlayerMode mode) { _mode = mode; }
    QString Status();
};

// The window made, shown at 1100 x 760 with the bundled battle open.
std::unique_ptr<PlayWindow> MakePlayWindow();

// A hex of the side to move with a combat unit whose whole stack may step
// into the empty neighbour to.
struct MovableStack {
    HexPos from;
    HexPos to;
    std::vector<int> positions;
};
std::optional<MovableStack> FindMovableStack(Control& engine);

// The viewport point of a hex's centre, the hex scrolled into view first.
QPoint HexPoint(PlayWindow& window, const HexPos& hex);
void ClickHex(PlayWindow& window, const HexPos& hex, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers keys = Qt::NoModifier);
// A click on the hex, then a double click there: every unit of it selected.
void SelectWholeStack(PlayWindow& window, const HexPos& hex);
void PressKey(PlayWindow& window, Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier);
// The stack of the hex as it stands, to compare before and after.
std::vector<UnitState> StackOf(Control& engine, const HexPos& hex);
