// The scripted player of whole battles in the window.
#include "BattlePlayer.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "WindowTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The most the player does of one kind in a phase: enough to fight, few enough that the
// computer's side decides the length of the run.
constexpr int MostMovesAPhase = 3;
constexpr int MostFiresAPhase = 4;
constexpr int MostMeleesAPhase = 2;
// How near an enemy must be for the cavalry to charge it.
constexpr int ChargeReach = 10;
// Counted in hexes and inclusive: an enemy at 6 may be fired at, one at 7 may not.
constexpr int FireReach = 6;

} // namespace

// Walks a menu path with real mouse clicks: the first name is found in the menu bar, each later
// one in the popup that the click before it opened. A failed assertion only returns from this
// function, so the caller runs on with the failure recorded.
void ClickMenu(QMainWindow& window, const QStringList& path)
{
    QMenuBar* bar = window.menuBar();
    QAction* top = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == path.front()) {
            top = action;
        }
    }
    ASSERT_NE(top, nullptr) << path.front().toStdString();
    QMenu* menu = top->menu();
    // A loaded server may take a while to open the popup; a click while the last one still
    // closes is lost, so it is given again.
    for (int attempt = 0; attempt < 3 && !menu->isVisible(); ++attempt) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        (void)QTest::qWaitFor([menu] { return menu->isVisible(); }, 1500);
    }
    for (int i = 1; i < path.size(); ++i) {
        // A submenu opens some time after the click on its entry, so each level waits for its own
        // popup before looking for the item.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << path[i - 1].toStdString();
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            // Qt puts a shortcut after a tab in the item's text, so only the part before it is
            // compared: "Save\tCtrl+S" matches "Save".
            if (action->text().section('\t', 0, 0) == path[i]) {
                item = action;
            }
        }
        ASSERT_NE(item, nullptr) << path[i].toStdString();
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        // Null for a plain item, so such an item can only be the last name in the path; a
        // submenu's entry gives the popup for the next round.
        menu = item->menu();
    }
    (void)QTest::qWaitFor([top] { return !top->menu()->isVisible(); }, 1500);
    ProcessWindowEvents();
}

// Qt delivers window shortcuts only in the active window, so the window is activated first. The
// wait is an expectation, not an assertion: after a timeout the failure is recorded and the key is
// still sent.
void PressKeyWhenActive(PlayWindow& window, Qt::Key key, Qt::KeyboardModifiers keys)
{
    if (!window.isActiveWindow()) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 20000)) << "the window does not become active";
    }
    PressKey(window, key, keys);
}

// Lists the side's hexes that hold a combat unit, column by column. The result is a snapshot, so
// callers can move units while they go through it.
std::vector<HexPos> BattlePlayer::StacksOf(int side) const
{
    std::vector<HexPos> stacks;
    for (int x = 0; x < Engine().Width(); ++x) {
        for (int y = 0; y < Engine().Height(); ++y) {
            if (Engine().SideOfHex(x, y) == side && Engine().HasCombatUnit(x, y)) {
                stacks.push_back({x, y});
            }
        }
    }
    return stacks;
}

// Enemies that aren't shown are left out, so the player acts only on what the window displays. The
// nearest come first, which lets callers stop at the first one too far away; equal distances keep
// the column order.
std::vector<HexPos> BattlePlayer::ShownEnemiesByDistance(const HexPos& from) const
{
    std::vector<HexPos> enemies;
    for (const HexPos& hex : StacksOf(OtherSide(_side))) {
        if (Engine().UnitsShown(hex.x, hex.y)) {
            enemies.push_back(hex);
        }
    }
    std::stable_sort(enemies.begin(), enemies.end(), [&from](const HexPos& a, const HexPos& b) {
        return HexDistance(from.x, from.y, a.x, a.y) < HexDistance(from.x, from.y, b.x, b.y);
    });
    return enemies;
}

// The engine's positions count from 1, so a stack of three gives 1, 2, 3, and an empty hex gives
// an empty list.
std::vector<int> BattlePlayer::WholeStack(const HexPos& hex) const
{
    std::vector<int> positions;
    for (int p = 1; p <= Engine().HexUnits(hex.x, hex.y).Count(); ++p) {
        positions.push_back(p);
    }
    return positions;
}

