// The optional rules dialog: its boxes, the two rules that exclude each other,
// the default mask and its read-only use.
#include "RuleDialog.h"
#include "ScriptedMessageSink.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Box ids run one to one with the rule bits: the bit number, which is also the help index, is the
// id less 101. Box 102 is bit 1 and box 128 is bit 27.
TEST(RuleBoxes, EveryRuleBitHasItsBoxAndHelp)
{
    std::set<int> ids;
    for (const RuleBox& box : RuleBoxes()) {
        ids.insert(box.id);
        EXPECT_STRNE(RuleHelpText(box.id - 101), "") << box.id;
    }
    // A set drops duplicates, so 27 ids between 102 and 128 mean that none is missing or repeated.
    EXPECT_EQ(ids.size(), 27u);
    EXPECT_EQ(*ids.begin(), 102);
    EXPECT_EQ(*ids.rbegin(), 128);
    // 0 and 28 lie just outside the range and give an empty text, not a failure.
    EXPECT_STREQ(RuleHelpText(0), "");
    EXPECT_STREQ(RuleHelpText(28), "");
    EXPECT_STREQ(RuleHelpText(4),
                 "With this option selected, each turn will "
                 "consist of a number of Phases rather than "
                 "two-player turns.");
}

// Box 106 is bit 5 (0x20) and box 119 is bit 18 (0x40000). Ticking one clears the other, and
// unticking either one clears both. Any other box, such as 102, leaves the pair alone.
TEST(RuleClicks, PartialRetreatsAndNoMeleeEliminationsClearEachOther)
{
    const int partial = 0x20;
    const int noEliminations = 0x40000;
    EXPECT_EQ(MaskAfterClick(noEliminations, 106, true), partial);
    EXPECT_EQ(MaskAfterClick(partial, 119, true), noEliminations);
    EXPECT_EQ(MaskAfterClick(partial | noEliminations, 119, false), 0);
    EXPECT_EQ(MaskAfterClick(partial | noEliminations, 106, false), 0);
    EXPECT_EQ(MaskAfterClick(partial, 102, true), partial | 0x2);
}

class RuleDialogTest : public ::testing::Test {
protected:
    RuleDialogTest() { WindowTestApplication(); }
};

TEST_F(RuleDialogTest, DefaultSetsTheFourteenBoxesAndBitZeroIsDropped)
{
    RuleDialog dialog("RuleDialog", nullptr, 0x1 | 0x10, false);
    dialog.show();
    EXPECT_TRUE(dialog.Box(105)->isChecked());
    // The button is found by its object name; clicking it replaces the starting choice with the
    // default rules.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1403"), Qt::LeftButton);
    int checked = 0;
    for (const RuleBox& box : RuleBoxes()) {
        checked += dialog.Box(box.id)->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 14);
    dialog.accept();
    EXPECT_EQ(dialog.Mask(), DefaultRules);

    // The same starting mask without the defaults: bit 0 has no box to hold it, so only 0x10 comes
    // back.
    RuleDialog plain("RuleDialog", nullptr, 0x1 | 0x10, false);
    plain.show();
    plain.accept();
    EXPECT_EQ(plain.Mask(), 0x10);
}

TEST_F(RuleDialogTest, ClickingABoxExcludesItsPartner)
{
    RuleDialog dialog("RuleDialog", nullptr, 0x40000, false);
    dialog.show();
    // Clicks near the left edge, where the box itself is drawn. The centre of a wide check box can
    // lie beyond its label, where a click has no effect.
    QTest::mouseClick(dialog.Box(106), Qt::LeftButton, {}, QPoint(5, dialog.Box(106)->height() / 2));
    EXPECT_TRUE(dialog.Box(106)->isChecked());
    EXPECT_FALSE(dialog.Box(119)->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.Mask(), 0x20);
}

TEST_F(RuleDialogTest, ReadOnlyChangesNothingAndSaysSo)
{
    // Installed before the clicks so that the read-only messages are recorded here.
    auto sink = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(sink);
    RuleDialog dialog("RuleDialog", nullptr, DefaultRules, true);
    dialog.show();
    QTest::mouseClick(dialog.Box(103), Qt::LeftButton, {}, QPoint(5, dialog.Box(103)->height() / 2));
    QTest::mouseClick(dialog.findChild<QPushButton*>("1403"), Qt::LeftButton);
    EXPECT_FALSE(dialog.Box(103)->isChecked());
    // One message for each of the two refused clicks. The check is fatal because the lines below
    // index the list.
    ASSERT_EQ(sink->Shown().size(), 2u);
    EXPECT_EQ(sink->Shown()[0].text, RuleDialog::ReadOnlyText);
    EXPECT_EQ(sink->Shown()[0].caption, "Optional Rule Dialog");
    dialog.accept();
    EXPECT_EQ(dialog.Mask(), DefaultRules);
}

} // namespace
