// The toolbar's button tables, sizes and row wrapping.
#include "ToolBarLayout.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

// Holds the tables of button ids and works out which picture, sizes and row ends a toolbar gets
// from its type and category. The entry functions hand out views of tables that live as long as
// the program. WrapPositions picks the row ends, by width or from fixed positions, and FitRows can
// then add more for rows that are still too wide. Row ends are indices into the entry table,
// separators included, so a change to a table's order moves them.
int _toolBarType = ToolBarMedium;
int _toolBarCategory = ToolBarAll;
int _toolBarButtonWidth = 0;

namespace {

constexpr unsigned Sep = 0;

constexpr unsigned StaticEntries[] = {
    201,  910,  103, 301, 302, Sep, 306, 307, 304, 305, 303, Sep, 309, 310, 311, 312, 313, Sep,  315,  314, 909,
    604,  601,  Sep, 501, 503, 502, 605, 720, Sep, 607, 602, 603, 609, 606, Sep, 401, 403, 405,  404,  402, Sep,
    1501, 1502, 711, 722, 712, Sep, 717, 713, 714, 718, 716, Sep, 706, 704, 715, 705, Sep, 701,  702,  724, 708,
    709,  710,  Sep, 802, 803, 808, 814, 805, Sep, 813, 809, 812, 801, 806, Sep, 811, 817, 1503, 1504, 1615};

// These are 34 entries, so the closing separator stands at index 33, which is CommonRowEnd. Adding
// or removing one here means changing that constant too, or the forced break falls in the wrong
// place.
constexpr unsigned CommonRow[] = {1615, 1503, 1504, 1505, 722,  910,  103,  Sep,  1151, 1151, 1151, 1152,
                                  1152, 1152, 1153, 1153, 1153, 1154, 1154, 1154, 1155, 1155, 1155, 1156,
                                  1156, 1156, Sep,  1612, 1611, 1610, 1609, 1613, 202,  Sep};

// The common row followed by a category's own buttons.
std::vector<unsigned> WithCommonRow(std::initializer_list<unsigned> own)
{
    std::vector<unsigned> entries(std::begin(CommonRow), std::end(CommonRow));
    entries.insert(entries.end(), own);
    return entries;
}

// Repeated ids count as entries of their own. The vectors have to stay at namespace scope, because
// callers receive spans into them and not copies.
const std::vector<unsigned> AllEntries = WithCommonRow(
    {301, 302, 306, 307, 304, 305, 303, 309, 310, 311, 312, 313,  315,  314, 909, 604, 601, 501, 503, 502, 605,
     720, 607, 602, 603, 609, 606, 401, 403, 405, 404, 402, 1501, 1502, 711, 712, 717, 713, 714, 718, 716, 706,
     704, 715, 705, 701, 702, 724, 708, 709, 710, 802, 803, 808,  814,  805, 813, 809, 812, 801, 806, 811, 817});
const std::vector<unsigned> UnitEntries =
    WithCommonRow({301, 302, 306, 307, 304, 305, 303, 309, 310, 311, 312, 313, 315, 708, 709, 710});
const std::vector<unsigned> CombatEntries = WithCommonRow({314, 909, 401, 403, 405, 404, 402});
const std::vector<unsigned> ReportEntries = WithCommonRow({604, 601, 501, 503, 502, 605, 720, 607, 602, 603, 609, 606});
const std::vector<unsigned> MapEntries =
    WithCommonRow({1501, 1502, 711, 712, 717, 713, 714, 718, 716, 706, 704, 715, 705, 701, 702, 724, Sep});
const std::vector<unsigned> HighlightEntries =
    WithCommonRow({802, 803, 808, 814, 805, 813, 809, 812, 801, 806, 811, 817});

constexpr unsigned NoEntries[] = {Sep};

// The fixed row ends of a maximised static toolbar by screen width; -1 where
// the type wraps by width instead.
std::vector<int> FixedStaticBreaks(int type, int screenWidth)
{
    // An empty result means one unbroken row, which differs from the -1 that asks for wrapping by
    // width.
    if (type == ToolBarSmall) {
        if (screenWidth >= 1920) {
            return {};
        }
        return {screenWidth < 1024 ? 29 : 41};
    }
    if (screenWidth < 1024) {
        return {-1};
    }
    // In StaticEntries, indices 23, 29, 41, 47 and 71 are all separators, so no fixed row end
    // splits a group of buttons. Editing that table means checking these numbers again.
    if (screenWidth < 1366) {
        return {23, 47, 71};
    }
    return {screenWidth < 1680 ? 29 : 41};
}

// Row ends where the next button would run past the width: limit(right, width)
// says when.
template <typename Ends>
std::vector<int> BreaksByWidth(std::span<const ToolBarItem> items, bool separatorsOnly, Ends endsRow,
                               int forcedEnd = -1)
{
    std::vector<int> breaks;
    int x = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const ToolBarItem& item = items[static_cast<std::size_t>(i)];
        const int right = x + item.width;
        const bool considered = !separatorsOnly || item.separator;
        // The entry at i closes its own row, and the next one starts at 0. Entry 0 never ends a
        // row by width, and forcedEnd breaks whatever the width or kind of the entry.
        if (i == forcedEnd || (i > 0 && considered && endsRow(right, item.width))) {
            breaks.push_back(i);
            x = 0;
        } else {
            x = right;
        }
    }
    return breaks;
}

} // namespace

ToolBarEntries StaticToolBarEntries() { return StaticEntries; }