// Clicks the hex, then double-clicks up to twice until the panel's selection is as large as the
// stack. It returns true only if the hex is also the current one, so a click that landed elsewhere
// isn't taken for success.
bool SelectEveryUnit(PlayWindow& window, const HexPos& hex)
{
    const std::size_t units = static_cast<std::size_t>(window.Engine().HexUnits(hex.x, hex.y).Count());
    ClickHex(window, hex);
    for (int click = 0; click < 2 && window.HexInfo().SelectedIndices().size() != units; ++click) {
        QTest::mouseDClick(window.View().viewport(), Qt::LeftButton, Qt::NoModifier, HexPoint(window, hex));
        ProcessWindowEvents();
    }
    return window.View().CurrentHex() == hex && window.HexInfo().SelectedIndices().size() == units;
}

// Picks the empty neighbour of the enemy that is nearest to the start; on a tie the first
// direction from Up wins. If every neighbour is occupied or off the map it returns false and
// leaves the target unchanged.
bool BattlePlayer::ApproachHex(const HexPos& from, const HexPos& enemy, HexPos& to) const
{
    bool found = false;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos next;
        if (!Engine().Neighbour(d, enemy.x, enemy.y, next) || Engine().HexUnits(next.x, next.y).Count() > 0) {
            continue;
        }
        if (!found || HexDistance(from.x, from.y, next.x, next.y) < HexDistance(from.x, from.y, to.x, to.y)) {
            to = next;
            found = true;
        }
    }
    return found;
}

// Leaders are passed over, but one other unit that isn't cavalry, or that has already moved, rules
// the stack out. A stack of leaders alone is no cavalry stack either, because nothing sets the
// flag.
bool BattlePlayer::IsCavalryStack(const HexPos& hex) const
{
    bool any = false;
    for (const auto* node = Engine().HexUnits(hex.x, hex.y).First(); node; node = node->_next) {
        if (Record::IsLeader(node->_item)) {
            continue;
        }
        if (!Record::IsCavalry(node->_item) || node->_item.movementUsed != 0) {
            return false;
        }
        any = true;
    }
    return any;
}

void BattlePlayer::PlayPhase()
{
    switch (Engine()._phase) {
    case MovementPhase:
        // The charge comes before the moves, because IsCavalryStack accepts only units that have
        // used no movement.
        Charge();
        Move();
        // Turn-based play fires in the movement phase, in fire mode.
        if ((Engine()._rules & OptionalRule::ManualDefensiveFire) == 0) {
            ToggleFireMode();
            Fire();
            // The second toggle returns to the mode the phase began in; without it the next right
            // click meant as a move would be given in fire mode.
            ToggleFireMode();
        }
        break;
    case MeleePhase: Melee(); break;
    default: Fire(); break;
    }
}

// Finds the button by its tooltip and clicks it, as a person would. Without such a button the test
// is marked as failed but runs on.
void BattlePlayer::ToggleFireMode()
{
    for (QToolBar* bar : _window.ToolBarRows()) {
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (button && button->toolTip() == "Move/Fire Mode") {
                QTest::mouseClick(button, Qt::LeftButton);
                ProcessWindowEvents();
                return;
            }
        }
    }
    ADD_FAILURE() << "no Move/Fire button";
}

// Orders at most one charge a phase: the first fresh cavalry stack that can reach an enemy and
// that the engine confirms as charging ends the search.
void BattlePlayer::Charge()
{
    for (const HexPos& hex : StacksOf(_side)) {
        const std::vector<HexPos> enemies = ShownEnemiesByDistance(hex);
        HexPos to;
        // The empty check must come before the first enemy is read, and SelectStack comes last
        // because it acts on the window, so unsuitable stacks cause no clicks.
        if (!IsCavalryStack(hex) || enemies.empty() ||
            HexDistance(hex.x, hex.y, enemies[0].x, enemies[0].y) > ChargeReach || !ApproachHex(hex, enemies[0], to) ||
            !SelectStack(hex)) {
            continue;
        }
        PressKeyWhenActive(_window, Qt::Key_B, Qt::ControlModifier);
        const std::vector<int> stack = WholeStack(hex);
        // The key press alone proves nothing; the engine must report the whole stack as charging,
        // or the next stack is tried.
        if (!Engine().SelectionAllCharging(hex.x, hex.y, stack.data(), static_cast<int>(stack.size()))) {
            continue;
        }
        ++_log.charges;
        ClickHex(_window, to, Qt::RightButton);
        return;
    }
}

