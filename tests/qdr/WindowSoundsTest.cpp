// The main window's sounds on the bundled battle through the game's own sound
// files: the files each effect asks for, what reaches the mixer, the movement
// sound once per burst, the chained music and background sounds and the silent
// game without an output.
#include "GameSoundsTestSupport.h"
#include "Logging.h"
#include "OptionsMenu.h"
#include "PostedMessage.h"
#include "SoundOutput.h"
#include "TempHome.h"
#include "WindowTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace GameOptions;

constexpr const char* SilenceText = "no sound output found: the game plays without sound";

class WindowSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSoundOutputFactory([this] { return std::make_unique<MixerOutput>(mixer); });
        window = MakeShownWindow<OptionsMenu>();
        window->SoundChoices().Seed(1);
    }
    void TearDown() override
    {
        window.reset();
        SetSoundOutputFactory({});
    }

    // The file names asked for since the spy was made.
    static std::vector<std::string> Names(const QSignalSpy& spy)
    {
        std::vector<std::string> names;
        for (const QList<QVariant>& call : spy) {
            names.push_back(std::filesystem::path(call.at(0).toString().toStdString()).filename().string());
        }
        return names;
    }

    GameHomeGuard home;
    std::shared_ptr<SoundMixer> mixer = std::make_shared<SoundMixer>();
    std::unique_ptr<OptionsMenu> window;
    Pieces pieces;
};

TEST_F(WindowSoundsTest, FireAndMeleeAskTheirFilesAndTheMixerPlaysThem)
{
    QSignalSpy asked(window.get(), &ApplWindow::SoundAsked);
    const UnitState volley = Pieces::On(pieces.musket.get());
    window->ShowFire(volley, 10, 10, 11, 10);
    // The bundled table gives volleys two variants: draws 0.514 and 0.176.
    EXPECT_EQ(Names(asked), (std::vector<std::string>{"Iweapon1.wav", "Iexplosion0.wav"}));
    for (const QList<QVariant>& call : asked) {
        EXPECT_TRUE(std::filesystem::is_regular_file(call.at(0).toString().toStdString()));
    }
    EXPECT_GT(LoudestSample(*mixer), 1000);

    asked.clear();
    window->PlayMeleeSound(-1, -1);
    // Off the map there is no unit list: a foot melee, the first draw of its own
    // generator.
    EXPECT_EQ(Names(asked), (std::vector<std::string>{"imelee1.wav"}));

    asked.clear();
    Sound.Set(false);
    window->ShowFire(volley, 10, 10, 11, 10);
    window->PlayMeleeSound(-1, -1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(WindowSoundsTest, EachKindOfMoverIsHeardOncePerBurst)
{
    QSignalSpy asked(window.get(), &ApplWindow::SoundAsked);
    const UnitState foot = Pieces::On(pieces.musket.get());
    const UnitState horse = Pieces::On(pieces.hussars.get());
    window->PlayUnitMoveSound(10, 10, foot);
    window->PlayUnitMoveSound(10, 11, foot);
    EXPECT_EQ(Names(asked), (std::vector<std::string>{"IMovement0.wav"}));
    window->PlayUnitMoveSound(10, 12, horse);
    EXPECT_EQ(Names(asked).size(), 2u);
    EXPECT_EQ(window->LastMovementLetter(), 'C');
    window->PlayUnitMoveSound(10, 12, horse);
    EXPECT_EQ(Names(asked).size(), 2u);
    // Four quiet seconds end the burst.
    window->OnTimer(ApplWindow::MovementTimer);
    EXPECT_EQ(window->LastMovementLetter(), ' ');
    window->PlayUnitMoveSound(10, 12, horse);
    EXPECT_EQ(Names(asked).back(), "CMovement0.wav");
    EXPECT_EQ(Names(asked).size(), 3u);
}

TEST_F(WindowSoundsTest, MusicAndBackgroundSoundsChainAndStop)
{
    QSignalSpy asked(window.get(), &ApplWindow::SoundAsked);
    Music.Set(true);
    ASSERT_FALSE(window->LastMusic().empty());
    const std::string first = window->LastMusic();
    EXPECT_NE(asked.back().at(0).toString().toStdString().find("/Music/" + first), std::string::npos);
    // The player's message that a track has ended starts another one.
    QCoreApplication::postEvent(window.get(), new PostedMessage(ApplWindow::SoundMessage, 32769, 0));
    ProcessWindowEvents();
    EXPECT_NE(window->LastMusic(), first);
    Music.Set(false);
    EXPECT_TRUE(window->LastMusic().empty());

    Back.Set(false);
    EXPECT_TRUE(window->LastBackground().empty());
    Back.Set(true);
    const std::string background = window->LastBackground();
    ASSERT_FALSE(background.empty());
    window->OnMciNotify(32770);
    EXPECT_NE(window->LastBackground(), background);
    window->OnMciNotify(1);
    EXPECT_FALSE(window->LastBackground().empty());
}

// The lines of the engine log that say the game plays without sound.
int SilenceLines()
{
    const std::string log = TempHome::ReadFile(LogFilePath(LogFile::Engine));
    int lines = 0;
    for (std::size_t at = log.find(SilenceText); at != std::string::npos; at = log.find(SilenceText, at + 1)) {
        ++lines;
    }
    return lines;
}

TEST(WindowSoundsSilent, WithoutAnOutputTheGamePlaysSilentAndSaysSoOnce)
{
    GameHomeGuard home;
    const int before = SilenceLines();
    SetSoundOutputFactory([] { return std::unique_ptr<SoundBackend>(); });
    auto window = MakeShownWindow<OptionsMenu>();
    QSignalSpy asked(window.get(), &ApplWindow::SoundAsked);
    EXPECT_EQ(window->PlaySoundFile("Iweapon0.wav"), 0);
    window->ShowMelee(-1, -1);
    EXPECT_EQ(asked.size(), 2);
    window.reset();
    window = MakeShownWindow<OptionsMenu>();
    EXPECT_EQ(SilenceLines(), before + 1);
    window.reset();
    SetSoundOutputFactory({});
}

} // namespace
