// The introduction video's dialog: it closes at once on a missing file or an empty
// picture, centres the video, closes when it stops, calls its callback when it plays,
// and holds off the user for its minimum time; and the black curtain behind it.
#include "XCVideo.h"

#include "ManualTimerTable.h"
#include "ScreenAreas.h"
#include "TempHome.h"
#include "TestApplication.h"
#include "WaveBytes.h"
#include "WindowTestFixture.h"
#include "XCCurtain.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A video dialog that only records what the player reports, so that a file no backend
// can play leaves it open for the test.
class QuietVideo : public XCVideo {
public:
    using XCVideo::XCVideo;
    void OnMciNotifyMode(int mode) override { modes.push_back(mode); }
    // The reported modes in the order they came.
    std::vector<int> modes;
};

// A video dialog that records what the player reports and handles it as usual.
class RecordingVideo : public XCVideo {
public:
    using XCVideo::XCVideo;
    void OnMciNotifyMode(int mode) override
    {
        // Recorded before the usual handling, which may close the dialog.
        modes.push_back(mode);
        XCVideo::OnMciNotifyMode(mode);
    }
    std::vector<int> modes;
};

// An uncompressed AVI file of frames grey frames of width x height at fps frames a second.
std::string TinyAvi(int width, int height, int frames, int fps)
{
    using namespace wavebytes;
    // A RIFF list is a chunk named LIST whose body begins with the four letters of its type.
    const auto list = [](const std::string& type, const std::string& body) { return Chunk("LIST", type + body); };
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // Rows of 24-bit pixels are padded to a multiple of four bytes. Width 16 needs 48 bytes and
    // stays at (48 + 3) / 4 * 4 = 48, so eight rows make 384; width 5 needs 15 bytes and gets 16.
    const std::uint32_t frameSize = (w * 3 + 3) / 4 * 4 * h;
    // The header begins with the microseconds per frame, 1000000 / 10 = 100000 at 10 frames a
    // second, and the bytes per second, 384 * 10 = 3840. fps must not be zero.
    const std::string mainHeader = U32(1000000 / fps) + U32(frameSize * fps) + U32(0) + U32(0x10) + U32(frames) +
                                   U32(0) + U32(1) + U32(frameSize) + U32(w) + U32(h) + std::string(16, '\0');
    // The frame rate is given as a fraction, with the scale 1 before the rate fps. The two
    // four-letter codes need the trailing blank to fill their eight bytes.
    const std::string streamHeader = std::string("vidsDIB ") + U32(0) + U32(0) + U32(0) + U32(1) + U32(fps) + U32(0) +
                                     U32(frames) + U32(frameSize) + U32(0xFFFFFFFF) + U32(0) + U16(0) + U16(0) +
                                     U16(w) + U16(h);
    // A positive height means that the rows are stored from the bottom up, which makes no
    // difference here, as a frame has one grey throughout.
    const std::string format =
        U32(40) + U32(w) + U32(h) + U16(1) + U16(24) + U32(0) + U32(frameSize) + std::string(16, '\0');
    std::string movie;
    std::string index;
    // Index offsets count from the word "movi", which takes four bytes itself, so the first frame
    // is at 4.
    std::uint32_t offset = 4;
    for (int frame = 0; frame < frames; ++frame) {
        // Frames 0 to 4 get the greys 0, 60, 120, 180 and 240. A sixth would need 300, which does
        // not fit a byte and would wrap round to 44.
        movie += Chunk("00db", std::string(frameSize, static_cast<char>(60 * frame)));
        index += std::string("00db") + U32(0x10) + U32(offset) + U32(frameSize);
        // A chunk's name and size take eight bytes before its data, so the second frame is at 4 +
        // 8 + 384 = 396. The frame size is a multiple of four, so no padding byte has to be
        // counted.
        offset += 8 + frameSize;
    }
    const std::string headers =
        list("hdrl", Chunk("avih", mainHeader) + list("strl", Chunk("strh", streamHeader) + Chunk("strf", format)));
    return Riff("AVI ", headers + list("movi", movie) + Chunk("idx1", index));
}

// The dialog owns the callback, but the count stays in the test and can be read there. The counted
// variable must therefore be declared before the dialog, so that it outlives it.
class Counter : public Callbackk {
public:
    explicit Counter(int& calls) : _calls(calls) {}
    void Call() override { ++_calls; }

private:
    int& _calls;
};