ToolBarEntries DrawnToolBarEntries(int category)
{
    switch (category) {
    case ToolBarUnit: return UnitEntries;
    case ToolBarCombat: return CombatEntries;
    case ToolBarReport: return ReportEntries;
    case ToolBarMap: return MapEntries;
    case ToolBarHighlight: return HighlightEntries;
    default: return AllEntries;
    }
}

ToolBarEntries NoToolBarEntries() { return NoEntries; }

ToolBarEntries ToolBarEntriesFor(int type, int category)
{
    if (type == ToolBarNone) {
        return NoToolBarEntries();
    }
    return category == ToolBarStaticAll ? StaticToolBarEntries() : DrawnToolBarEntries(category);
}

int ToolBarBitmapId(int type, int category)
{
    // The check also protects the table lookup below, since size must come out as 0, 1 or 2.
    if (type != ToolBarSmall && type != ToolBarMedium && type != ToolBarLarge) {
        return 10;
    }
    const int size = type - ToolBarSmall;
    if (category == ToolBarStaticAll) {
        return 11 + size;
    }
    // Small, medium and large pictures of the categories 0, 1, 2, 4, 5 and 6.
    static constexpr int Drawn[3][7] = {
        {14, 15, 16, 14, 18, 19, 20}, {21, 22, 23, 21, 24, 25, 26}, {27, 28, 29, 27, 31, 32, 33}};
    // Categories outside the range take the pictures of ToolBarAll, and column 3 repeats column 0
    // for the same reason. A medium toolbar of category 5, for example, gets Drawn[1][5], which is
    // 25.
    const int c = category >= ToolBarAll && category <= ToolBarHighlight ? category : ToolBarAll;
    return Drawn[size][c];
}

std::string ToolBarStripFile(int bitmapId) { return "Screens/toolbar" + std::to_string(bitmapId) + ".bmp"; }

int ToolBarCellSize(int type)
{
    switch (type) {
    case ToolBarSmall: return 20;
    case ToolBarMedium: return 30;
    case ToolBarLarge: return 40;
    default: return 1;
    }
}

// Separators have no picture, so the position in this list, not in the entry table, is the cell
// number in the strip. Repeated ids stay, each with its own cell.
std::vector<unsigned> ToolBarButtonIds(int type, int category)
{
    std::vector<unsigned> ids;
    for (const unsigned id : ToolBarEntriesFor(type, category)) {
        if (id != Sep) {
            ids.push_back(id);
        }
    }
    return ids;
}

ToolBarSizes StaticToolBarSizes(int type)
{
    switch (type) {
    case ToolBarSmall: return {27, 26, 20, 36};
    case ToolBarLarge: return {54, 48, 40, 58};
    case ToolBarMedium: return {41, 37, 30, 47};
    default: return {8, 7, 1, 3};
    }
}

// Walks the entries once, summing widths within the row. Five entries of width 10 with the row end
// {4} and width 25 give {1, 3, 4}: entries 2 and 4 would each reach 30, so the entry before them
// ends the row, and 4 is kept as given.
std::vector<int> FitRows(const std::vector<int>& rowEnds, std::span<const ToolBarItem> items, int width)
{
    std::vector<int> ends;
    std::size_t next = 0;
    int x = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int itemWidth = items[static_cast<std::size_t>(i)].width;
        // With x at 0 the entry is the first of its row and stays there even if it is wider than
        // the row; otherwise the first entry could yield an end of -1.
        if (x > 0 && x + itemWidth > width) {
            ends.push_back(i - 1);
            x = 0;
        }
        x += itemWidth;
        // Only the next given end is compared, so rowEnds must be strictly ascending; one that is
        // out of order would hold up those after it.
        if (next < rowEnds.size() && rowEnds[next] == i) {
            ends.push_back(i);
            ++next;
            x = 0;
        }
    }
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

int SeparatorWidthFor(const WrapContext& context)
{
    if (context.type != ToolBarNone && context.category != ToolBarStaticAll) {
        return 2;
    }
    return context.type == ToolBarSmall ? 1 : 2;
}

std::vector<int> WrapPositions(const WrapContext& context, std::span<const ToolBarItem> items)
{
    const int w = context.clientWidth;
    if (context.type == ToolBarNone) {
        return {};
    }
    if (context.category != ToolBarStaticAll) {
        // A row ends at the entry after which another of the same width plus 2 would reach the
        // client width. With entries of 41 and a width of 400, the ninth ends the row: 369 + 43 is
        // over 400, while 328 + 43 is not.
        return BreaksByWidth(
            items, false, [w](int right, int width) { return right + width + 2 >= w; }, CommonRowEnd);
    }
    const int buttonWidth = StaticToolBarSizes(context.type).buttonWidth;
    if (!context.maximised) {
        // Breaks only at separators and keeps room for five more buttons, the size of most groups
        // in StaticEntries. For medium buttons that is 5 * 43 = 215, so at a width of 800 the
        // first separator whose right edge is at 585 or more ends the row.
        return BreaksByWidth(items, true,
                             [w, buttonWidth](int right, int) { return right + 5 * (buttonWidth + 2) >= w; });
    }
    std::vector<int> fixed = FixedStaticBreaks(context.type, context.screenWidth);
    if (fixed.size() == 1 && fixed.front() == -1) {
        // A separator is too narrow to measure the room left: a button's width is.
        return BreaksByWidth(items, true, [w, buttonWidth](int right, int) { return right + buttonWidth + 10 >= w; });
    }
    return fixed;
}
