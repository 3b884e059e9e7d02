// The pictures of the turn's course.
#include "PhaseArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace art {

namespace {

// Paints two kinds of picture into RGB32 images and hands them back by value: a sheet of five by
// two labelled cells, and a 640 by 400 splash for a battle's result. DrawPhaseBox walks the grid
// and passes PaintCell a rectangle with its column and row, which double as indexes into the title
// tables, so reordering a table relabels the sheet. No state is carried from one call to the next.
constexpr int CellWidth = 266;
constexpr int CellHeight = 137;

const char* const PhaseTitles[5] = {"Turn", "Movement Phase", "Defensive Fire Phase", "Offensive Fire Phase",
                                    "Melee Phase"};
const char* const SideTitles[2] = {"French", "Allies"};

void PaintCell(QPainter& p, const QRect& cell, int column, int row)
{
    const QColor base = row == 0 ? QColor(28, 44, 96) : QColor(104, 28, 30);
    QLinearGradient shade(cell.topLeft(), cell.bottomLeft());
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base.darker(160));
    p.fillRect(cell, shade);
    p.setPen(QPen(QColor(214, 190, 120), 3));
    // The 3-pixel pen straddles its line, so the frame is pulled in on each side to keep its paint
    // within the cell and off the neighbouring one.
    p.drawRect(cell.adjusted(2, 2, -3, -3));
    p.setPen(QColor(240, 230, 200));
    QFont title("Liberation Serif", 20, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(cell.x(), cell.y() + 14, cell.width(), 34), Qt::AlignCenter, PhaseTitles[column]);
    QFont side("Liberation Serif", 14);
    side.setItalic(true);
    p.setFont(side);
    p.drawText(QRect(cell.x(), cell.y() + 54, cell.width(), 28), Qt::AlignCenter, SideTitles[row]);
    QFont small("Liberation Sans", 9);
    p.setFont(small);
    p.setPen(QColor(255, 204, 0));
    // "Turn" is right-aligned in x 4 to 30 and "of" is centred in 54 to 68, which leaves 30 to 54
    // free for a number between them.
    p.drawText(QRect(cell.x() + 4, cell.y() + 115, 26, 16), Qt::AlignRight | Qt::AlignTop, "Turn");
    p.drawText(QRect(cell.x() + 54, cell.y() + 115, 14, 16), Qt::AlignHCenter | Qt::AlignTop, "of");
}

} // namespace

QImage DrawPhaseBox()
{
    // A black pixel surrounds the grid: 1 + 5 * 266 + 1 = 1332 wide, 1 + 2 * 137 + 1 = 276 high.
    // The last cell starts at (1065, 138).
    QImage image(1 + 5 * CellWidth + 1, 1 + 2 * CellHeight + 1, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            PaintCell(p, QRect(1 + CellWidth * column, 1 + CellHeight * row, CellWidth, CellHeight), column, row);
        }
    }
    return image;
}

// The kind indexes both tables without a check, so it must be 0, 1 or 2.
QImage DrawEndSplash(int kind)
{
    static const char* const Titles[3] = {"French Victory", "Allied Victory", "A Drawn Battle"};
    static const QColor Colours[3] = {QColor(40, 60, 130), QColor(130, 36, 36), QColor(80, 80, 80)};
    const int w = 640, h = 400;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, Colours[kind].lighter(170));
    sky.setColorAt(1, Colours[kind].darker(200));
    // A new QImage has undefined pixels; this fill covers the whole of it and must come before the
    // other drawing.
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(214, 190, 120), 6));
    p.drawRect(image.rect().adjusted(8, 8, -9, -9));
    p.setPen(QColor(244, 232, 196));
    p.setFont(QFont("Liberation Serif", 40, QFont::Bold));
    p.drawText(QRect(0, 130, w, 80), Qt::AlignCenter, Titles[kind]);
    QFont line("Liberation Serif", 16);
    line.setItalic(true);
    p.setFont(line);
    p.drawText(QRect(0, 220, w, 40), Qt::AlignCenter, "The Vaudrenne, 12 June 1813");
    return image;
}

} // namespace art
