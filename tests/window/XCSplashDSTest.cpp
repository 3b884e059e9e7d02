// The start-up cover: the picture on black, the caption's box, and each way it ends:
// the sound's notification, the time-out (also when the sound cannot play), a key or a
// click, and at once when the picture is missing.
#include "XCSplashDS.h"

#include "../common/addons/lib/FakeSoundBackend.h"
#include "BmpBytes.h"
#include "ManualTimerTable.h"
#include "ScreenAreas.h"
#include "TempHome.h"
#include "TestApplication.h"
#include "WaveBytes.h"
#include "WindowTestFixture.h"
#include "XCSoundDS.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

namespace {

// QImage::pixel gives 0xAARRGGBB, so the expected colours carry a full alpha byte; 0xFF0000 alone
// would not equal an opaque red pixel.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

class XCSplashDSTest : public WindowTest {
protected:
    XCSplashDSTest()
    {
        // The second area is 40 rows shorter than the first, so the 800 x 600 geometry expected
        // below also shows which of the two the cover fills.
        ScreenAreas::Override(QRect(0, 0, 800, 600), QRect(0, 0, 800, 560));
        BmpPicture picture;
        picture.width = 4;
        picture.height = 2;
        picture.pixels = PixelRows(4, 2, [](int, int) { return 0xFF0000U; });
        cover = home.WriteFile("Screens/cover.bmp", BmpBytes(picture));
        sound = home.WriteFile("Media/cover.wav", wavebytes::PcmWave(1, 22050, 16, wavebytes::Counting(4410)));
        // A refill interval of an hour: the test runs the player's passes itself.
        player.SetFailureHandler([this](const std::string& text) { soundFailures.push_back(text); });
    }
    ~XCSplashDSTest() override { ScreenAreas::ClearOverride(); }

    // A player whose output is the fake backend (or none at all).
    void CreatePlayer(bool withOutput)
    {
        // The fake works on the state that the fixture holds too, so a test can still look at the
        // buffers once the backend has gone to the player.
        player.OnCreate(withOutput ? std::make_unique<FakeSoundBackend>(backend) : nullptr);
    }
    // The dialog shown and painted once, on a manual clock.
    std::unique_ptr<XCSplashDS> Show(const char* soundFile, const char* bmpFile, int timeoutMs)
    {
        auto splash = std::make_unique<XCSplashDS>("BlankDialog", nullptr, soundFile, bmpFile, &player, timeoutMs);
        auto timers = std::make_unique<ManualTimerTable>();
        // The pointer is taken before the table moves into the dialog, which owns it from then on.
        // It is therefore good only as long as the splash returned here lives.
        clock = timers.get();
        // The table goes in before show(), so that a time-out started by showing or by the first
        // painting runs on the manual clock and not in real time.
        splash->SetTimerTable(std::move(timers));
        splash->show();
        // grab() paints the dialog at once into a picture, so there is no wait for a paint event.
        // Events posted meanwhile are delivered before the test gets the splash.
        shot = splash->grab().toImage();
        ProcessPendingEvents();
        return splash;
    }
    // sendEvent calls the dialog's handler before it returns, so only what the handler itself
    // posts still needs ProcessPendingEvents.
    static void Press(XCSplashDS& splash, Qt::MouseButton button)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&splash, &press);
    }
    // No release follows the press, so the splash has to end on the key going down.
    static void Key(XCSplashDS& splash, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&splash, &down);
    }

    TempHome home;
    std::string cover;
    std::string sound;
    std::shared_ptr<FakeBackendState> backend = std::make_shared<FakeBackendState>();
    // As a member it outlives the splash that a test makes as a local and that holds its address.
    XCSoundDS player{4, 3600};
    std::vector<std::string> soundFailures;
    // Not owned, and null until Show has run.
    ManualTimerTable* clock = nullptr;
    QImage shot;
};

