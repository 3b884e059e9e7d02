// The wait cursor as an application override cursor.
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { Restore(); }

void WaitCursor::Restore()
{
    if (!_showing)
        return;
    _showing = false;
    QGuiApplication::restoreOverrideCursor();
}
