// vellmoor-art: makes every picture the map view draws from, into a game home folder:
//   vellmoor-art [--diagnostic] HOME
// The terrain sheets of both views at each scale go to HOME/Map/, the seasonal ones also to
// HOME/Map/Snow/, Frozen/ and Autumn/; the forces' pictures (symbols, figures, bases, bridges,
// fire strips) to HOME/Map/, the panel's to HOME/Info/ and the cover to HOME/Screens/. The same
// source always gives the same bytes. With --diagnostic every cell is one colour that names its
// sheet and cell (see ArtSheets.h).
#include "ArtCanvas.h"
#include "ExtraArt.h"
#include "TerrainArt.h"
#include "UnitArt.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool Write(const QImage& image, const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!art::SavePicture(image, path.string())) {
        std::fprintf(stderr, "vellmoor-art: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool MakeAll(const std::filesystem::path& home, const art::ArtOptions& options)
{
    const std::filesystem::path map = home / "Map";
    for (int k = 0; k < AtlasKindCount; ++k) {
        const AtlasKind kind = KindOf(k);
        const AtlasSheet& sheet = SheetOf(kind);
        for (int s = 0; s < (sheet.is3D ? 2 : 3); ++s) {
            const AtlasScale scale = static_cast<AtlasScale>(s);
            for (int season = 0; season < (sheet.seasonal ? SeasonCount : 1); ++season) {
                const QImage image = art::DrawTerrainSheet(kind, scale, season, options);
                if (!Write(image, map / SeasonFolder(season) / AtlasFileName(kind, scale))) {
                    return false;
                }
            }
        }
    }
    for (int f = 0; f < ArtFileCount; ++f) {
        const ArtFile file = ArtFileOf(f);
        if (!Write(art::MakeArtFile(file, options), home / LayoutOf(file).path)) {
            return false;
        }
    }
    return Write(art::DrawCover(), home / "Screens" / "cover.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    art::ArtOptions options;
    const char* home = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--diagnostic") == 0) {
            options.diagnostic = true;
        } else if (!home) {
            home = argv[i];
        } else {
            home = nullptr;
            break;
        }
    }
    if (!home) {
        std::fprintf(stderr, "usage: vellmoor-art [--diagnostic] HOME\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return MakeAll(home, options) ? 0 : 1;
}
