// The main window's toolbar on the bundled battle: every type and category shows
// each button of its table on the game's own pictures, in rows that fit the
// window; its buttons run their commands and show their state.
#include "Auxiliary.h"
#include "DibImage.h"
#include "MapStatus.h"
#include "MapView.h"
#include "OptionsMenu.h"
#include "ToolBarLayout.h"
#include "WindowTestSupport.h"
#include "XCDib.h"

#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace GameOptions;

// The buttons of the toolbar's rows, row by row, in order.
std::vector<std::vector<QToolButton*>> ButtonRows(const ApplWindow& window)
{
    std::vector<std::vector<QToolButton*>> rows;
    for (QToolBar* bar : window.ToolBarRows()) {
        std::vector<QToolButton*>& row = rows.emplace_back();
        for (QAction* action : bar->actions()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                row.push_back(button);
            }
        }
    }
    return rows;
}

std::size_t ButtonCount(const std::vector<std::vector<QToolButton*>>& rows)
{
    std::size_t count = 0;
    for (const auto& row : rows) {
        count += row.size();
    }
    return count;
}

class ToolBarTest : public ::testing::Test {
protected:
    void Show(int type, int category)
    {
        ToolBarType.Set(static_cast<ToolBarTypeValue>(type));
        ToolBarCategory.Set(static_cast<ToolBarCategoryValue>(category));
        ProcessWindowEvents();
    }

    GameHomeGuard home;
    std::unique_ptr<OptionsMenu> window = MakeShownWindow<OptionsMenu>(1100, 760);
};

TEST_F(ToolBarTest, EveryTypeAndCategoryShowsItsButtonsInRowsThatFit)
{
    for (const int type : {ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 4, 5, 6}) {
            Show(type, category);
            const std::string which = std::to_string(type) + "/" + std::to_string(category);
            const auto rows = ButtonRows(*window);
            ASSERT_FALSE(rows.empty()) << which;
            EXPECT_EQ(ButtonCount(rows), ToolBarButtonIds(type, category).size()) << which;
            for (QToolBar* bar : window->ToolBarRows()) {
                EXPECT_TRUE(bar->isVisible()) << which;
                EXPECT_LE(bar->sizeHint().width(), window->width()) << which;
            }
            if (category != ToolBarStaticAll) {
                // The common part ends the first row.
                EXPECT_LE(rows.front().size(), 31u) << which;
                EXPECT_GE(rows.size(), 2u) << which;
            }
            const int cell = ToolBarCellSize(type);
            const QSize size = rows.front().front()->size();
            EXPECT_EQ(size, category == ToolBarStaticAll
                                ? QSize(StaticToolBarSizes(type).buttonWidth, StaticToolBarSizes(type).buttonHeight)
                                : QSize(cell, cell))
                << which;
        }
    }
    Show(ToolBarNone, ToolBarAll);
    EXPECT_EQ(ButtonCount(ButtonRows(*window)), 0u);
}