void BattlePlayer::Move()
{
    std::vector<HexPos> stacks = StacksOf(_side);
    // The cavalry goes first, to come within reach of a charge; then the stacks nearest the enemy.
    const auto nearest = [this](const HexPos& hex) {
        const std::vector<HexPos> enemies = ShownEnemiesByDistance(hex);
        const int distance = enemies.empty() ? 1000 : HexDistance(hex.x, hex.y, enemies[0].x, enemies[0].y);
        // Taking 1000 off puts cavalry ahead of the rest: cavalry 7 hexes away gets -993, infantry
        // 2 hexes away gets 2. Infantry that sees no enemy gets 1000 and goes last.
        return IsCavalryStack(hex) ? distance - 1000 : distance;
    };
    std::stable_sort(stacks.begin(), stacks.end(),
                     [&](const HexPos& a, const HexPos& b) { return nearest(a) < nearest(b); });
    int moves = 0;
    for (const HexPos& hex : stacks) {
        const std::vector<HexPos> enemies = ShownEnemiesByDistance(hex);
        HexPos to;
        // A stack already next to an enemy stays where it is, and once the limit is reached the
        // remaining stacks are skipped.
        if (moves == MostMovesAPhase || enemies.empty() || HexDistance(hex.x, hex.y, enemies[0].x, enemies[0].y) <= 1 ||
            !ApproachHex(hex, enemies[0], to) || !SelectStack(hex)) {
            continue;
        }
        ClickHex(_window, to, Qt::RightButton);
        if (Engine().HexUnits(hex.x, hex.y).Count() < static_cast<int>(WholeStack(hex).size()) ||
            !(_window.View().CurrentHex() == hex)) {
            ++_log.moves;
        }
        // Counts orders given, so an order the game turns down also uses up the limit.
        ++moves;
    }
}

// The panel's indices are turned into the engine's list positions in place before the engine is
// asked. With nothing selected the answer is false without asking.
bool BattlePlayer::SelectionCanFireAt(const HexPos& hex, const HexPos& enemy)
{
    std::vector<int> selection = _window.HexInfo().SelectedIndices();
    const int count = ToListPositions(selection.data(), static_cast<int>(selection.size()));
    return count > 0 && Engine().CheckFireSelection(hex.x, hex.y, enemy.x, enemy.y, selection.data(), count, false);
}

bool BattlePlayer::HasFired(const HexPos& hex) const
{
    for (const auto* node = Engine().HexUnits(hex.x, hex.y).First(); node; node = node->_next) {
        if (Record::HasFlags(node->_item, UnitFlag::Fired)) {
            return true;
        }
    }
    return false;
}

void BattlePlayer::Fire()
{
    int fires = 0;
    for (const HexPos& hex : StacksOf(_side)) {
        if (fires == MostFiresAPhase) {
            return;
        }
        for (const HexPos& enemy : ShownEnemiesByDistance(hex)) {
            if (HexDistance(hex.x, hex.y, enemy.x, enemy.y) > FireReach) {
                // The list is sorted by distance, so all later enemies are too far away as well.
                break;
            }
            // The units a click selects fire; else the whole stack.
            ClickHex(_window, hex);
            // Tries the selection that a plain click gives and then the whole stack. If neither
            // may fire at this enemy, the next farther one is tried.
            if (!SelectionCanFireAt(hex, enemy) && !(SelectStack(hex) && SelectionCanFireAt(hex, enemy))) {
                continue;
            }
            ClickHex(_window, enemy, Qt::RightButton);
            // The log counts a fire only if a unit in the hex carries the fired flag afterwards,
            // while the limit below counts every attempt.
            _log.fires += HasFired(hex) ? 1 : 0;
            ++fires;
            break;
        }
    }
}

void BattlePlayer::Melee()
{
    int melees = 0;
    for (const HexPos& hex : StacksOf(_side)) {
        for (const HexPos& enemy : ShownEnemiesByDistance(hex)) {
            // The nearest enemy comes first, so if it isn't adjacent none is, and the stack is
            // done. The same test ends the search once the phase's limit is reached.
            if (melees == MostMeleesAPhase || HexDistance(hex.x, hex.y, enemy.x, enemy.y) != 1) {
                break;
            }
            if (!SelectStack(hex)) {
                break;
            }
            ClickHex(_window, enemy, Qt::RightButton);
            XCString refusal;
            // A text of any length means a refusal. The attack is then neither logged nor counted
            // against the limit.
            if (Engine().ResolveRefusal(refusal).Length() > 0) {
                // The engine refused the attackers: the next stack may do better.
                PressKeyWhenActive(_window, Qt::Key_L, Qt::ControlModifier);
                break;
            }
            ++_log.melees;
            PressKeyWhenActive(_window, Qt::Key_P, Qt::ControlModifier);
            // A defending hex of (-1, -1) means that no melee is pending any more, so the one just
            // declared has been resolved.
            if (Engine()._melee.defendingHex == HexPos(-1, -1)) {
                ++_log.resolved;
            }
            ++melees;
            break;
        }
    }
}
