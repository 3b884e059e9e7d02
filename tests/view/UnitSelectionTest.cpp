// The panel's selection store: the requests of a multi-select list of the stack's records.
#include "UnitSelection.h"

#include <gtest/gtest.h>

TEST(UnitSelection, SelectToggleClearAndTheRoomAsked)
{
    UnitSelection selection;
    selection.Reset(200);
    for (int k = 0; k < 200; k += 2)
        selection.Select(k);
    selection.Toggle(2);
    selection.Toggle(3);
    // Entries that do not exist are left alone.
    selection.Select(200);
    selection.Toggle(-1);
    EXPECT_EQ(selection.SelectedCount(), 100);
    const std::vector<int> first = selection.SelectedIndices(128);
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ((std::vector<int>(first.begin(), first.begin() + 4)), (std::vector<int>{0, 3, 4, 6}));
    EXPECT_EQ(selection.SelectedIndices(2), (std::vector<int>{0, 3}));
    selection.SelectAll();
    EXPECT_EQ(selection.SelectedIndices(256).size(), 200u);
    EXPECT_EQ(selection.SelectedIndices(128).size(), 128u);
    selection.Clear();
    EXPECT_EQ(selection.SelectedCount(), 0);
    selection.Reset(0);
    EXPECT_TRUE(selection.SelectedIndices(128).empty());
}
