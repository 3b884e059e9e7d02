// The introduction video: its frames fade in from black and end on the whole cover, and the
// file appears whole through the encoder or not at all; the build's own video is an AVI.
#include "ExtraArt.h"
#include "IntroArt.h"
#include "TempHome.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Measures frames drawn from the cover, then runs the video writer against small shell scripts
// that take the encoder's place, and last reads the head of the video the build left behind. The
// first two tests call this function before they draw or write; it makes a Qt application only if
// the process has none yet. Each encoder case gets a new home folder, so no file carries over to
// the next.
void NeedApplication()
{
    // Qt refers to argc and argv for as long as the application lives, so they must outlast this
    // call.
    static int argc = 1;
    static char program[] = "vellmoor_art_tests";
    static char* argv[] = {program, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
    }
}

// The mean grey level of a picture, 0 .. 255.
double MeanGrey(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            sum += qGray(image.pixel(x, y));
        }
    }
    // Every second pixel is read both ways, so each count rounds up: a width of 5 reads columns 0,
    // 2 and 4, which is (5 + 1) / 2 = 3.
    return sum / ((image.height() + 1) / 2 * ((image.width() + 1) / 2));
}

// An encoder that copies what it is given into the file named last.
std::string CopyingEncoder(const TempHome& home, int exitCode)
{
    // The empty loop leaves the last argument in "last", and cat stores standard input there. The
    // exit comes after the copy, so a failing encoder has still written its whole output.
    const std::string path = home.WriteFile(
        "encoder.sh", "#!/bin/sh\nfor last; do :; done\ncat > \"$last\"\nexit " + std::to_string(exitCode) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

TEST(IntroArt, FramesFadeInAndEndOnTheWholeCover)
{
    NeedApplication();
    const QImage cover = art::DrawCover();
    const QImage first = art::DrawIntroFrame(cover, 0);
    const QImage last = art::DrawIntroFrame(cover, art::IntroFrameCount - 1);
    ASSERT_EQ(first.size(), QSize(art::IntroWidth, art::IntroHeight));
    EXPECT_EQ(MeanGrey(first), 0.0) << "the video starts black";
    const QImage scaledCover =
        cover.scaled(art::IntroWidth, art::IntroHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_NEAR(MeanGrey(last), MeanGrey(scaledCover), 6.0) << "the last frame is the cover";
    EXPECT_GT(MeanGrey(art::DrawIntroFrame(cover, 12)), 20.0);
    EXPECT_EQ(art::DrawIntroFrame(cover, 20), art::DrawIntroFrame(cover, 20)) << "the same source, the same frame";
    EXPECT_NE(art::DrawIntroFrame(cover, 20), art::DrawIntroFrame(cover, 21));
}

TEST(IntroArt, TheVideoFileIsWholeOrAbsent)
{
    NeedApplication();
    const struct {
        const char* name;
        int exitCode;
        bool written;
    } cases[] = {{"a working encoder", 0, true}, {"a failing encoder", 1, false}, {"no encoder", -1, false}};
    for (const auto& c : cases) {
        TempHome home;
        // A negative code writes no script; the path names a file the new home does not have.
        const std::string encoder = c.exitCode < 0 ? (home.Path() / "none").string() : CopyingEncoder(home, c.exitCode);
        std::string error;
        EXPECT_EQ(art::WriteIntroVideo(encoder, home.Path(), error), c.written) << c.name;
        const std::filesystem::path video = home.Path() / "Media" / "intro.avi";
        EXPECT_EQ(std::filesystem::exists(video), c.written) << c.name;
        EXPECT_FALSE(std::filesystem::exists(home.Path() / "Media" / "intro.avi.part")) << c.name;
        EXPECT_EQ(error.empty(), c.written) << c.name << ": " << error;
        if (c.written) {
            // The script stores its input unchanged, so the size counts raw frames at three bytes
            // a pixel.
            EXPECT_EQ(std::filesystem::file_size(video),
                      std::uintmax_t(art::IntroFrameCount) * art::IntroWidth * art::IntroHeight * 3)
                << "every frame went to the encoder";
        }
    }
}

TEST(IntroArt, TheBuildsVideoIsAnAvi)
{
    const std::filesystem::path video = std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Media" / "intro.avi";
    if (!std::filesystem::exists(video)) {
        GTEST_SKIP() << "built without an encoder: no introduction video";
    }
    std::ifstream in(video, std::ios::binary);
    // The zeros make a file shorter than twelve bytes fail a comparison; bytes 4 to 7 hold the
    // RIFF size and are not compared.
    char head[12] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "AVI ");
}

} // namespace