TEST_F(ToolBarTest, DrawnButtonsShowTheirPictureCellsAndState)
{
    Show(ToolBarMedium, ToolBarAll);
    const std::string file = FindGameFile(GameHome(), ToolBarStripFile(ToolBarBitmapId(ToolBarMedium, ToolBarAll)));
    const QImage strip = DibToImage(XCDib(file.c_str())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(strip.isNull());
    QToolButton* mode = ButtonRows(*window).front().front();
    EXPECT_EQ(mode->toolTip(), "Move/Fire Mode");
    const auto picture = [mode] { return mode->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(picture(), strip.copy(0, 0, 30, 30));
    // The move/fire button runs its command and shows fire mode pressed.
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_TRUE(window->Commands().Action(ApplWindow::MoveFireMode)->isChecked());
    EXPECT_TRUE(mode->isChecked());
    EXPECT_EQ(picture(), strip.copy(0, 30, 30, 30));
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_FALSE(mode->isChecked());
}

TEST_F(ToolBarTest, CategoryTabsChooseTheirToolbar)
{
    Show(ToolBarSmall, ToolBarAll);
    // The Combat tab's second cell: buttons 7 to 15 are the tabs of All, Unit and Combat.
    QToolButton* combat = ButtonRows(*window).front()[7 + 7];
    QTest::mouseClick(combat, Qt::LeftButton);
    ProcessWindowEvents();
    EXPECT_EQ(ToolBarCategory.Get(), ToolBarCombat);
    EXPECT_EQ(ButtonCount(ButtonRows(*window)), ToolBarButtonIds(ToolBarSmall, ToolBarCombat).size());
    // All three cells of the chosen tab show it pressed.
    const auto row = ButtonRows(*window).front();
    for (const std::size_t i : {13u, 14u, 15u}) {
        EXPECT_TRUE(row[i]->isChecked()) << i;
    }
    EXPECT_FALSE(row[7]->isChecked());
}

TEST_F(ToolBarTest, NarrowWindowWrapsAndTheNextButtonFollowsTheRules)
{
    Show(ToolBarLarge, ToolBarUnit);
    const std::size_t wide = window->ToolBarRows().size();
    window->resize(500, 700);
    ProcessWindowEvents();
    EXPECT_GT(window->ToolBarRows().size(), wide);
    for (QToolBar* bar : window->ToolBarRows()) {
        EXPECT_LE(bar->sizeHint().width(), 500);
    }
    EXPECT_EQ(ButtonCount(ButtonRows(*window)), ToolBarButtonIds(ToolBarLarge, ToolBarUnit).size());
}

// A button's prompt stands in the status bar while the pointer is on the button; when the
// pointer leaves, the prompt goes and the idle text "Ready" takes its place, also when the
// button's own command rebuilt the toolbar under the pointer (a category tab).
TEST_F(ToolBarTest, AButtonsPromptGoesWhenThePointerLeavesIt)
{
    Show(ToolBarSmall, ToolBarAll);
    const auto shown = [this] { return window->StatusBar().Text().toStdString(); };
    QWidget* map = window->View().viewport();
    const auto leave = [map] {
        QTest::mouseMove(map, map->rect().center());
        ProcessWindowEvents();
    };
    QToolButton* mode = ButtonRows(*window).front().front();
    QTest::mouseMove(mode);
    ProcessWindowEvents();
    EXPECT_EQ(shown(), "Toggle Move/Fire Mode");
    leave();
    EXPECT_EQ(shown(), "Ready");

    QToolButton* combat = ButtonRows(*window).front()[7 + 7];
    QTest::mouseMove(combat);
    ProcessWindowEvents();
    EXPECT_EQ(shown(), "Select the Combat Toolbar");
    QTest::mouseClick(combat, Qt::LeftButton);
    ProcessWindowEvents();
    ASSERT_EQ(ToolBarCategory.Get(), ToolBarCombat);
    leave();
    EXPECT_EQ(shown(), "Ready");
}

// The roaming button: the hot spot follows the pointer over the map until a click on the
// map ends the mode, and the button shows the mode all the while.
TEST_F(ToolBarTest, RoamingMakesTheHotSpotFollowThePointerUntilAClick)
{
    Show(ToolBarMedium, ToolBarAll);
    QToolButton* roaming = ButtonRows(*window).front()[3];
    ASSERT_EQ(roaming->toolTip(), "Roaming Mode (R)");
    MapView& view = window->View();
    QWidget* map = view.viewport();
    const auto pointAt = [&view](const HexPos& hex) {
        const ViewPoint c = view.HexCentre(hex.x, hex.y);
        return QPoint(c.x - view.ScrollOriginX(), c.y - view.ScrollOriginY());
    };
    const QSize inView = view.ViewSizeInHexes();
    const HexPos first{view.PosX() + inView.width() / 2, view.PosY() + inView.height() / 2};
    const HexPos second{first.x + 2, first.y + 1};
    view.SetCurrentHex(first.x, first.y);
    QTest::mouseMove(map, pointAt(second));
    EXPECT_EQ(view.CurrentHex(), first) << "without roaming the pointer moves nothing";

    QTest::mouseClick(roaming, Qt::LeftButton);
    EXPECT_TRUE(roaming->isChecked());
    QTest::mouseMove(map, pointAt(first) + QPoint(1, 1));
    QTest::mouseMove(map, pointAt(second));
    EXPECT_EQ(view.CurrentHex(), second);

    QTest::mouseClick(map, Qt::LeftButton, {}, pointAt(second));
    ProcessWindowEvents();
    EXPECT_FALSE(view.Roaming());
    EXPECT_FALSE(roaming->isChecked());
    QTest::mouseMove(map, pointAt(first));
    EXPECT_EQ(view.CurrentHex(), second);
}

} // namespace