// The sound file exists and the player has an output, so the empty list of buffers shows that the
// missing picture stopped the sound. The clock is not advanced, so the time-out cannot be what
// closed the dialog.
TEST_F(XCSplashDSTest, MissingPictureEndsAtOnceWithCancelAndPlaysNothing)
{
    CreatePlayer(true);
    auto splash = Show(sound.c_str(), (home / "Screens/none.bmp").c_str(), 2000);

    EXPECT_FALSE(splash->HasPicture());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->result(), QDialog::Rejected);
    EXPECT_TRUE(backend->buffers.empty()) << "no sound was started";
}

TEST_F(XCSplashDSTest, PictureIsCentredOnABlackFullScreen)
{
    CreatePlayer(true);
    auto splash = Show(nullptr, cover.c_str(), 0);

    EXPECT_EQ(splash->objectName(), "BlankDialog");
    EXPECT_EQ(splash->geometry(), QRect(0, 0, 800, 600));
    // Left 800 / 2 - 4 / 2 = 398, top 600 / 2 - 2 / 2 = 299.
    EXPECT_EQ(shot.pixel(398, 299), Red);
    // The 4 x 2 picture covers x 398 to 401 and y 299 to 300. The two red points are opposite
    // corners of it, and the next three points lie one pixel outside.
    EXPECT_EQ(shot.pixel(401, 300), Red);
    EXPECT_EQ(shot.pixel(397, 299), Black);
    EXPECT_EQ(shot.pixel(402, 300), Black);
    EXPECT_EQ(shot.pixel(398, 301), Black);
    EXPECT_EQ(shot.pixel(0, 0), Black);
}

TEST_F(XCSplashDSTest, CaptionBoxSitsAtThreeQuartersOfTheHeight)
{
    // The box is 10 wider than the text and half as high again, rounded down: height 10 gives 15
    // and 13 gives 19. Its left edge is half the screen less half the box in whole numbers, 1920 /
    // 2 - 111 / 2 = 960 - 55 = 905.
    EXPECT_EQ(XCSplashDS::CaptionBox(QSize(800, 600), QSize(40, 10)), QRect(375, 440, 50, 15));
    EXPECT_EQ(XCSplashDS::CaptionBox(QSize(1920, 1080), QSize(101, 13)), QRect(905, 798, 111, 19));

    CreatePlayer(true);
    // Made here and not by Show, because the caption has to be set before the dialog is shown and
    // painted.
    auto splash = std::make_unique<XCSplashDS>(nullptr, cover.c_str(), &player, 0);
    splash->SetCaption("Vellmoor");
    splash->show();
    const QImage image = splash->grab().toImage();
    // The text is measured in the splash's own font, since its size differs from machine to
    // machine.
    const QFontMetrics metrics(splash->font());
    const QRect box =
        XCSplashDS::CaptionBox(QSize(800, 600), QSize(metrics.horizontalAdvance("Vellmoor"), metrics.height()));
    EXPECT_EQ(image.pixel(box.left() + 2, box.top() + 2), White) << "the box is filled white";
    EXPECT_EQ(image.pixel(box.left() - 2, box.top() + 2), Black);
}

TEST_F(XCSplashDSTest, SoundsEndingClosesTheSplashWithCancel)
{
    CreatePlayer(true);
    auto splash = Show(sound.c_str(), cover.c_str(), 2000);
    // Stops the test if no sound was started, because buffers.at(0) below would throw.
    ASSERT_EQ(splash->SoundId(), 1);
    EXPECT_FALSE(clock->IsRunning(XCSplashDS::TimeoutTimer)) << "the sound's end closes it, not the time-out";

    // The fake's sound ends when its flag is cleared. The player finds that out in its next pass,
    // which Service() runs by hand, and posts the notification.
    backend->buffers.at(0)->playing = false;
    player.Service();
    EXPECT_TRUE(splash->isVisible()) << "the notification is posted, not sent";
    ProcessPendingEvents();

    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->result(), QDialog::Rejected);
}

