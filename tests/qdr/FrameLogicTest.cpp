// The frame's plain rules: the layout of the map view and the panel, the option
// readings, the move or fire mode and the toolbar's tables and rows.
#include "OptionMappings.h"
#include "PanelLayout.h"
#include "ToolBarLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row of the layout table: the panel's position and the full screen flag go in, the two
// rectangles and the shown flag are what must come out.
struct LayoutCase {
    HexInfoPosition position;
    bool full;
    QRect view;
    QRect panel;
    bool shown;
};

class PanelLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PanelLayoutTest, PlacesViewAndPanel)
{
    const LayoutCase& c = GetParam();
    // The window is 1000 by 700 with 40 pixels taken at the top and 20 at the bottom, so view and
    // panel share a band of 700 - 40 - 20 = 640 pixels that starts at y 40.
    const PanelLayout layout = LayOutPanel(1000, 700, 40, 20, c.position, c.full);
    EXPECT_EQ(layout.view, c.view);
    EXPECT_EQ(layout.panel, c.panel);
    EXPECT_EQ(layout.panelShown, c.shown);
}

// A side panel takes 196 pixels of width, leaving 1000 - 196 = 804; one at the top or bottom takes
// 133 of height, leaving 640 - 133 = 507. In full screen the view gets the whole band, while the
// panel keeps the rectangle of its position and is only marked as not shown.
INSTANTIATE_TEST_SUITE_P(
    FourPositionsAndFullScreen, PanelLayoutTest,
    ::testing::Values(LayoutCase{HexInfoLeft, false, {196, 40, 804, 640}, {0, 40, 196, 640}, true},
                      LayoutCase{HexInfoRight, false, {0, 40, 804, 640}, {804, 40, 196, 640}, true},
                      LayoutCase{HexInfoTop, false, {0, 173, 1000, 507}, {0, 40, 1000, 133}, true},
                      LayoutCase{HexInfoBottom, false, {0, 40, 1000, 507}, {0, 547, 1000, 133}, true},
                      LayoutCase{HexInfoLeft, true, {0, 40, 1000, 640}, {0, 40, 196, 640}, false},
                      LayoutCase{HexInfoBottom, true, {0, 40, 1000, 640}, {0, 547, 1000, 133}, false}));

TEST(OptionMappings, ToolBarTypeTakesOnlyTheFourSizes)
{
    // Zero and below mean no toolbar. The values are not in order of size: 3 is the small bar, 4
    // is medium again and 5 to 7 are large.
    const std::pair<int, ToolBarTypeValue> cases[] = {{-3, ToolBarNone}, {0, ToolBarNone},  {1, ToolBarMedium},
                                                      {2, ToolBarLarge}, {3, ToolBarSmall}, {4, ToolBarMedium},
                                                      {5, ToolBarLarge}, {6, ToolBarLarge}, {7, ToolBarLarge}};
    for (const auto& [stored, type] : cases) {
        EXPECT_EQ(ToolBarTypeFor(stored), type) << stored;
    }
}

TEST(OptionMappings, ToolBarCategoryIsClampedAndThreeIsAll)
{
    // Out of range values go to the nearest end, so 9 becomes the last category and -5 the first.
    const std::pair<int, ToolBarCategoryValue> cases[] = {
        {9, ToolBarHighlight}, {-5, ToolBarStaticAll}, {3, ToolBarAll}, {2, ToolBarCombat}, {4, ToolBarReport}};
    for (const auto& [stored, category] : cases) {
        EXPECT_EQ(ToolBarCategoryFor(stored), category) << stored;
    }
}

TEST(OptionMappings, CursorFollowsSizeAndMode)
{
    // The size is clamped to 0 to 2, and 3 is added when the mode flag is false: size 1 gives 4,
    // and size 9 becomes 2 and gives 5.
    EXPECT_EQ(CursorIndexFor(0, true), 0);
    EXPECT_EQ(CursorIndexFor(2, true), 2);
    EXPECT_EQ(CursorIndexFor(1, false), 4);
    EXPECT_EQ(CursorIndexFor(9, false), 5);
    EXPECT_EQ(CursorIndexFor(-1, true), 0);
}

