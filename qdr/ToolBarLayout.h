// The toolbar's contents and rows: the button tables of the static toolbar and
// of the six drawn ones, the sizes of each toolbar type, and where the buttons
// wrap into rows.
#pragma once

#include "GameOptions.h"

#include <span>
#include <string>
#include <vector>

// The toolbar in effect: its type (0, 3, 4 or 5), its category (-1 .. 6 but 3)
// and the static toolbar's button width (0 for no toolbar).
extern int _toolBarType;
extern int _toolBarCategory;
extern int _toolBarButtonWidth;

// A toolbar entry: a command's id, 0 for a separator.
using ToolBarEntries = std::span<const unsigned>;

// The static toolbar (category -1), the drawn toolbar of a category (0, 1, 2,
// 4, 5, 6; 3 gives All), and the one-separator table of toolbar type 0.
ToolBarEntries StaticToolBarEntries();
ToolBarEntries DrawnToolBarEntries(int category);
ToolBarEntries NoToolBarEntries();
// The entries of a toolbar of type and category.
ToolBarEntries ToolBarEntriesFor(int type, int category);

// The picture of the toolbar of type and category: 10 for type 0, 11 to 13 for
// the static toolbar, 14 to 33 for the drawn ones.
int ToolBarBitmapId(int type, int category);
// Its file in the game's home.
std::string ToolBarStripFile(int bitmapId);
// The side of a picture cell of a toolbar type: 20, 30 or 40; 1 for type 0.
int ToolBarCellSize(int type);
// The non-separator entries of a toolbar, in order: one picture cell each.
std::vector<unsigned> ToolBarButtonIds(int type, int category);

struct ToolBarSizes {
    int buttonWidth;
    int buttonHeight;
    int image;
    int barHeight;
};
// The sizes of the static toolbar of type 3, 4 or 5.
ToolBarSizes StaticToolBarSizes(int type);

// The position after which the common first row of a drawn toolbar always ends.
inline constexpr int CommonRowEnd = 33;

// What the wrapping knows of one toolbar entry: whether it is a separator and
// its width.
struct ToolBarItem {
    bool separator;
    int width;
};

// What decides the rows: the toolbar, the client width, whether the frame is
// maximised and the screen's width.
struct WrapContext {
    int type;
    int category;
    int clientWidth;
    bool maximised;
    int screenWidth;
};

// The positions that end a row, in order. Each entry's right edge is measured
// within its row (the row starts again at 0 after a break).
std::vector<int> WrapPositions(const WrapContext& context, std::span<const ToolBarItem> items);
// The row ends with more added wherever a row would still run past the width: the
// entry before the one that does not fit ends its row. Every entry keeps its place.
std::vector<int> FitRows(const std::vector<int>& rowEnds, std::span<const ToolBarItem> items, int width);
// The width the wrapping gives a separator.
int SeparatorWidthFor(const WrapContext& context);
