// The order dialog of command control: its texts, the kind buttons, the
// objective set from the map and the leader's portrait.
#include "AIOrderKind.h"
#include "Control.h"
#include "OrderDialog.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(OrderDialogTexts, KindsHexesSizesAndPortraits)
{
    // The button ids run opposite to the attack: 107 is extreme defence and 103 extreme attack,
    // with No Order in the middle at 105.
    const std::pair<int, int> buttons[] = {{AIOrderKind::DefendExtreme, 107},
                                           {AIOrderKind::Defend, 106},
                                           {AIOrderKind::NoOrder, 105},
                                           {AIOrderKind::Attack, 104},
                                           {AIOrderKind::AttackExtreme, 103}};
    for (const auto& [kind, button] : buttons) {
        EXPECT_EQ(OrderDialog::KindButton(kind), button) << kind;
    }
    EXPECT_EQ(OrderDialog::HexText(HexPos(3, 9)), "(3, 9)");
    // A default-constructed HexPos stands for no hex, so it reads as "None" and not as a pair of
    // coordinates.
    EXPECT_EQ(OrderDialog::HexText(HexPos()), "None");
    EXPECT_EQ(OrderDialog::SizeText(600, 400), "1000");
    // Health is the sum of the last two numbers as a share of the sum of the first two: 750 of
    // 1000 is 75%. The percentage is cut, not rounded, so 2 of 3 gives 66%, and a total of zero
    // gives 0% instead of a division by zero.
    EXPECT_EQ(OrderDialog::HealthText(600, 400, 500, 250), "75%");
    EXPECT_EQ(OrderDialog::HealthText(3, 0, 2, 0), "66%");
    EXPECT_EQ(OrderDialog::HealthText(0, 0, 0, 0), "0%");
    // Portraits of 47 x 59, twelve to a row; one outside the picture is skipped.
    const QSize sheet(12 * 47, 2 * 59);
    // Index 13 is one full row of twelve plus one, so column 1 and row 1, which starts at (47,
    // 59).
    EXPECT_EQ(OrderDialog::PortraitCell(13, sheet), QRect(47, 59, 47, 59));
    EXPECT_EQ(OrderDialog::PortraitCell(0, sheet), QRect(0, 0, 47, 59));
    // Two rows hold the indices 0 to 23, so 24 is the first one past the end. In the picture 100
    // wide below, cell 5 would start at x = 235.
    EXPECT_FALSE(OrderDialog::PortraitCell(24, sheet));
    EXPECT_FALSE(OrderDialog::PortraitCell(-1, sheet));
    EXPECT_FALSE(OrderDialog::PortraitCell(5, QSize(100, 59)));
}

class OrderDialogTest : public ::testing::Test {
protected:
    OrderDialogTest()
    {
        // The callbacks only count, which lets a test tell a change reported to the map from an
        // order that was placed.
        dialog.SetCallbacks([this] { ++changes; }, [this] { ++placed; });
        main.objective = HexPos(4, 5);
        main.leaderHex = HexPos(7, 8);
        main.kind = AIOrderKind::Attack;
        AIOrder sub;
        sub.kind = AIOrderKind::NoOrder;
        subOrders.Append(sub);
    }

    // Members are built in this order: the application must exist before any widget, and the
    // engine before the dialog that refers to it.
    QApplication& application = WindowTestApplication();
    Control engine;
    OrderDialog dialog{engine, nullptr, nullptr};
    AIOrder main;
    XCList<AIOrder> subOrders;
    int changes = 0;
    int placed = 0;
};

TEST_F(OrderDialogTest, LoadShowsTheMainOrderAndTheButtonsChangeTheCurrentOne)
{
    dialog.Load(main, subOrders);
    EXPECT_TRUE(dialog.Editing());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dialog.List()->count(), 2);
    EXPECT_TRUE(dialog.KindRadio(AIOrderKind::Attack)->isChecked());
    EXPECT_EQ(dialog.Field(108)->text(), "(4, 5)");
    EXPECT_EQ(dialog.Field(109)->text(), "(7, 8)");
    // The fixture loads no battle into the engine, so the size is 0 and the health takes the zero
    // case, "0%".
    EXPECT_EQ(dialog.Field(110)->text(), "0");
    EXPECT_EQ(dialog.Field(111)->text(), "0%");
    dialog.KindRadio(AIOrderKind::DefendExtreme)->click();
    EXPECT_EQ(dialog.CurrentOrder().kind, AIOrderKind::DefendExtreme);
    EXPECT_EQ(dialog.CurrentOrder().objective, HexPos(4, 5));
    EXPECT_EQ(changes, 2);
    // "No Order" changes the order without the map being told.
    dialog.KindRadio(AIOrderKind::NoOrder)->click();
    EXPECT_EQ(dialog.CurrentOrder().kind, AIOrderKind::NoOrder);
    EXPECT_EQ(changes, 2);
    // The objective from the map: none while the order is No Order.
    dialog.SetObjective(1, 2);
    EXPECT_EQ(dialog.CurrentOrder().objective, HexPos(4, 5));
    EXPECT_EQ(changes, 2);
    dialog.KindRadio(AIOrderKind::Attack)->click();
    dialog.SetObjective(1, 2);
    EXPECT_EQ(dialog.CurrentOrder().objective, HexPos(1, 2));
    EXPECT_EQ(dialog.Field(108)->text(), "(1, 2)");
    // The count was 2; going back to Attack and setting the objective add one each.
    EXPECT_EQ(changes, 4);
    // The second row is the sub-order.
    dialog.List()->setCurrentRow(1);
    EXPECT_TRUE(dialog.KindRadio(AIOrderKind::NoOrder)->isChecked());
    EXPECT_EQ(dialog.Field(108)->text(), "None");
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.Editing());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(placed, 1);
    AIOrder given;
    XCList<AIOrder> givenSubs;
    // The sub-order's row was current when the dialog closed, yet the main order still comes back
    // in the first argument and the sub-orders in the list.
    dialog.GetOrder(given, givenSubs);
    EXPECT_EQ(given.kind, AIOrderKind::Attack);
    EXPECT_EQ(given.objective, HexPos(1, 2));
    EXPECT_EQ(givenSubs.Count(), 1);
}

TEST_F(OrderDialogTest, CancelLeavesTheOrderUnplaced)
{
    dialog.Load(main, subOrders);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.Editing());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(placed, 0);
    // One change comes from Load and the other from the cancel, so cancelling still reports a
    // change although nothing is placed.
    EXPECT_EQ(changes, 2);
}

} // namespace
