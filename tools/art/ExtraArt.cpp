// The cover picture.
#include "ExtraArt.h"

#include "TerrainArt.h"

#include <QFont>
#include <QLinearGradient>

#include <cmath>

namespace art {

// Paints the cover as a field of terrain hexes with the title over it. Ground height, river and
// features come from fixed formulas of column and row, not from a random source, so repeated runs
// choose the same landscape. The painter is moved to each hex centre in turn and restored, and
// must be ended before the image passes through Sheet for its final form.
QImage DrawCover()
{
    const int w = 800, h = 600;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 30, 34));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const HexShape hex(2);
    const Palette& pal = PaletteOf(0);
    // A ridge across the middle, a river below it, woods and a village on the slopes.
    for (int x = 0; x * hex.m.columnPitch < w + 60; ++x) {
        // Both loops run 60 pixels past the edge so that hexes cut by the border still fill it.
        for (int y = 0; y * hex.m.rowPitch < h + 60; ++y) {
            // Even columns sit half a row lower, which makes the hexes interlock.
            const double cx = hex.m.columnPitch * x, cy = hex.m.rowPitch * y + (x % 2 ? 0 : hex.m.halfRow);
            // A bell curve over the distance from a wavy line near y = 250: 7 on the line, about
            // 2.6 at 120 pixels away, which rounds to level 3.
            const double ridge = 7.0 * std::exp(-std::pow((cy - 250 + 40 * std::sin(x * 0.5)) / 120.0, 2));
            p.save();
            p.translate(cx, cy);
            const bool river = std::abs(cy - 470 - 30 * std::sin(x * 0.7)) < 28;
            if (river) {
                PaintFeature2D(p, hex, pal, x % 6, 8, 2);
            } else {
                PaintGround2D(p, hex, pal, (x * 7 + y) % 6, std::round(ridge));
                // Scatters features by remainder, 0 to 10: column 2, row 0 gives 62 % 11 = 7 and
                // so feature 4. Values not tested below leave bare ground.
                const int pick = (x * 31 + y * 17) % 11;
                if (pick == 0 || pick == 3) {
                    PaintFeature2D(p, hex, pal, (x + y) % 6, 0, 2);
                } else if (pick == 5 && y > 4) {
                    PaintFeature2D(p, hex, pal, (x + y) % 6, 7, 2);
                } else if (pick == 7) {
                    PaintFeature2D(p, hex, pal, (x + y) % 6, 4, 2);
                }
            }
            p.restore();
        }
    }
    // The title on a dark band.
    QLinearGradient band(0, 60, 0, 190);
    // The band fades in and out: fully clear at y = 60 and 190, darkest between 99 and 151.
    band.setColorAt(0, QColor(16, 18, 24, 0));
    band.setColorAt(0.3, QColor(16, 18, 24, 220));
    band.setColorAt(0.7, QColor(16, 18, 24, 220));
    band.setColorAt(1, QColor(16, 18, 24, 0));
    p.fillRect(QRect(0, 60, w, 130), band);
    QFont title("Liberation Serif", 64, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(236, 220, 170));
    p.drawText(QRect(0, 70, w, 90), Qt::AlignCenter, "Vellmoor");
    QFont line("Liberation Serif", 16);
    line.setItalic(true);
    p.setFont(line);
    p.drawText(QRect(0, 150, w, 30), Qt::AlignCenter, "A tactical wargame of the horse-and-musket era");
    p.end();
    Sheet sheet(w, h);
    sheet.Put({0, 0, w, h}, image);
    QImage out = sheet.Finished();
    // Finished leaves the key colour in the top-left pixel, so its neighbour's colour is copied
    // over it.
    out.setPixel(0, 0, image.pixel(1, 0)); // an opaque picture: no key pixel
    return out;
}

} // namespace art
