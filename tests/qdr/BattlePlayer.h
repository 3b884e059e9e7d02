// A scripted player for whole battles in the window: it looks at the battle as the
// engine has it, and acts only through real mouse clicks and keys on the map, the
// menus and the dialogs; the menus of a window on a real X server.
#pragma once

#include "Control.h"
#include "UnitsMenuTestSupport.h"

#include <QMainWindow>
#include <QStringList>

#include <string>
#include <vector>

// Opens the menu path with real clicks on the menu bar and its popups.
void ClickMenu(QMainWindow& window, const QStringList& path);

// The window's key once the window is active: the window's keys reach it only then, and
// without a window manager the server makes it active again at its own pace after a dialog.
void PressKeyWhenActive(PlayWindow& window, Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier);

// Every unit of the hex selected by clicks: a click makes it current, a double click
// selects the whole stack when the click did not. True when the hex is current and whole.
bool SelectEveryUnit(PlayWindow& window, const HexPos& hex);

// What the player did in the battle, for the test's checks.
struct PlayerLog {
    int moves = 0;
    int charges = 0;
    int fires = 0;
    int melees = 0;
    int resolved = 0;
};

class BattlePlayer {
public:
    BattlePlayer(PlayWindow& window, int side) : _window(window), _side(side) {}

    // Plays the phase of the player's side with clicks and keys; the phase is not advanced.
    void PlayPhase();
    const PlayerLog& Log() const { return _log; }

    // Hexes of a side with a fighting unit, in map order.
    std::vector<HexPos> StacksOf(int side) const;
    // The side's shown stacks nearest the hex first; empty when none is shown.
    std::vector<HexPos> ShownEnemiesByDistance(const HexPos& from) const;

private:
    Control& Engine() const { return _window.Engine(); }
    bool SelectStack(const HexPos& hex) { return SelectEveryUnit(_window, hex); }
    std::vector<int> WholeStack(const HexPos& hex) const;

    // The units selected in the hex may fire at the enemy's hex.
    bool SelectionCanFireAt(const HexPos& hex, const HexPos& enemy);
    bool HasFired(const HexPos& hex) const;
    // A click on the toolbar's Move/Fire button.
    void ToggleFireMode();
    void Move();
    void Charge();
    void Fire();
    void Melee();
    // An empty hex beside the enemy, the nearest to the stack.
    bool ApproachHex(const HexPos& from, const HexPos& enemy, HexPos& to) const;
    bool IsCavalryStack(const HexPos& hex) const;

    PlayWindow& _window;
    int _side;
    PlayerLog _log;
};
