// The readings of the main window's options.
#include "OptionMappings.h"

#include <algorithm>

// Turns stored option integers into values the main window can use, so odd settings still give a
// usable toolbar, category or cursor.
ToolBarTypeValue ToolBarTypeFor(int stored)
{
    if (stored <= 0) {
        return ToolBarNone;
    }
    if (stored == ToolBarMediumAlias) {
        return ToolBarMedium;
    }
    if (stored == ToolBarLargeAlias || stored > ToolBarLarge) {
        return ToolBarLarge;
    }
    return static_cast<ToolBarTypeValue>(stored);
}

ToolBarCategoryValue ToolBarCategoryFor(int stored)
{
    const int category = ClampInto(stored, ToolBarStaticAll, ToolBarHighlight);
    return category == ToolBarUnused ? ToolBarAll : static_cast<ToolBarCategoryValue>(category);
}

int CursorIndexFor(int cursorSize, bool moveMode)
{
    // Clamped before the offset, so an oversized value in move mode can't reach the fire cursors.
    const int size = ClampInto(cursorSize, CursorSmall, CursorLarge);
    return moveMode ? size : size + 3;
}

// std::clamp requires lowest <= highest; otherwise its behaviour is undefined.
int ClampInto(int value, int lowest, int highest) { return std::clamp(value, lowest, highest); }

bool IsMoveModeFor(bool moveMode, bool ctrlHeld, bool altGrHeld)
{
    return (ctrlHeld && !altGrHeld) ? !moveMode : moveMode;
}
