// Reading the hex information panel's pictures.
#include "PanelPictures.h"

#include "Auxiliary.h"
#include "DibImage.h"
#include "Logging.h"
#include "XCDib.h"

namespace {

// Loads the panel's bitmaps and answers questions about them from a fixed table of names, sizes
// and keying. An InfoPicture value indexes both that table and the loaded images. Load refills the
// images one by one, and Size falls back to the table where an image is null, so layout does not
// depend on a successful load.
struct PictureEntry {
    const char* name;
    int width;
    int height;
    bool keyed;
};

// The order must match the InfoPicture enum, because EntryOf indexes by its value: UnitsSheet is 4
// and finds "Units". An enumerator added without a row here would get an entry with a null name.
constexpr std::array<PictureEntry, InfoPictureCount> Entries{{
    {"BlankboxH", 32, 129, false},  {"BlankboxV", 192, 32, false},  {"TerrainH", 160, 128, false},
    {"TerrainV", 192, 128, false},  {"Units", 600, 510, true},      {"Leaders", 564, 236, true},
    {"Anon", 564, 118, true},       {"Unknown", 120, 85, true},     {"Unitbox", 380, 768, false},
    {"Leaderbox", 256, 768, false}, {"Unitname", 98, 20, false},    {"ShiftUpU", 96, 16, false},
    {"ShiftUpD", 96, 16, false},    {"ShiftUpX", 96, 16, false},    {"ShiftDownU", 96, 16, false},
    {"ShiftDownD", 96, 16, false},  {"ShiftDownX", 96, 16, false},  {"ShiftLeftU", 20, 64, false},
    {"ShiftLeftD", 20, 64, false},  {"ShiftLeftX", 20, 64, false},  {"ShiftRightU", 20, 64, false},
    {"ShiftRightD", 20, 64, false}, {"ShiftRightX", 20, 64, false},
}};

const PictureEntry& EntryOf(InfoPicture picture) { return Entries[static_cast<std::size_t>(picture)]; }

// Pixels of the key colour become fully transparent, all others stay opaque.
QImage Keyed(const QImage& opaque)
{
    QImage image = opaque.convertToFormat(QImage::Format_ARGB32);
    // The key is copied before the loop, which clears pixel (0, 0) itself. Forcing the alpha bits
    // on both sides makes the comparison one of colour alone.
    const QRgb key = image.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    // OpaqueRuns::Of accepts only this premultiplied format, with clear pixels that are wholly
    // zero.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

std::string PanelPictures::FileName(InfoPicture picture)
{
    return std::string("Info/") + EntryOf(picture).name + ".bmp";
}

QSize PanelPictures::UsualSize(InfoPicture picture) { return {EntryOf(picture).width, EntryOf(picture).height}; }

bool PanelPictures::IsKeyed(InfoPicture picture) { return EntryOf(picture).keyed; }

void PanelPictures::Load()
{
    for (int i = 0; i < InfoPictureCount; ++i) {
        const auto picture = static_cast<InfoPicture>(i);
        QImage& image = _images[static_cast<std::size_t>(i)];
        // Clearing first keeps a repeated load from leaving an old picture in place when its file
        // has gone.
        image = QImage();
        const std::string path = FindGameFile(_GameHomeDirectory, FileName(picture));
        if (!FileExists(path)) {
            logit(LogEngine, false, SeverityNotice, 1, __FILE__, __LINE__, __func__, "No picture %s",
                  FileName(picture).c_str());
            continue;
        }
        const XCDib dib(path.c_str());
        if (!dib.HasImage())
            continue;
        const QImage opaque = DibToImage(dib);
        // Unkeyed pictures are stored without transparency.
        image = IsKeyed(picture) ? Keyed(opaque) : opaque.convertToFormat(QImage::Format_RGB32);
    }
}

QSize PanelPictures::Size(InfoPicture picture) const
{
    const QImage& image = Image(picture);
    return image.isNull() ? UsualSize(picture) : image.size();
}