TEST(MoveMode, CtrlInvertsButNotWithAltGr)
{
    // The first argument is the mode without keys, the second inverts it, and the third cancels
    // that inversion.
    EXPECT_TRUE(IsMoveModeFor(true, false, false));
    EXPECT_FALSE(IsMoveModeFor(true, true, false));
    EXPECT_TRUE(IsMoveModeFor(true, true, true));
    EXPECT_TRUE(IsMoveModeFor(false, true, false));
    EXPECT_FALSE(IsMoveModeFor(false, false, false));
}

int Buttons(ToolBarEntries entries)
{
    // Id 0 marks a separator, so only the other ids count as buttons.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](unsigned id) { return id != 0; }));
}

TEST(ToolBarTables, SizesOfEveryTable)
{
    EXPECT_EQ(StaticToolBarEntries().size(), 83u);
    // 83 entries with 70 buttons leave 13 separators.
    EXPECT_EQ(Buttons(StaticToolBarEntries()), 70);
    const std::pair<int, std::size_t> drawn[] = {{ToolBarAll, 97},    {ToolBarUnit, 50}, {ToolBarCombat, 41},
                                                 {ToolBarReport, 46}, {ToolBarMap, 51},  {ToolBarHighlight, 46},
                                                 {ToolBarUnused, 97}};
    for (const auto& [category, size] : drawn) {
        EXPECT_EQ(DrawnToolBarEntries(category).size(), size) << category;
        // The same index is read from every drawn table, so CommonRowEnd must stay below 41, the
        // size of the shortest one.
        EXPECT_EQ(DrawnToolBarEntries(category)[CommonRowEnd], 0u) << category;
    }
    EXPECT_EQ(DrawnToolBarEntries(ToolBarMap).back(), 0u);
    // The type decides before the category: without a toolbar, even the full category gives a
    // single entry.
    EXPECT_EQ(ToolBarEntriesFor(ToolBarNone, ToolBarAll).size(), 1u);
}

TEST(ToolBarTables, StaticSizesByType)
{
    EXPECT_EQ(StaticToolBarSizes(ToolBarSmall).buttonWidth, 27);
    EXPECT_EQ(StaticToolBarSizes(ToolBarSmall).barHeight, 36);
    EXPECT_EQ(StaticToolBarSizes(ToolBarMedium).buttonHeight, 37);
    EXPECT_EQ(StaticToolBarSizes(ToolBarMedium).image, 30);
    EXPECT_EQ(StaticToolBarSizes(ToolBarLarge).buttonWidth, 54);
    EXPECT_EQ(StaticToolBarSizes(ToolBarLarge).barHeight, 58);
}

// Turns a table of ids into the measured items that the wrapping works on. There is one item for
// each entry, in order, so a row end found in the items is also an index into the table.
std::vector<ToolBarItem> Items(ToolBarEntries entries, int buttonWidth, int separatorWidth)
{
    std::vector<ToolBarItem> items;
    for (unsigned id : entries) {
        items.push_back({id == 0, id == 0 ? separatorWidth : buttonWidth});
    }
    return items;
}

TEST(ToolBarWrap, DrawnBarEndsTheCommonRowThenWrapsByWidth)
{
    const WrapContext context{ToolBarMedium, ToolBarAll, 1100, true, 1920};
    // The results are item indices, not pixels; the item at a row end still belongs to the row it
    // closes.
    const std::vector<int> rows = WrapPositions(context, Items(DrawnToolBarEntries(ToolBarAll), 30, 2));
    // The second row is measured from its own start: its 36th button reaches 1080
    // and one more would not fit (1080 + 30 + 2 >= 1100).
    EXPECT_EQ(rows, (std::vector<int>{CommonRowEnd, CommonRowEnd + 36}));
    // Too narrow for the common row: it wraps by width as well, and still ends at
    // its separator.
    const std::vector<int> narrow =
        WrapPositions({ToolBarMedium, ToolBarAll, 800, true, 1920}, Items(DrawnToolBarEntries(ToolBarAll), 30, 2));
    EXPECT_LT(narrow.front(), CommonRowEnd);
    EXPECT_NE(std::find(narrow.begin(), narrow.end(), CommonRowEnd), narrow.end());
}

