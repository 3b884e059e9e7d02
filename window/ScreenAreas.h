// The screen rectangles the dialogs place themselves in: the whole desktop and the work
// area of the screen that holds a window. Tests fix both to a known size.
#pragma once

#include <QRect>

#include <optional>

class ScreenAreas {
public:
    // The primary screen's whole rectangle.
    static QRect Desktop();
    // The work area of the screen that holds the centre of window, the primary
    // screen's when none does.
    static QRect WorkAreaFor(const QRect& window);
    // The primary screen's work area.
    static QRect PrimaryWorkArea();

    // One screen of these rectangles stands in for the real ones until ClearOverride.
    static void Override(const QRect& desktop, const QRect& workArea);
    static void ClearOverride();

private:
    struct Fixed {
        QRect desktop;
        QRect workArea;
    };
    static std::optional<Fixed>& Overridden();
};
