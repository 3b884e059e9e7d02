// The main menu and the toolbar against the commands the window's layers register: every
// row of the menu and every button of every toolbar names a command, the toolbar is bound
// to its commands from the window's creation on, a row without a command is left out and
// named in the error log, and an opened menu shows the commands' states as they stand.
#include "Logging.h"
#include "MainMenu.h"
#include "TempHome.h"
#include "ToolBarLayout.h"
#include "UnitsMenuTestSupport.h"
#include "WindowTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The ids of a toolbar's buttons as the window runs them: the next button answers to the
// command of the battle's rules.
std::vector<unsigned> ButtonIdsInEffect(int type, int category, const CommandRegistry& commands)
{
    std::vector<unsigned> ids = ToolBarButtonIds(type, category);
    for (unsigned& id : ids) {
        if (id == ApplWindow::NextTurn || id == ApplWindow::NextTurnPhase) {
            id = commands.Has(ApplWindow::NextTurn) ? ApplWindow::NextTurn : ApplWindow::NextTurnPhase;
        }
    }
    return ids;
}

TEST(MainMenu, EveryRowAndEveryToolBarButtonHasACommand)
{
    GameHomeGuard home;
    const std::unique_ptr<PlayWindow> window = MakePlayWindow();
    const CommandRegistry& commands = window->Commands();
    for (const MenuRow& row : RowsWithoutCommand(MainMenuRows(), commands)) {
        ADD_FAILURE() << row.path << " / " << row.text << " (" << row.id << ") has no command";
    }
    EXPECT_TRUE(commands.Has(ApplWindow::NextTurn) != commands.Has(ApplWindow::NextTurnPhase));
    for (const int type : {ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 3, 4, 5, 6}) {
            for (const unsigned id : ButtonIdsInEffect(type, category, commands)) {
                EXPECT_TRUE(commands.Has(id)) << "toolbar " << type << ", category " << category << ": " << id;
            }
        }
    }
}

// The toolbar is made once the layers have registered their commands: the first one
// already shows each command's tool tip and state.
TEST(MainMenu, TheFirstToolBarIsBoundToItsCommands)
{
    GameHomeGuard home;
    WindowTestApplication();
    PlayWindow window;
    window.Create();
    // The toolbar of the stored options.
    ASSERT_NE(_toolBarType, ToolBarNone);
    const std::vector<unsigned> ids = ButtonIdsInEffect(_toolBarType, _toolBarCategory, window.Commands());
    std::size_t index = 0;
    for (QToolBar* bar : window.ToolBarRows()) {
        for (QAction* entry : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(entry));
            if (button == nullptr) {
                continue;
            }
            ASSERT_LT(index, ids.size());
            const QAction* command = window.Commands().Action(ids[index]);
            ASSERT_NE(command, nullptr) << ids[index];
            EXPECT_EQ(button->toolTip(), command->toolTip()) << ids[index];
            EXPECT_EQ(button->isEnabled(), command->isEnabled()) << ids[index];
            ++index;
        }
    }
    EXPECT_EQ(index, ids.size());
}

TEST(MainMenu, ARowWithoutACommandIsLeftOutAndLogged)
{
    WindowTestApplication();
    TempHome logs;
    const std::string savedError = LogFilePath(LogFile::Error);
    const std::string savedEngine = LogFilePath(LogFile::Engine);
    SetLogFilePath(LogFile::Error, logs / "error.log");
    SetLogFilePath(LogFile::Engine, logs / "engine.log");
    QWidget owner;
    CommandRegistry commands(&owner);
    commands.Add(101, nullptr, [] {});
    const MenuRow rows[] = {{"File", 101, "New..."}, {"File", 0, nullptr}, {"File", 9999, "Nothing"}};
    QMenuBar bar;
    BuildMenuBar(bar, rows, commands);
    SetLogFilePath(LogFile::Error, savedError);
    SetLogFilePath(LogFile::Engine, savedEngine);

    ASSERT_EQ(bar.actions().size(), 1);
    const QList<QAction*> items = bar.actions().front()->menu()->actions();
    ASSERT_EQ(items.size(), 1) << "the separator that would stand last goes too";
    EXPECT_EQ(items.front()->text(), "New...");
    const std::vector<MenuRow> missing = RowsWithoutCommand(rows, commands);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.front().id, 9999u);
    std::ifstream log(logs / "error.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("menu item 9999 \"Nothing\" of menu \"File\" has no command and is left out"),
              std::string::npos)
        << text.str();
}

// A menu opened shows the marks of the battle as it stands, whatever changed it.
TEST(MainMenu, AnOpenedMenuShowsTheStatesAsTheyStand)
{
    GameHomeGuard home;
    const std::unique_ptr<PlayWindow> window = MakePlayWindow();
    QAction* alliedAutomatic = window->Commands().Action(906);
    ASSERT_NE(alliedAutomatic, nullptr);
    window->Commands().UpdateStates();
    ASSERT_FALSE(alliedAutomatic->isChecked());
    // Changed without a command, as a received message or a loaded battle does.
    window->Engine().SetAutomatic(1, false);
    QMenu* ai = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() == "AI") {
            ai = top->menu();
        }
    }
    ASSERT_NE(ai, nullptr);
    emit ai->aboutToShow();
    EXPECT_TRUE(alliedAutomatic->isChecked());
    window->Engine().SetManual(1);
}

} // namespace