TEST(ToolBarWrap, StaticBarMaximisedByScreenWidth)
{
    const auto rows = [](int type, int screen) {
        // For a maximised bar the screen width serves as the bar's own width too.
        const WrapContext context{type, ToolBarStaticAll, screen, true, screen};
        return WrapPositions(context, Items(StaticToolBarEntries(), StaticToolBarSizes(type).buttonWidth, 2));
    };
    EXPECT_EQ(rows(ToolBarSmall, 800), std::vector<int>{29});
    EXPECT_EQ(rows(ToolBarSmall, 1280), std::vector<int>{41});
    // The whole small bar takes 70 * 27 + 13 * 2 = 1916 pixels, so 1920 holds it in one row.
    EXPECT_TRUE(rows(ToolBarSmall, 1920).empty());
    EXPECT_EQ(rows(ToolBarMedium, 1024), (std::vector<int>{23, 47, 71}));
    EXPECT_EQ(rows(ToolBarLarge, 1400), std::vector<int>{29});
    EXPECT_EQ(rows(ToolBarLarge, 1920), std::vector<int>{41});
    // Narrow screens break at separators where a button no longer fits.
    const std::vector<int> narrow = rows(ToolBarMedium, 800);
    // Without this check an empty result would pass the loop below untested.
    ASSERT_FALSE(narrow.empty());
    for (int i : narrow) {
        EXPECT_EQ(StaticToolBarEntries()[static_cast<std::size_t>(i)], 0u);
    }
}

TEST(ToolBarWrap, StaticBarNotMaximisedLeavesRoomForFiveButtons)
{
    const WrapContext small{ToolBarSmall, ToolBarStaticAll, 600, false, 1920};
    const WrapContext large{ToolBarLarge, ToolBarStaticAll, 600, false, 1920};
    const std::vector<int> smallRows = WrapPositions(small, Items(StaticToolBarEntries(), 27, 1));
    const std::vector<int> largeRows = WrapPositions(large, Items(StaticToolBarEntries(), 54, 2));
    // Only the counts are compared: at the same width, the larger buttons must need more rows.
    EXPECT_GT(largeRows.size(), smallRows.size());
    EXPECT_TRUE(WrapPositions({ToolBarNone, ToolBarAll, 100, true, 800}, Items(NoToolBarEntries(), 8, 8)).empty());
}

} // namespace

TEST(ToolBarWrap, FixedRowEndsStillFitTheWidth)
{
    const std::vector<ToolBarItem> items = Items(StaticToolBarEntries(), 54, 2);
    // The large bar's fixed row ends after 23, 47 and 71 leave rows of about 1100
    // pixels: on 1000 each wraps once more.
    const std::vector<int> fixed{23, 47, 71};
    // Fitting may add row ends but must keep every one it was given.
    const std::vector<int> fitted = FitRows(fixed, items, 1000);
    for (const int end : fixed) {
        EXPECT_NE(std::find(fitted.begin(), fitted.end(), end), fitted.end()) << end;
    }
    EXPECT_GT(fitted.size(), fixed.size());
    // Replays the rows as they would be laid out, adding up widths from each row's start.
    int x = 0;
    std::size_t next = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        x += items[static_cast<std::size_t>(i)].width;
        EXPECT_LE(x, 1000) << i;
        // The width is checked before the reset because the closing item counts in its own row.
        // The ends must be ascending and free of duplicates: one out of order would never match,
        // and x would grow past 1000.
        if (next < fitted.size() && fitted[next] == i) {
            x = 0;
            ++next;
        }
    }
    // Rows that fit are left as they are.
    EXPECT_EQ(FitRows({29}, items, 5000), std::vector<int>{29});
    // All items together take 70 * 54 + 13 * 2 = 3806 pixels, under 5000, so no end is added.
    EXPECT_TRUE(FitRows({}, items, 5000).empty());
}
