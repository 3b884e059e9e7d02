// The cell-by-cell assembly of the forces' and the panel's pictures, their diagnostic form, and
// the nation colours and directions their painters share.
#include "UnitArt.h"

#include <cmath>

namespace art {

namespace {

// Turns a picture file's number into a finished sheet. MakeArtFile sorts the file into a family by
// its place in the ArtFile order, works out the drawing scale and hands DrawArtFile a small
// function that paints one cell. DrawArtFile walks the cells of the layout, running that function
// on a shared sheet or, in diagnostic mode, filling flat colours, and then finishes the sheet with
// or without the key colour. The direction and colour helpers at the end serve the painters, which
// work around a cell centre at (0, 0).
QColor FromRgb(unsigned rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// The 2D symbol files split their number by 3, the same way MakeArtFile does: file 7 gives 7 % 3 =
// 1 and 7 / 3 = 2. The two splits must stay in step, or the diagnostic colours name the wrong
// sheet.
unsigned DiagnosticOf(ArtFile file, int cell)
{
    const int index = static_cast<int>(file);
    if (IsSymbolFile2D(file)) {
        return DiagnosticColour({SymbolSheetCode, index % 3, index / 3, cell});
    }
    return ArtDiagnosticColour(file, cell);
}

// An opaque picture keeps every pixel: the painted cells over a dark ground.
QImage Opaque(const QImage& painted)
{
    // RGB32 holds no alpha, so unpainted pixels take the dark fill and half-covered edges blend
    // into it.
    QImage out(painted.size(), QImage::Format_RGB32);
    out.fill(QColor(40, 36, 32));
    QPainter p(&out);
    p.drawImage(0, 0, painted);
    return out;
}

int Offset(ArtFile file, ArtFile first) { return static_cast<int>(file) - static_cast<int>(first); }

} // namespace

QImage DrawArtFile(ArtFile file, const ArtOptions& options, const CellPainter& paint)
{
    const ArtFileLayout& layout = LayoutOf(file);
    Sheet sheet(layout.Width(), layout.Height());
    for (int cell = 0; cell < layout.Cells(); ++cell) {
        const CellRect r = layout.Cell(cell);
        if (options.diagnostic) {
            sheet.Fill(r, DiagnosticOf(file, cell));
            continue;
        }
        // A fresh painter for each cell keeps pens, fonts, scale and clip from leaking into the
        // next one. It also ends with the loop body, before the sheet is read below.
        QPainter p(&sheet.Image());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // The clip is set before the translation because the rectangle is in sheet coordinates;
        // afterwards it stops a painter from spilling into neighbouring cells.
        p.setClipRect(QRect(r.x, r.y, r.w, r.h));
        p.translate(r.x + r.w / 2, r.y + r.h / 2);
        paint(p, cell, r.w, r.h);
    }
    // A layout without a key has no transparent colour, so its picture must come out opaque. Flat
    // diagnostic fills need only the format change.
    if (!layout.keyed) {
        return options.diagnostic ? sheet.Image().convertToFormat(QImage::Format_RGB32) : Opaque(sheet.Image());
    }
    return sheet.Finished();
}

// The range tests run in ArtFile order and rely on the earlier ones having returned, so a new
// enumerator must go inside its own family's range. The painters capture locals by reference,
// which holds because DrawArtFile calls them before it returns.
QImage MakeArtFile(ArtFile file, const ArtOptions& options)
{
    const int index = static_cast<int>(file);
    const ArtFileLayout& layout = LayoutOf(file);
    if (IsSymbolFile2D(file)) {
        return DrawArtFile(file, options, [&](QPainter& p, int cell, double, double) {
            PaintSymbol2D(p, cell, index / 3, index % 3);
        });
    }
    if (file <= ArtFile::Symbols3D100) {
        // Drawing units per cell: a cell 64 pixels wide gives u = 2, so one painter serves both
        // sizes.
        const double u = layout.cellWidth / 32.0;
        return DrawArtFile(file, options, [&](QPainter& p, int cell, double, double) { PaintSymbol3D(p, cell, u); });
    }
    if (file <= ArtFile::Bridge3D100) {
        const bool tilted = file >= ArtFile::Bridge3D50;
        const double u = tilted ? layout.cellWidth / 68.0 : layout.cellWidth / 16.0;
        return DrawArtFile(file, options,
                           [&](QPainter& p, int cell, double, double) { PaintBridge(p, cell, tilted, u); });
    }
    if (file <= ArtFile::Units100g) {
        // The files come as two runs of seven, one per size, so the remainder is the sheet
        // whatever the size: offset 9 gives sheet 2.
        const int sheet = Offset(file, ArtFile::Units50a) % 7;
        const double u = file >= ArtFile::Units100a ? 2.0 : 1.0;
        return DrawArtFile(file, options,
                           [&](QPainter& p, int cell, double, double) { PaintFigure(p, sheet, cell, u); });
    }
    if (file <= ArtFile::Bases100f) {
        const int type = Offset(file, ArtFile::Bases50a) % 6;
        const double u = file >= ArtFile::Bases100a ? 2.0 : 1.0;
        return DrawArtFile(file, options, [&](QPainter& p, int cell, double, double) { PaintBase(p, type, cell, u); });
    }
    if (file <= ArtFile::Firing100) {
        const bool firing = file >= ArtFile::Firing50;
        const double u = layout.cellWidth / 32.0;
        return DrawArtFile(file, options,
                           [&](QPainter& p, int cell, double, double) { PaintStrip(p, firing, cell, u); });
    }
    return DrawArtFile(file, options,
                       [&](QPainter& p, int cell, double w, double h) { PaintInfo(p, file, cell, w, h); });
}

QColor NationColour(int n) { return FromRgb(NationColours[static_cast<std::size_t>(n >= 0 && n < 6 ? n : 0)]); }

// A number outside 0 to 5 falls back to the first uniform, as in NationColour. The table is
// static, so the returned reference stays valid.
const Uniform& UniformOf(int n)
{
    static const std::array<Uniform, 6> uniforms{{
        {{38, 58, 168}, {200, 30, 34}, {232, 232, 222}, {26, 24, 28}},   // blue coats, white breeches
        {{200, 32, 36}, {236, 232, 214}, {140, 140, 150}, {26, 24, 28}}, // red coats, grey trousers
        {{44, 44, 50}, {110, 140, 210}, {64, 64, 70}, {16, 16, 18}},     // black coats
        {{30, 112, 52}, {210, 40, 40}, {230, 230, 220}, {26, 24, 28}},   // green coats
        {{128, 78, 32}, {232, 200, 80}, {204, 192, 160}, {40, 30, 20}},  // brown coats
        {{226, 176, 52}, {30, 40, 110}, {58, 70, 126}, {30, 30, 36}},    // yellow coats
    }};
    return uniforms[static_cast<std::size_t>(n >= 0 && n < 6 ? n : 0)];
}

QColor FirstHighlight() { return FromRgb(FirstHighlightColour); }
QColor SecondHighlight() { return FromRgb(SecondHighlightColour); }
QColor Ink() { return {20, 18, 16}; }
QColor Paper() { return {246, 240, 222}; }

// Unit vector of direction i with y pointing down: 0 gives (0, -1), up, and 1 gives about (0.87,
// -0.5). The double remainder also wraps negative numbers, so -1 becomes 5.
QPointF Flat(int i)
{
    const double a = (-90.0 + 60.0 * (((i % 6) + 6) % 6)) * M_PI / 180.0;
    return {std::cos(a), std::sin(a)};
}

// Halves the y part for the tilted view without normalising again, so the length varies: direction
// 0 gives (0, -0.5).
QPointF Ground(int i)
{
    const QPointF f = Flat(i);
    return {f.x(), f.y() * 0.5};
}

// A quarter turn clockwise on the screen: (0, -1), up, becomes (1, 0), right.
QPointF Across(const QPointF& v) { return {-v.y(), v.x()}; }

} // namespace art