class XCVideoTest : public WindowTest {
protected:
    XCVideoTest() { ScreenAreas::Override(QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)); }
    ~XCVideoTest() override { ScreenAreas::ClearOverride(); }

    // Returns a reference to a table that the video owns, so it is valid only while the video
    // lives. Pending events are run first, so that whatever showing the dialog posted has taken
    // effect when the test looks.
    template <class Video> ManualTimerTable& ShowOnManualClock(Video& video)
    {
        auto timers = std::make_unique<ManualTimerTable>();
        ManualTimerTable& manual = *timers;
        video.SetTimerTable(std::move(timers));
        video.show();
        ProcessPendingEvents();
        return manual;
    }
    static void Click(QWidget& widget)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &press);
        ProcessPendingEvents();
    }
    // Sends the release as well as the press, then lets posted events run, so a close that is only
    // posted has happened on return.
    static void Key(QWidget& widget, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &up);
        ProcessPendingEvents();
    }

    TempHome home;
};

TEST_F(XCVideoTest, MissingFileClosesAtOnce)
{
    XCVideo video("VideoDialog", nullptr, (home / "intro.wmv").c_str(), nullptr, 0);
    ShowOnManualClock(video);

    EXPECT_FALSE(video.isVisible());
    EXPECT_EQ(video.result(), QDialog::Rejected);
    EXPECT_EQ(video.VideoSink(), nullptr);
}

TEST_F(XCVideoTest, MissingFileClosesAtOnceEvenWithAMinimumTime)
{
    // The clock stands still here, so the dialog did not wait for its three seconds before
    // closing.
    XCVideo video("VideoDialog", nullptr, (home / "intro.avi").c_str(), nullptr, 3);
    ShowOnManualClock(video);
    EXPECT_FALSE(video.isVisible());
}

TEST_F(XCVideoTest, MinimumTimeHoldsOffEscapeEnterAndClicks)
{
    // The file exists, so the check for a missing one passes, but its content is no video.
    // QuietVideo drops the player's report of that, which would otherwise close the dialog.
    const std::string file = home.WriteFile("intro.avi", "not a video");
    QuietVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 3);
    ManualTimerTable& clock = ShowOnManualClock(video);
    EXPECT_EQ(clock.Period(XCVideo::MinimumTimer), 3000);

    Key(video, Qt::Key_Escape);
    Key(video, Qt::Key_Return);
    Key(video, Qt::Key_Enter);
    Click(video);
    clock.Advance(2999);
    Click(video);
    EXPECT_TRUE(video.isVisible());
    // The number does not count down: it is still 3 after 2999 ms and falls to 0 in one step when
    // the timer fires.
    EXPECT_EQ(video.MinimumSeconds(), 3);

    clock.Advance(1);
    EXPECT_EQ(video.MinimumSeconds(), 0);
    EXPECT_FALSE(clock.IsRunning(XCVideo::MinimumTimer));
    Click(video);
    EXPECT_FALSE(video.isVisible());
}

TEST_F(XCVideoTest, AVideoWithoutANewPictureForFiveSecondsClosesEvenDuringTheMinimumTime)
{
    const std::string file = home.WriteFile("intro.avi", "not a video");
    // A minimum of ten seconds is longer than the five of the stall timer, so it is still running
    // when the dialog closes at 5000 ms.
    QuietVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 10);
    ManualTimerTable& clock = ShowOnManualClock(video);
    EXPECT_EQ(clock.Period(XCVideo::StallTimer), 5000);
    clock.Advance(4999);
    ProcessPendingEvents();
    EXPECT_TRUE(video.isVisible());
    clock.Advance(1);
    ProcessPendingEvents();
    EXPECT_FALSE(video.isVisible()) << "the backend never played it";
    EXPECT_FALSE(clock.IsRunning(XCVideo::StallTimer));
}

TEST_F(XCVideoTest, AfterTheMinimumTimeEnterAndEscapeEndTheVideo)
{
    const std::string file = home.WriteFile("intro.avi", "not a video");
    const std::pair<int, int> cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& [key, result] : cases) {
        // A new dialog for each key, so that the result of the first cannot pass for that of the
        // second.
        QuietVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 0);
        ShowOnManualClock(video);
        ASSERT_TRUE(video.isVisible());
        Key(video, key);
        EXPECT_FALSE(video.isVisible()) << key;
        EXPECT_EQ(video.result(), result) << key;
    }
}

