// The hex information panel's place holder.
#include "HexInfoStandIn.h"

#include <QPainter>

HexInfoStandIn::HexInfoStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName("HexInfo");
    // Qt fills the widget with the palette's Window colour before paintEvent, which therefore
    // draws only the text.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(214, 205, 180));
    setPalette(colours);
}

void HexInfoStandIn::SetHex(HexPos hex)
{
    // Setting the same hex again costs no repaint.
    if (hex != _hex) {
        _hex = hex;
        update();
    }
}

void HexInfoStandIn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    // Any negative x, as in the initial (-1, -1), means no hex.
    const QString text = _hex.x < 0 ? QStringLiteral("No hex") : QStringLiteral("Hex (%1, %2)").arg(_hex.x).arg(_hex.y);
    p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop, text);
}
