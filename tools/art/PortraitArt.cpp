// Miniature portraits for the panel: a bust in an oval, its coat, facings, hat and face varied
// by the picture number, the unit pictures by troop kind, the leaders as generals.
#include "PortraitArt.h"

#include "FigureParts.h"

#include <QPainterPath>

#include <cmath>

namespace art {

namespace {

// Paints a small bust or a shadowed figure for a cell of the portrait files. PaintPortrait turns
// the file and cell into a Sitter, with UnitSitter doing so for unit pictures, and Miniature
// paints it from the back forwards: oval, coat, marks of rank, face, and last the hat through
// Hatted. Cells without a known face go to Shadow instead. The features come from dice seeded by
// the Sitter's seed, so the order of the dice calls in Miniature is part of how a face looks.
struct Sitter {
    Look look;
    bool officer = false;
    bool general = false;
    bool crossbelts = false;
    unsigned seed = 0;
};

// Top is the height where the hat sits on the brow, and the shapes are placed from it as fractions
// of the cell, with y growing downwards. A shako's body, for example, runs from 0.15 h above top
// to 0.02 h below it, which hides the crown of the head.
void Hatted(QPainter& p, const Sitter& s, double cx, double top, double w, double h)
{
    p.setPen(QPen(Ink(), 0.8));
    p.setBrush(s.look.hat);
    switch (s.look.hatKind) {
    case Hat::Shako:
    case Hat::Busby:
        p.drawRect(QRectF(cx - 0.19 * w, top - 0.15 * h, 0.38 * w, 0.17 * h));
        p.setBrush(s.look.facing);
        p.drawRect(QRectF(cx - 0.19 * w, top - 0.02 * h, 0.38 * w, 0.03 * h));
        p.drawEllipse(QPointF(cx + (s.look.hatKind == Hat::Busby ? 0.12 * w : 0), top - 0.18 * h), 0.05 * w, 0.05 * h);
        break;
    case Hat::Bearskin: p.drawEllipse(QPointF(cx, top - 0.12 * h), 0.24 * w, 0.17 * h); break;
    case Hat::Helmet:
    case Hat::Czapka:
        p.drawEllipse(QPointF(cx, top - 0.02 * h), 0.2 * w, 0.1 * h);
        // Helmet and czapka share the dome and the slanting stroke; the stroke is dark on a helmet
        // and in the facing colour on a czapka.
        p.setPen(QPen(s.look.hatKind == Hat::Helmet ? QColor(24, 20, 18) : s.look.facing, 0.07 * w, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(QPointF(cx, top - 0.1 * h), QPointF(cx - 0.1 * w, top - 0.2 * h));
        break;
    case Hat::Bicorne:
    case Hat::RoundHat: {
        QPainterPath hat;
        // Two curves between the same end points enclose a crescent. A quadratic curve goes
        // halfway to its control point, so at the middle the upper edge lies 0.115 h above top and
        // the lower one 0.005 h above it.
        hat.moveTo(cx - 0.36 * w, top + 0.03 * h);
        hat.quadTo(cx, top - 0.26 * h, cx + 0.36 * w, top + 0.03 * h);
        hat.quadTo(cx, top - 0.04 * h, cx - 0.36 * w, top + 0.03 * h);
        p.drawPath(hat);
        if (s.general) {
            p.setPen(QPen(QColor(226, 190, 72), 0.9));
            p.drawLine(QPointF(cx - 0.3 * w, top + 0.01 * h), QPointF(cx + 0.3 * w, top + 0.01 * h));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(214, 40, 40));
            p.drawEllipse(QPointF(cx + 0.1 * w, top - 0.05 * h), 0.04 * w, 0.03 * h);
        }
        break;
    }
    }
}

// The sitter's bust in an oval on a parchment ground inside the cell (0, 0, w, h).
void Miniature(QPainter& p, const Sitter& s, double w, double h)
{
    // The seed is spread by unsigned arithmetic, which wraps harmlessly on overflow. Adding,
    // removing or moving a dice call below changes the features rolled after it.
    Dice dice(s.seed * 7919u + 13u);
    const QRectF oval(1.5, 1.5, w - 3, h - 3);
    p.setPen(QPen(QColor(120, 92, 40), 1.2));
    p.setBrush(Mix(QColor(186, 170, 136), QColor(120, 130, 140), dice.Range(0, 0.5)));
    p.drawEllipse(oval);
    QPainterPath clip;
    clip.addEllipse(oval.adjusted(1, 1, -1, -1));
    // IntersectClip keeps whatever clip the caller had set. The clip is still in force when the
    // function returns, so a caller that goes on painting elsewhere has to save and restore the
    // painter.
    p.setClipPath(clip, Qt::IntersectClip);
    const double cx = w / 2 + dice.Range(-0.03, 0.03) * w;
    // Coat, lapels, collar, belts, epaulettes or sash.
    p.setPen(QPen(Ink(), 0.8));
    p.setBrush(s.look.coat);
    p.drawPolygon(QPolygonF() << QPointF(cx - 0.5 * w, h) << QPointF(cx - 0.42 * w, 0.7 * h)
                              << QPointF(cx - 0.12 * w, 0.6 * h) << QPointF(cx + 0.12 * w, 0.6 * h)
                              << QPointF(cx + 0.42 * w, 0.7 * h) << QPointF(cx + 0.5 * w, h));
    p.setBrush(s.look.facing);
    p.drawPolygon(QPolygonF() << QPointF(cx - 0.12 * w, 0.6 * h) << QPointF(cx, 0.9 * h)
                              << QPointF(cx - 0.2 * w, 0.9 * h));
    p.drawPolygon(QPolygonF() << QPointF(cx + 0.12 * w, 0.6 * h) << QPointF(cx, 0.9 * h)
                              << QPointF(cx + 0.2 * w, 0.9 * h));
    p.drawRect(QRectF(cx - 0.12 * w, 0.56 * h, 0.24 * w, 0.05 * h));
    if (s.crossbelts) {
        p.setPen(QPen(QColor(240, 238, 228), 0.06 * w));
        p.drawLine(QPointF(cx - 0.36 * w, 0.7 * h), QPointF(cx + 0.3 * w, h));
    }
    if (s.general) {
        p.setPen(QPen(QColor(214, 182, 64), 0.07 * w));
        p.drawLine(QPointF(cx + 0.36 * w, 0.7 * h), QPointF(cx - 0.26 * w, h));
    }
    // Drawn after belt and sash, so that the epaulettes at 0.68 h cover the strap ends that start
    // at 0.7 h on the shoulders.
    if (s.officer || s.general) {
        p.setPen(QPen(QColor(120, 90, 20), 0.6));
        p.setBrush(QColor(226, 190, 72));
        p.drawEllipse(QPointF(cx - 0.36 * w, 0.68 * h), 0.1 * w, 0.03 * h);
        p.drawEllipse(QPointF(cx + 0.36 * w, 0.68 * h), 0.1 * w, 0.03 * h);
    }
    // The face: skin, hair and whiskers from the picture number.
    static const std::array<QColor, 4> skins{QColor(236, 196, 162), QColor(222, 178, 140), QColor(240, 206, 178),
                                             QColor(206, 160, 120)};
    static const std::array<QColor, 5> hairs{QColor(60, 40, 26), QColor(120, 82, 44), QColor(24, 20, 18),
                                             QColor(170, 166, 160), QColor(150, 96, 40)};
    // The index stays inside the table as long as Next returns less than 1: 0.99 * 4 gives 3,
    // while a full 1 would give 4, past the end.
    const QColor skin = skins[static_cast<std::size_t>(dice.Next() * 4)];
    // The number of rolls varies here: others than generals roll once for the table, a grey
    // general rolls once, and a general who misses the grey rolls twice. The later features shift
    // accordingly.
    const QColor hair =
        s.general && dice.Next() < 0.5 ? QColor(196, 194, 190) : hairs[static_cast<std::size_t>(dice.Next() * 5)];
    const double rx = w * dice.Range(0.15, 0.18), ry = h * 0.14, fy = 0.42 * h;
    p.setPen(QPen(skin.darker(140), 0.7));
    p.setBrush(skin);
    // The neck spans 0.5 h to 0.6 h; it goes first so that the face covers its top, and it
    // overlaps the collar, which starts at 0.56 h.
    p.drawRect(QRectF(cx - 0.06 * w, fy + 0.08 * h, 0.12 * w, 0.1 * h));
    p.drawEllipse(QPointF(cx, fy), rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    p.drawEllipse(QPointF(cx - rx * 0.92, fy - ry * 0.2), rx * 0.22, ry * 0.5);
    p.drawEllipse(QPointF(cx + rx * 0.92, fy - ry * 0.2), rx * 0.22, ry * 0.5);
    if (dice.Next() < 0.5) { // side whiskers
        p.drawRect(QRectF(cx - rx * 1.0, fy - ry * 0.1, rx * 0.22, ry * 0.7));
        p.drawRect(QRectF(cx + rx * 0.78, fy - ry * 0.1, rx * 0.22, ry * 0.7));
    }
    p.setBrush(Ink());
    // The eyes have a fixed radius in painter units, unlike the face, so they do not grow with the
    // cell.
    p.drawEllipse(QPointF(cx - rx * 0.4, fy - ry * 0.05), 0.9, 0.9);
    p.drawEllipse(QPointF(cx + rx * 0.4, fy - ry * 0.05), 0.9, 0.9);
    p.setPen(QPen(skin.darker(160), 0.8));
    p.drawLine(QPointF(cx, fy), QPointF(cx + 0.5, fy + ry * 0.32));
    if (dice.Next() < 0.45) { // moustache
        p.setPen(QPen(hair, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - rx * 0.36, fy + ry * 0.48), QPointF(cx + rx * 0.36, fy + ry * 0.48));
    } else {
        p.setPen(QPen(skin.darker(170), 0.8));
        p.drawLine(QPointF(cx - rx * 0.26, fy + ry * 0.55), QPointF(cx + rx * 0.26, fy + ry * 0.55));
    }
    // The hat comes last, over hair and forehead. Its base works out at 0.42 h - 0.72 * 0.14 h,
    // about 0.32 h.
    Hatted(p, s, cx, fy - ry * 0.72, w, h);
}

// A hidden face or an unidentified stack: shadows and a question mark.
void Shadow(QPainter& p, double w, double h, const QColor& tint, bool group)
{
    p.setPen(QPen(QColor(20, 20, 22), 1.2));
    p.setBrush(Mix(tint, QColor(40, 40, 44), 0.7));
    p.drawEllipse(QRectF(1.5, 1.5, w - 3, h - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 22, 26));
    // A group is three figures at 0.6 size, centred at 0.28, 0.5 and 0.72 of the width, with the
    // middle one raised by 0.04 h; a single figure stands full size at the centre.
    const int figures = group ? 3 : 1;
    for (int j = 0; j < figures; ++j) {
        const double cx = w * (figures == 1 ? 0.5 : 0.28 + 0.22 * j), s = group ? 0.6 : 1.0,
                     base = h * (group ? 0.86 - 0.04 * (j % 2) : 1.0);
        p.drawEllipse(QPointF(cx, base - h * 0.5 * s), w * 0.16 * s, h * 0.13 * s);
        p.drawRect(QRectF(cx - w * 0.2 * s, base - h * 0.34 * s, w * 0.4 * s, h * 0.34 * s));
    }
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(static_cast<int>(h * 0.4));
    p.setFont(font);
    p.setPen(QColor(236, 220, 170));
    p.drawText(QRectF(0, h * 0.08, w, h * 0.5), Qt::AlignCenter, "?");
}

// The picture number splits into nation and troop kind, and is also the seed. The hats table has
// ten entries, so UnitPicturesPerNation must not be above ten, and the picture must not be
// negative.
Sitter UnitSitter(int picture)
{
    const int nation = (picture / UnitPicturesPerNation) % 6, kind = picture % UnitPicturesPerNation;
    static constexpr std::array<Hat, 10> hats{Hat::Shako,  Hat::Shako,  Hat::Bearskin, Hat::Bicorne,  Hat::Busby,
                                              Hat::Helmet, Hat::Czapka, Hat::Shako,    Hat::Bearskin, Hat::Busby};
    Sitter s{LookOfNation(nation), kind == 3 || kind == 6 || kind == 9, false, kind < 3,
             static_cast<unsigned>(picture)};
    s.look.hatKind = hats[static_cast<std::size_t>(kind)];
    if (kind >= 4 && kind <= 6) { // cavalry facings in the nation's lace
        s.look.facing = Mix(s.look.facing, QColor(232, 220, 170), 0.4);
    }
    // The nation's hat colour would otherwise paint the helmet's dome, so brass replaces it.
    if (s.look.hatKind == Hat::Helmet) {
        s.look.hat = QColor(206, 172, 80);
    }
    return s;
}

} // namespace

void PaintPortrait(QPainter& p, ArtFile file, int cell, double w, double h)
{
    switch (file) {
    case ArtFile::InfoUnits: Miniature(p, UnitSitter(cell), w, h); return;
    case ArtFile::InfoLeaders:
        // The 1000 here and the 2000 below keep these seeds apart from those of unit pictures
        // below 1000. Leader cell 7 is a general of nation 1 with seed 1007.
        Miniature(p, {GeneralOf(cell % 6), true, true, false, static_cast<unsigned>(1000 + cell)}, w, h);
        return;
    case ArtFile::InfoAnon: {
        // Twelve cells a side, the first of them the hidden face: cell 13 is side 1, face 1.
        const int side = cell / 12, face = cell % 12;
        if (face == 0) {
            Shadow(p, w, h, NationColour(side == 0 ? 0 : 1), false);
        } else {
            Look look = LookOfNation(side == 0 ? 0 : 1);
            look.hatKind = Hat::Bicorne;
            Miniature(p, {look, true, false, false, static_cast<unsigned>(2000 + cell)}, w, h);
        }
        return;
    }
    default: Shadow(p, w, h, NationColour(cell == 0 ? 0 : 1), true); return;
    }
}

} // namespace art
