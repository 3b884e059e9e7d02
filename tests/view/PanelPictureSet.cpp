// The hex information panel's diagnostic pictures.
#include "PanelPictureSet.h"

#include <QDir>

#include <stdexcept>

namespace panelpictures {

namespace {

// The cells of each picture as the panel indexes them.
QSize CellSize(InfoPicture picture)
{
    // Sheets have fixed cell sizes, the two boxes are split into two columns and six rows, and any
    // other picture is a single cell.
    switch (picture) {
    case UnitsSheet:
    case UnknownSheet: return {60, 85};
    case LeadersSheet:
    case AnonSheet: return {47, 59};
    case Unitbox:
    case Leaderbox: {
        const QSize size = PanelPictures::UsualSize(picture);
        return {size.width() / 2, size.height() / 6};
    }
    default: return PanelPictures::UsualSize(picture);
    }
}

QImage Picture(InfoPicture picture)
{
    const QSize size = PanelPictures::UsualSize(picture);
    const QSize cell = CellSize(picture);
    const int perRow = size.width() / cell.width();
    QImage image(size, QImage::Format_RGB32);
    // Cells are numbered along each row and then down: with four to a row, the third cell of the
    // second row is 1 * 4 + 2 = 6.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, CellColour(picture, y / cell.height() * perRow + x / cell.width()));
    if (PanelPictures::IsKeyed(picture))
        image.setPixel(0, 0, Key);
    return image;
}

} // namespace

// Red tells the picture and green the cell, so one sampled pixel identifies both. Red starts at
// 16, which keeps these colours apart from the symbol sheet's 8.
QRgb CellColour(InfoPicture picture, int cell) { return qRgb(16 + picture, cell, 200); }

QRgb SymbolColour(int cell) { return qRgb(8, cell, 100); }

void Write(const std::string& homeFolder, int skip)
{
    QDir(QString::fromStdString(homeFolder)).mkpath("Info");
    for (int i = 0; i < InfoPictureCount; ++i) {
        const auto picture = static_cast<InfoPicture>(i);
        const QString path = QString::fromStdString(homeFolder + "/" + PanelPictures::FileName(picture));
        // Removed even when skipped, so a file from an earlier call cannot stand in for the
        // skipped picture.
        QFile::remove(path);
        if (i != skip && !Picture(picture).save(path, "BMP"))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QImage SymbolSheet()
{
    // Twelve columns and eleven rows of 32-pixel cells: cell 13 starts at (32, 32). The highest
    // cell, 131, still fits in the green channel.
    QImage image(12 * 32, 11 * 32, QImage::Format_ARGB32_Premultiplied);
    for (int cell = 0; cell < 12 * 11; ++cell)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                image.setPixel(cell % 12 * 32 + x, cell / 12 * 32 + y, SymbolColour(cell));
    return image;
}

} // namespace panelpictures
