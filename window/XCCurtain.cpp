// The curtain dialog.
#include "XCCurtain.h"

#include <QPainter>

XCCurtain::XCCurtain(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
}

void XCCurtain::showEvent(QShowEvent* event)
{
    if (!_initialised) {
        _initialised = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QDialog::showEvent(event);
}

void XCCurtain::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
