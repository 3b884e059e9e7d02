// The toolbar's button pictures: a face coloured by the command's menu area with
// the command's picture on it, raised in the upper row and pressed in the lower
// one; the category tabs spread their name over their three cells.
#include "ExtraArt.h"

#include "ToolBarLayout.h"
#include "ToolBarPictures.h"

#include <QFont>

namespace art {

namespace {

constexpr int StaticCells = 83;
constexpr unsigned FirstTab = 1151;
constexpr unsigned LastTab = 1156;

const char* TabName(unsigned id)
{
    static constexpr const char* names[] = {"All", "Unit", "Combat", "Report", "Map", "Highlight"};
    return names[id - FirstTab];
}

// The face colour of a command's menu area.
QColor AreaColour(unsigned id)
{
    switch (id / 100) {
    case 1:
    case 2: return {92, 92, 104};
    case 3: return {52, 112, 60};
    case 4: return {150, 46, 40};
    case 5:
    case 6: return {44, 78, 140};
    case 7: return {128, 88, 44};
    case 8: return {170, 140, 30};
    case 9: return {104, 60, 130};
    default: return id >= FirstTab && id <= LastTab ? QColor(70, 96, 110) : QColor(84, 84, 90);
    }
}

void Face(QPainter& p, const QRect& r, const QColor& colour, bool pressed)
{
    p.fillRect(r, pressed ? colour.darker(135) : colour);
    const QColor light = pressed ? colour.darker(180) : colour.lighter(160);
    const QColor dark = pressed ? colour.lighter(130) : colour.darker(190);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void Label(QPainter& p, const QRect& r, const QString& text, int cell, bool pressed)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(std::max(6, cell * 30 / 100));
    p.setFont(font);
    p.setPen(pressed ? QColor(255, 236, 150) : QColor(250, 248, 240));
    p.drawText(r.translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter, text);
}

// Draws the buttons of the table into one row of cells.
void DrawRow(QPainter& p, const std::vector<unsigned>& ids, int cell, int top, bool pressed)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const unsigned id = ids[i];
        const QRect r(static_cast<int>(i) * cell, top, cell, cell);
        const bool tab = id >= FirstTab && id <= LastTab;
        if (tab && i > 0 && ids[i - 1] == id) {
            continue; // the tab's first cell draws all three
        }
        if (id == 0) {
            continue; // the static picture's cells past its buttons
        }
        const QRect area = tab ? QRect(r.left(), top, 3 * cell, cell) : r;
        Face(p, area.adjusted(0, 0, -1, -1), AreaColour(id), pressed);
        if (tab) {
            Label(p, area, TabName(id), cell, pressed);
        } else {
            PaintToolBarPicture(p, id, r.adjusted(1, 1, -2, -2), pressed);
        }
    }
}

} // namespace

bool HasToolBarPicture(unsigned id) { return OrderPictures().contains(id) || DisplayPictures().contains(id); }

bool PaintToolBarPicture(QPainter& p, unsigned id, const QRect& cell, bool pressed)
{
    for (const ToolBarPictureTable* table : {&OrderPictures(), &DisplayPictures()}) {
        if (const auto found = table->find(id); found != table->end()) {
            ToolBarGlyph glyph(p, cell, pressed);
            found->second(glyph);
            return true;
        }
    }
    return false;
}

QImage DrawToolBarStrip(int type, int category)
{
    const int cell = ToolBarCellSize(type);
    if (cell == 1) {
        QImage none(1, 1, QImage::Format_RGB32);
        none.fill(Qt::white);
        return none;
    }
    std::vector<unsigned> ids = ToolBarButtonIds(type, category);
    const bool oneRow = category == ToolBarStaticAll;
    if (oneRow) {
        ids.resize(StaticCells, 0);
    }
    QImage image(static_cast<int>(ids.size()) * cell, (oneRow ? 1 : 2) * cell, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    DrawRow(p, ids, cell, 0, false);
    if (!oneRow) {
        DrawRow(p, ids, cell, cell, true);
    }
    return image;
}

} // namespace art
