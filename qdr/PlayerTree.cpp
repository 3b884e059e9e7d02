// The players dialog's organisation tree.
#include "PlayerTree.h"

#include <QPainter>

namespace {

// The pictures of the players' numbers: cell k shows k, in cells 18 pixels
// wide and 12 high, white where nothing is drawn. The players' lists show them too.
QImage NumberStrip()
{
    constexpr int cells = 33;
    QImage strip(PlayerTree::CellWidth * cells, PlayerTree::CellHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::darkBlue);
    for (int k = 1; k < cells; ++k)
        painter.drawText(QRect(PlayerTree::CellWidth * k, 0, PlayerTree::CellWidth, PlayerTree::CellHeight),
                         Qt::AlignCenter, QString::number(k));
    return strip;
}

} // namespace

PlayerTree::PlayerTree(const Forces& engine, HolderOf holderOf, QWidget* parent)
    : OrgTree("Available Organizations", engine, parent), _holderOf(std::move(holderOf))
{
    LoadImages(NumberStrip(), CellWidth, qRgb(255, 255, 255));
}
