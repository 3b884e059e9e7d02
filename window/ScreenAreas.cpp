// The desktop and work areas from Qt's screens, or the fixed ones of a test.
#include "ScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

// Each query first looks at one shared override and asks Qt's screens only while that is empty, so
// Override changes all three answers at once and both work area queries then give the same
// rectangle. With no override and no primary screen, Desktop and PrimaryWorkArea give a null
// rectangle.
std::optional<ScreenAreas::Fixed>& ScreenAreas::Overridden()
{
    static std::optional<Fixed> fixed;
    return fixed;
}

QRect ScreenAreas::Desktop()
{
    if (Overridden()) {
        return Overridden()->desktop;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

QRect ScreenAreas::WorkAreaFor(const QRect& window)
{
    if (Overridden()) {
        return Overridden()->workArea;
    }
    const QScreen* screen = QGuiApplication::screenAt(window.center());
    // A window whose centre lies on no screen, for example in a gap between two monitors, ends up
    // here.
    if (screen == nullptr) {
        return PrimaryWorkArea();
    }
    return screen->availableGeometry();
}

QRect ScreenAreas::PrimaryWorkArea()
{
    if (Overridden()) {
        return Overridden()->workArea;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void ScreenAreas::Override(const QRect& desktop, const QRect& workArea) { Overridden() = Fixed{desktop, workArea}; }

void ScreenAreas::ClearOverride() { Overridden().reset(); }