TEST_F(XCSplashDSTest, KeyOrLeftClickEndsWithOkAndStopsTheSoundSilently)
{
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        // With the list emptied and a new player made, the sound of this round is number 1 and its
        // buffer is at index 0 again.
        backend->buffers.clear();
        XCSoundDS own(4, 3600);
        own.OnCreate(std::make_unique<FakeSoundBackend>(backend));
        XCSplashDS splash(sound.c_str(), cover.c_str(), &own, 0);
        splash.show();
        splash.grab();
        ASSERT_EQ(splash.SoundId(), 1);

        if (byKey) {
            Key(splash, Qt::Key_Space);
        } else {
            Press(splash, Qt::RightButton);
            EXPECT_TRUE(splash.isVisible()) << "only the left button ends it";
            Press(splash, Qt::LeftButton);
        }
        // A notification wrongly posted by the stopped sound would arrive here and could turn the
        // result into Rejected.
        ProcessPendingEvents();

        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.result(), QDialog::Accepted) << "no notification followed";
        EXPECT_FALSE(own.IsPlaying(1));
        EXPECT_TRUE(backend->buffers.at(0)->released);
    }
}

TEST_F(XCSplashDSTest, TimeOutEndsWithCancelAlsoWhenTheSoundCannotPlay)
{
    struct Case {
        const char* name;
        bool output;
        bool withSound;
    };
    // Three ways to have no sound: none asked for, no output to play it on, and a file that is not
    // there. In all of them the time-out has to take over.
    const Case cases[] = {
        {"no sound file", true, false},
        {"no audio output", false, true},
        {"sound file missing", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XCSoundDS own(4, 3600);
        own.SetFailureHandler([](const std::string&) {});
        own.OnCreate(c.output ? std::make_unique<FakeSoundBackend>(backend) : nullptr);
        // The case is recognised by its name, so a new name in the table must be changed here as
        // well. The string is kept in a variable so that the pointer given to the dialog stays
        // valid through the round.
        const std::string soundFile = std::string(c.name) == "sound file missing" ? home / "Media/none.wav" : sound;
        XCSplashDS splash(c.withSound ? soundFile.c_str() : nullptr, cover.c_str(), &own, 2000);
        auto timers = std::make_unique<ManualTimerTable>();
        ManualTimerTable& manual = *timers;
        splash.SetTimerTable(std::move(timers));
        splash.show();
        splash.grab();

        EXPECT_EQ(splash.SoundId(), 0);
        EXPECT_EQ(manual.Period(XCSplashDS::TimeoutTimer), 2000);
        // 1999 ms and then 1 ms more pin the end to exactly 2000.
        manual.Advance(1999);
        EXPECT_TRUE(splash.isVisible());
        manual.Advance(1);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.result(), QDialog::Rejected);
        EXPECT_FALSE(manual.IsRunning(XCSplashDS::TimeoutTimer));
    }
}

TEST_F(XCSplashDSTest, WithoutTimeOutOnlyAKeyOrClickEndsIt)
{
    for (bool output : {true, false}) {
        SCOPED_TRACE(output ? "no sound file" : "sound cannot play");
        XCSoundDS own(4, 3600);
        own.SetFailureHandler([](const std::string&) {});
        own.OnCreate(output ? std::make_unique<FakeSoundBackend>(backend) : nullptr);
        XCSplashDS splash(output ? nullptr : sound.c_str(), cover.c_str(), &own, 0);
        auto timers = std::make_unique<ManualTimerTable>();
        ManualTimerTable& manual = *timers;
        splash.SetTimerTable(std::move(timers));
        splash.show();
        splash.grab();

        // Ten minutes pass on the manual clock without any real waiting.
        manual.Advance(600000);
        ProcessPendingEvents();
        EXPECT_TRUE(splash.isVisible());

        // A plain QDialog answers Escape with Rejected, so Accepted shows that the splash handles
        // the key itself.
        Key(splash, Qt::Key_Escape);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.result(), QDialog::Accepted);
    }
}

} // namespace