TEST_F(XCVideoTest, StoppedOrNotReadyClosesAndPlayingCallsTheCallback)
{
    const std::string file = home.WriteFile("intro.avi", "not a video");
    const std::pair<int, bool> cases[] = {
        {XCVideo::ModePlaying, true}, {XCVideo::ModeStopped, false}, {XCVideo::ModeNotReady, false}};
    for (const auto& [mode, staysOpen] : cases) {
        int calls = 0;
        // What the backend makes of the file is only recorded; the mode under test is
        // handed to the dialog's own handler.
        QuietVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 3);
        video.SetCallback(std::make_unique<Counter>(calls));
        ShowOnManualClock(video);
        // The qualified name bypasses QuietVideo's override and runs the real handler. The three
        // seconds of minimum time have not passed, so the two closing modes are shown to override
        // it.
        video.XCVideo::OnMciNotifyMode(mode);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(video.isVisible(), staysOpen) << mode;
        // Reports from the backend end in QuietVideo and reach no callback, so the count comes
        // from the one call above.
        EXPECT_EQ(calls, mode == XCVideo::ModePlaying ? 1 : 0) << mode;
    }
}

TEST_F(XCVideoTest, VideoIsCentredOnItsPointAndAnEmptyPictureCloses)
{
    const std::string file = home.WriteFile("intro.avi", "not a video");
    struct Case {
        QPoint centre;
        QSize size;
        QRect expected;
    };
    // A coordinate of -1 stands for the middle of the screen: (800 - 320) / 2 = 240 and (600 -
    // 240) / 2 = 180. A given point is not kept on the screen, as 100 - 320 / 2 = -60 shows. Odd
    // sizes are halved downwards: 500 - 101 / 2 = 450 and 400 - 51 / 2 = 375.
    const Case cases[] = {
        {{-1, -1}, {320, 240}, {240, 180, 320, 240}},
        {{100, -1}, {320, 240}, {-60, 180, 320, 240}},
        {{500, 400}, {101, 51}, {450, 375, 101, 51}},
    };
    for (const Case& c : cases) {
        QuietVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 0);
        video.SetCentre(c.centre);
        ShowOnManualClock(video);
        video.OnVideoSize(c.size);
        EXPECT_EQ(video.geometry(), c.expected);
    }

    QuietVideo empty("VideoDialog", nullptr, file.c_str(), nullptr, 3);
    ShowOnManualClock(empty);
    // One side of zero is enough for the picture to count as empty.
    empty.OnVideoSize(QSize(0, 240));
    ProcessPendingEvents();
    EXPECT_FALSE(empty.isVisible()) << "even during the minimum time";
}

TEST_F(XCVideoTest, GeneratedVideoPlaysCentredAndClosesAtItsEnd)
{
    // Five frames at ten a second last half a second.
    const std::string file = home.WriteFile("intro.avi", TinyAvi(16, 8, 5, 10));
    int calls = 0;
    RecordingVideo video("VideoDialog", nullptr, file.c_str(), nullptr, 0);
    video.SetCallback(std::make_unique<Counter>(calls));
    video.show();
    // Real time is needed here, since the media backend does not run on the manual clock.
    QElapsedTimer waited;
    waited.start();
    bool pictureShown = false;
    // Ends when the dialog closes or after ten seconds, so a backend that hangs cannot block the
    // test. pictureShown stays set once a grey frame was seen, because nothing is left to grab
    // after the close.
    while (video.isVisible() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Frame 0 is black, the later ones grey.
        pictureShown = pictureShown || (video.isVisible() && qGray(video.grab().toImage().pixel(8, 4)) > 30);
    }

    const auto reported = [&](int mode) { return std::count(video.modes.begin(), video.modes.end(), mode) > 0; };
    // Checked first: a video that cannot be decoded also closes the dialog, and the expectations
    // below would then blame the dialog for it.
    if (reported(XCVideo::ModeNotReady)) {
        GTEST_SKIP() << "the media backend of this machine has no decoder for uncompressed AVI video";
    }
    if (video.isVisible()) {
        GTEST_SKIP() << "the media backend started the video but never played it to its end on this display";
    }
    EXPECT_TRUE(reported(XCVideo::ModePlaying));
    EXPECT_TRUE(pictureShown) << "the dialog paints the video's frames";
    // A lower bound, since the backend decides how often it reports that it is playing.
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(reported(XCVideo::ModeStopped));
    // 800 / 2 - 16 / 2 = 392 and 600 / 2 - 8 / 2 = 296. The shorter area of 560 rows would give
    // 276.
    EXPECT_EQ(video.geometry(), QRect(392, 296, 16, 8)) << "centred on the 800x600 screen";
    EXPECT_EQ(video.result(), QDialog::Rejected);
}

TEST_F(XCVideoTest, CurtainIsMaximisedAndBlack)
{
    XCCurtain curtain;
    curtain.show();
    ProcessPendingEvents();
    EXPECT_TRUE(curtain.windowState() & Qt::WindowMaximized);
    const QImage image = curtain.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000);
    // The far corner is taken from the picture's own size, as the platform decides how large a
    // maximised window becomes.
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), 0xFF000000);
}

} // namespace
