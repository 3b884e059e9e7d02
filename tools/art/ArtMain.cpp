// vellmoor-art: makes every picture the map view draws from, into a game home folder:
//   vellmoor-art [--diagnostic] HOME
// The terrain sheets of both views at each scale go to HOME/Map/, the seasonal ones also to
// HOME/Map/Snow/, Frozen/ and Autumn/; the forces' pictures (symbols, figures, bases, bridges,
// fire strips) to HOME/Map/, the panel's to HOME/Info/, and the cover, the toolbar's button
// pictures, the phase banner's sheet and the end-of-battle splashes to HOME/Screens/. The same
// source always gives the same bytes. With --diagnostic every cell is one colour that names its
// sheet and cell (see ArtSheets.h). With --video ENCODER it makes only the introduction video,
// HOME/Media/intro.avi, through the encoder program.
#include "ArtCanvas.h"
#include "ExtraArt.h"
#include "IntroArt.h"
#include "PhaseArt.h"
#include "TerrainArt.h"
#include "ToolBarLayout.h"
#include "ToolCommandLine.h"
#include "UnitArt.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

const ToolDescription Tool{"vellmoor-art",
                           "usage: vellmoor-art [--diagnostic] HOME\n"
                           "       vellmoor-art --video ENCODER HOME\n"
                           "  makes every picture the map view draws from in the game home folder HOME\n"
                           "  --diagnostic  paints every cell in one colour that names it\n"
                           "  --video       makes only the introduction video with ENCODER (ffmpeg)\n"
                           "  --help        shows this text; --version shows the version\n"
                           "\nexit codes: 0 done, 1 a picture could not be written, 2 a wrong command line\n"};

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
    for (const int type : {ToolBarNone, ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 4, 5, 6}) {
            const std::string file = ToolBarStripFile(ToolBarBitmapId(type, category));
            if (!Write(art::DrawToolBarStrip(type, category), home / file)) {
                return false;
            }
        }
    }
    static const char* const Splashes[3] = {"fvictory.bmp", "avictory.bmp", "draw.bmp"};
    for (int kind = 0; kind < 3; ++kind) {
        if (!Write(art::DrawEndSplash(kind), home / "Screens" / Splashes[kind])) {
            return false;
        }
    }
    return Write(art::DrawPhaseBox(), home / "Screens" / "phasebox.bmp") &&
           Write(art::DrawCover(), home / "Screens" / "cover.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, Tool, std::cout))
        return *answered;
    art::ArtOptions options;
    const char* home = nullptr;
    const char* encoder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--diagnostic") == 0) {
            options.diagnostic = true;
        } else if (std::strcmp(argv[i], "--video") == 0) {
            if (++i == argc)
                return WrongCommandLine(Tool, "--video needs the encoder program", std::cerr);
            encoder = argv[i];
        } else if (argv[i][0] == '-') {
            return WrongCommandLine(Tool, std::string("unknown option ") + argv[i], std::cerr);
        } else if (!home) {
            home = argv[i];
        } else {
            home = nullptr;
            break;
        }
    }
    if (!home)
        return WrongCommandLine(Tool, "name one home folder", std::cerr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (encoder) {
        std::string error;
        if (!art::WriteIntroVideo(encoder, home, error)) {
            std::cerr << "vellmoor-art: " << error << "\n";
            return ToolRefusedFile;
        }
        return ToolSuccess;
    }
    return MakeAll(home, options) ? ToolSuccess : ToolRefusedFile;
}
