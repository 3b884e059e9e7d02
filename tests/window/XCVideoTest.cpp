// The introduction video's dialog: it closes at once on a missing file or an empty
// picture, centres the video, closes when it stops, calls its callback when it plays,
// and holds off the user for its minimum time; and the black curtain behind it.
#include "XCVideo.h"

#include "ManualTimerTable.h"
#include "ScreenAreas.h"
#include "TempHome.h"
#include "TestApplication.h"
#include "WindowTestFixture.h"
#include "XCCurtain.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVideoWidget>

#include <memory>
#include <vector>

namespace {

// A video dialog that only records what the player reports, so that a file no backend
// can play leaves it open for the test.
class QuietVideo : public XCVideo {
public:
    using XCVideo::XCVideo;
    void OnMciNotifyMode(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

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

    template <class Video>
    ManualTimerTable& ShowOnManualClock(Video& video)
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
    EXPECT_EQ(video.VideoWidget(), nullptr);
}

TEST_F(XCVideoTest, MissingFileClosesAtOnceEvenWithAMinimumTime)
{
    XCVideo video("VideoDialog", nullptr, (home / "intro.avi").c_str(), nullptr, 3);
    ShowOnManualClock(video);
    EXPECT_FALSE(video.isVisible());
}

TEST_F(XCVideoTest, MinimumTimeHoldsOffEscapeEnterAndClicks)
{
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
    EXPECT_EQ(video.MinimumSeconds(), 3);

    clock.Advance(1);
    EXPECT_EQ(video.MinimumSeconds(), 0);
    EXPECT_FALSE(clock.IsRunning(XCVideo::MinimumTimer));
    Click(video);
    EXPECT_FALSE(video.isVisible());
}

TEST_F(XCVideoTest, AfterTheMinimumTimeEnterAndEscapeEndTheVideo)
{
    const std::string file = home.WriteFile("intro.avi", "not a video");
    const std::pair<int, int> cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& [key, result] : cases) {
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
        video.XCVideo::OnMciNotifyMode(mode);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(video.isVisible(), staysOpen) << mode;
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
        EXPECT_EQ(video.VideoWidget()->geometry(), QRect(QPoint(0, 0), c.size));
    }

    QuietVideo empty("VideoDialog", nullptr, file.c_str(), nullptr, 3);
    ShowOnManualClock(empty);
    empty.OnVideoSize(QSize(0, 240));
    ProcessPendingEvents();
    EXPECT_FALSE(empty.isVisible()) << "even during the minimum time";
}

TEST_F(XCVideoTest, CurtainIsMaximisedAndBlack)
{
    XCCurtain curtain;
    curtain.show();
    ProcessPendingEvents();
    EXPECT_TRUE(curtain.windowState() & Qt::WindowMaximized);
    const QImage image = curtain.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), 0xFF000000);
}

} // namespace
