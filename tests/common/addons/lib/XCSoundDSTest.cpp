// Tests of the sound player on a fake output with a hand-moved play cursor: ids, the
// refill arithmetic and the bytes it writes, silence after the data, the switch from
// looping to playing once, notifications posted exactly once and never under the lock,
// failures reported outside the lock, the silent player and the refill thread.
#include "XCSoundDS.h"

#include "FakeSoundBackend.h"
#include "TempHome.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace wavebytes;
using LockCall = FakeBufferState::LockCall;

// 8-bit mono at 22050 Hz: 22050 bytes a second, a 4-second buffer of 88200 bytes.
constexpr unsigned BufferBytes = 88200;

// Gives each test a player on a fake output whose state the test keeps hold of. The test moves the
// play cursor or marks a buffer as stopped, runs a pass with Service, and then reads the recorded
// locks, plays and bytes, the notification counts and the failure texts.
class XCSoundDSTest : public testing::Test {
protected:
    // The handler is installed before OnCreate so that a failure during set-up is recorded too.
    XCSoundDSTest()
    {
        player.SetFailureHandler([this](const std::string& text) {
            failures.push_back(text);
            // Failures are reported outside the lock: the player can be asked again.
            player.IsPlaying(1);
        });
        player.OnCreate(std::make_unique<FakeSoundBackend>(backend));
    }

    // Both sample sizes give 22050 bytes a second, 22050 Hz with one byte or 11025 Hz with two, so
    // the byte positions and the buffer size in the tests hold for either.
    std::string Wave(std::uint16_t bits, std::size_t bytes, const std::string& name = "sound.wav")
    {
        return home.WriteFile(name, PcmWave(1, bits == 8 ? 22050 : 11025, bits, Counting(bytes)));
    }

    // The player takes ownership of the notification, so a test can't look at the object
    // afterwards. It reads the shared counts instead, which outlive it.
    std::unique_ptr<CountingNotify> Notify(std::function<void()> onPost = {})
    {
        return std::make_unique<CountingNotify>(counts, std::move(onPost));
    }

    // at() throws when no such buffer was made, so a sound that failed to start ends the test
    // instead of reading past the list.
    FakeBufferState& Buffer(std::size_t i = 0) { return *backend->buffers.at(i); }

    // Moves the play cursor and runs one refill pass.
    void PlayTo(unsigned position, std::size_t buffer = 0)
    {
        // The cursor has to be set before the pass, because the pass refills up to the position it
        // reads from the buffer.
        Buffer(buffer).playPosition = position;
        player.Service();
    }

    // The value expected at an offset of the test data. The period of 251 does not divide the
    // buffer size, so data one buffer length off is noticed: offset 0 gives 0, offset 88200 gives
    // 99.
    static std::uint8_t FileByte(std::size_t offset) { return static_cast<std::uint8_t>(offset % 251); }

    // Members are destroyed in reverse order, so the player, declared last, goes first. Its
    // failure handler and notifications use the members above it, which must still exist then;
    // keep new members that they use above the player.
    TempHome home;
    // Shared with the backend object that the player owns, so the test can still steer and inspect
    // the output after handing that object over.
    std::shared_ptr<FakeBackendState> backend = std::make_shared<FakeBackendState>();
    std::shared_ptr<NotifyCounts> counts = std::make_shared<NotifyCounts>();
    std::vector<std::string> failures;
    // A refill interval far longer than any test: only the tests' own passes run.
    XCSoundDS player{4, 3600};
};

TEST_F(XCSoundDSTest, SetUpAsksForStereo16BitAt22050Hz)
{
    ASSERT_EQ(backend->primaryFormats.size(), 1u);
    EXPECT_EQ(backend->primaryFormats[0], std::make_tuple(2, 16, 22050));
    EXPECT_TRUE(failures.empty());
    // A second set-up keeps the output the player has.
    auto other = std::make_shared<FakeBackendState>();
    // The second backend is not asked for a format, and the sound played next goes to a buffer of
    // the first one.
    player.OnCreate(std::make_unique<FakeSoundBackend>(other));
    EXPECT_TRUE(other->primaryFormats.empty());
    ASSERT_EQ(player.Play(Wave(8, 100).c_str(), nullptr, false), 1);
    EXPECT_EQ(backend->buffers.size(), 1u);

    const std::pair<PrimaryFormatResult, const char*> cases[] = {
        {PrimaryFormatResult::NoOutputBuffer, "Error creating primary sound buffer"},
        {PrimaryFormatResult::FormatRefused, "Error setting format of primary sound buffer"},
    };
    // Each refusal has its own text. The list is emptied before each call, so the comparison also
    // shows that one call reports one failure.
    for (const auto& [result, text] : cases) {
        backend->primaryResult = result;
        failures.clear();
        player.SetPrimaryFormat(2, 16, 22050);
        EXPECT_EQ(failures, std::vector<std::string>{text});
    }
}

TEST_F(XCSoundDSTest, IdsStartAtOneAndAreNeverReused)
{
    const std::string path = Wave(8, 1000);
    EXPECT_EQ(player.Play(path.c_str(), nullptr, false), 1);
    EXPECT_EQ(player.Play(path.c_str(), nullptr, false), 2);
    EXPECT_TRUE(player.Stop(1));
    // The first Stop has removed the sound, so the same id is now unknown and the answer is false.
    EXPECT_FALSE(player.Stop(1));
    EXPECT_FALSE(player.IsPlaying(1));
    EXPECT_TRUE(player.IsPlaying(2));
    EXPECT_EQ(player.Play((home / "missing.wav").c_str(), nullptr, false), 0);
    // The missing file used up no id: the next sound gets 3, not 4, and the stopped sound's 1 is
    // not given out again.
    EXPECT_EQ(player.Play(path.c_str(), nullptr, false), 3);
}

TEST_F(XCSoundDSTest, ShortSoundPlaysOnceAndIsPaddedWithSilence)
{
    for (std::uint16_t bits : {8, 16}) {
        SCOPED_TRACE(bits);
        // Makes index 0 mean the buffer of the current round again.
        backend->buffers.clear();
        const int id = player.Play(Wave(bits, 22050).c_str(), Notify(), false);
        ASSERT_NE(id, 0);
        FakeBufferState& buffer = Buffer();
        ASSERT_EQ(buffer.bytes.size(), BufferBytes);
        EXPECT_EQ(buffer.plays, std::vector<bool>{false});
        // A lock is recorded as offset, requested length and the sizes of its two parts. The first
        // fill covers the whole buffer in one part.
        EXPECT_EQ(buffer.locks, (std::vector<LockCall>{{0, BufferBytes, BufferBytes, 0}}));
        EXPECT_EQ(buffer.bytes[0], 0);
        EXPECT_EQ(buffer.bytes[22049], FileByte(22049));
        // Eight-bit samples are unsigned with their middle at 0x80, while 16-bit samples are
        // signed and rest at 0.
        const std::uint8_t silence = bits == 8 ? 0x80 : 0x00;
        EXPECT_EQ(buffer.bytes[22050], silence);
        EXPECT_EQ(buffer.bytes[BufferBytes - 1], silence);

        PlayTo(30000);
        EXPECT_TRUE(player.IsPlaying(id));
        // The data was used up by the first fill, so this pass writes silence over the 30000 bytes
        // already played.
        EXPECT_EQ(buffer.bytes[0], silence);
        EXPECT_EQ(counts->posted, 0);

        // Running out of data does not end the sound, as the buffer may still be sounding. The
        // pass removes it and posts its notification once the buffer itself has stopped.
        buffer.playing = false;
        player.Service();
        EXPECT_FALSE(player.IsPlaying(id));
        EXPECT_TRUE(buffer.released);
        // A further pass finds the sound gone and must not post a second time.
        player.Service();
        EXPECT_EQ(counts->posted, 1);
        EXPECT_FALSE(player.Stop(id));
        counts->posted = 0;
    }
    // The posted count is reset after each round but this one is not, so it covers both sample
    // sizes.
    EXPECT_EQ(counts->freed, 2);
}

TEST_F(XCSoundDSTest, RefillLocksFromTheWritePositionUpToThePlayCursor)
{
    // Twenty seconds of data: it loops.
    ASSERT_EQ(player.Play(Wave(8, 441000).c_str(), nullptr, false), 1);
    FakeBufferState& buffer = Buffer();
    EXPECT_EQ(buffer.plays, std::vector<bool>{true});
    // Each pass locks from where the last one stopped up to the cursor. This one puts file bytes
    // 88200 to 108199 at 0 to 19999.
    PlayTo(20000);
    // The next 60000 bytes, up to file offset 168199, go to positions 20000 to 79999.
    PlayTo(80000);
    PlayTo(20000); // wraps: 8200 bytes to the end, then 20000 from the start
    // The file's bytes follow each other around the ring.
    EXPECT_EQ(buffer.bytes[79999], FileByte(168199));
    EXPECT_EQ(buffer.bytes[80000], FileByte(168200));
    EXPECT_EQ(buffer.bytes[88199], FileByte(176399));
    EXPECT_EQ(buffer.bytes[0], FileByte(176400));
    EXPECT_EQ(buffer.bytes[19999], FileByte(196399));
    // The wrapped refill ended just before this position, so it still holds the byte from the pass
    // before, 88200 + 20000.
    EXPECT_EQ(buffer.bytes[20000], FileByte(108200));
    PlayTo(20000); // equal positions: the whole buffer
    EXPECT_EQ(buffer.bytes[20000], FileByte(196400));
    EXPECT_EQ(buffer.bytes[0], FileByte(264600));
    // The length is the distance from the write position to the cursor around the ring: 20000 -
    // 80000 + 88200 = 28200. A distance of 0 counts as the full 88200, split into 68200 up to the
    // end and 20000 from the start.
    const std::vector<LockCall> expected = {{0, 88200, 88200, 0},
                                            {0, 20000, 20000, 0},
                                            {20000, 60000, 60000, 0},
                                            {80000, 28200, 8200, 20000},
                                            {20000, 88200, 68200, 20000}};
    EXPECT_EQ(buffer.locks, expected);
    EXPECT_EQ(buffer.plays, std::vector<bool>{true});
}

// The first fill takes 88200 of the 110250 bytes and leaves 22050, so the sound has to start
// looping to be heard to its end.
TEST_F(XCSoundDSTest, LongSoundPlaysOnceWhenARefillsSecondPartGetsNoData)
{
    // Five seconds of 8-bit data in a four-second buffer.
    const int id = player.Play(Wave(8, 110250).c_str(), Notify(), false);
    ASSERT_EQ(id, 1);
    FakeBufferState& buffer = Buffer();
    PlayTo(40000); // the last 22050 bytes go to 0..22050, then silence
    EXPECT_EQ(buffer.bytes[22049], FileByte(110249));
    EXPECT_EQ(buffer.bytes[22050], 0x80);
    EXPECT_EQ(buffer.plays, std::vector<bool>{true});
    PlayTo(80000); // silence, one part
    EXPECT_EQ(buffer.plays, std::vector<bool>{true});
    PlayTo(10000); // wraps with no data in the second part: plays to the end, once
    // The cursor is at 10000 and the last data reaches to 22050, so the buffer must keep sounding,
    // but it need not go round again. Playing without the loop lets it stop by itself at the
    // buffer's end.
    EXPECT_EQ(buffer.plays, (std::vector<bool>{true, false}));
    EXPECT_FALSE(buffer.looping);
    // The switch to playing once is not the end of the sound; the notification waits until the
    // buffer has stopped.
    EXPECT_EQ(counts->posted, 0);
    buffer.playing = false;
    player.Service();
    EXPECT_FALSE(player.IsPlaying(id));
    EXPECT_EQ(counts->posted, 1);
    EXPECT_EQ(counts->freed, 1);
}

TEST_F(XCSoundDSTest, NotificationAtDataEndIsPostedOnceWhenTheDataIsUsedUp)
{
    // The last argument asks for the notification at the end of the data instead of the end of the
    // sound.
    const int id = player.Play(Wave(8, 100000).c_str(), Notify(), true);
    ASSERT_EQ(id, 1);
    PlayTo(11800); // the last 11800 bytes of data
    // This pass read exactly the 100000 - 88200 = 11800 bytes that were left. It still got data,
    // so the end is noticed by the next pass, which gets none.
    EXPECT_EQ(counts->posted, 0);
    PlayTo(30000); // nothing left to read
    EXPECT_EQ(counts->posted, 1);
    EXPECT_TRUE(player.IsPlaying(id));
    PlayTo(50000);
    Buffer().playing = false;
    player.Service();
    EXPECT_FALSE(player.IsPlaying(id));
    // The end of the buffer comes after the early notification and must not post it again.
    EXPECT_EQ(counts->posted, 1);
    EXPECT_EQ(counts->freed, 1);
}

TEST_F(XCSoundDSTest, StopAndDestructionFreeNotificationsWithoutPostingThem)
{
    {
        // A player of its own, so that its destruction happens inside the test and the counts can
        // be read afterwards.
        XCSoundDS own(4, 3600);
        own.OnCreate(std::make_unique<FakeSoundBackend>(backend));
        const std::string path = Wave(8, 1000);
        const int stopped = own.Play(path.c_str(), Notify(), false);
        ASSERT_NE(own.Play(path.c_str(), Notify(), false), 0);
        EXPECT_TRUE(own.Stop(stopped));
        EXPECT_EQ(counts->freed, 1);
    }
    EXPECT_EQ(counts->posted, 0);
    EXPECT_EQ(counts->freed, 2);
    // The buffer states are still readable here because the fixture shares their ownership with
    // the destroyed player's backend.
    for (const auto& buffer : backend->buffers)
        EXPECT_TRUE(buffer->released);
}

TEST_F(XCSoundDSTest, NotificationsArePostedOutsideTheLock)
{
    // The value -1 tells a callback that never ran from one that saw the sound gone, which gives
    // 0.
    int seenPlaying = -1;
    // The callback calls back into the player, which needs the lock. It asks for id 1 outright
    // because Play has not returned yet when the callback is built. The expected 0 shows that the
    // sound is removed before its notification is posted.
    const int id = player.Play(Wave(8, 1000).c_str(), Notify([&] { seenPlaying = player.IsPlaying(1); }), false);
    Buffer().playing = false;
    player.Service();
    EXPECT_EQ(counts->posted, 1);
    EXPECT_EQ(seenPlaying, 0);
    EXPECT_FALSE(player.IsPlaying(id));
}

TEST_F(XCSoundDSTest, FailedRefillRemovesTheSoundPostsItsNotificationAndReportsOnce)
{
    struct Case {
        const char* text;
        std::function<void(FakeBufferState&)> breakIt;
    };
    const Case cases[] = {
        {"Failure to get Direct Sound buffer position", [](FakeBufferState& b) { b.failPosition = true; }},
        {"Failure to lock Direct Sound buffer", [](FakeBufferState& b) { b.failLock = true; }},
        {"Error unlocking Direct Sound buffer", [](FakeBufferState& b) { b.failUnlock = true; }},
    };
    const std::string path = Wave(8, 1000);
    for (const Case& c : cases) {
        backend->buffers.clear();
        failures.clear();
        counts->posted = 0;
        const int id = player.Play(path.c_str(), Notify(), false);
        ASSERT_NE(id, 0);
        // The fault is set after Play has succeeded, so it hits the refill pass and not the first
        // fill.
        c.breakIt(Buffer());
        PlayTo(500);
        EXPECT_EQ(failures, std::vector<std::string>{c.text});
        EXPECT_FALSE(player.IsPlaying(id));
        // A failed sound still posts its notification, unlike a stopped one, so whoever waits for
        // the end is told.
        EXPECT_EQ(counts->posted, 1);
        EXPECT_TRUE(Buffer().released);
    }
}

TEST_F(XCSoundDSTest, FileThatEndsBeforeItsDeclaredDataFailsItsRefill)
{
    // 120000 bytes declared, 100000 there: the first fill reads 88200, the next runs off.
    const std::string path =
        home.WriteFile("cut.wav", Riff("WAVE", PcmFmt(1, 22050, 8) + Chunk("data", Counting(100000), 120000)));
    const int id = player.Play(path.c_str(), Notify(), false);
    ASSERT_EQ(id, 1);
    // By the header 31800 bytes are left, so the pass asks for 30000, but the file holds only
    // 11800 more. The short read counts as a failure, not as the end of the data.
    PlayTo(30000);
    EXPECT_EQ(failures, std::vector<std::string>{"Error reading from wave file"});
    EXPECT_FALSE(player.IsPlaying(id));
    EXPECT_EQ(counts->posted, 1);
}

TEST_F(XCSoundDSTest, SoundsThatCannotStartAnswerZeroAndFreeTheirNotification)
{
    const std::string adaptive = home.WriteFile(
        "adpcm.wav", Riff("WAVE", Chunk("fmt ", FormatFields(2, 1, 22050, 4) + U16(0)) + Chunk("data", "abcd")));
    // An otherwise plain 8-bit format whose bytes per second are 0.
    const std::string silentRate = home.WriteFile(
        "rate.wav",
        Riff("WAVE", Chunk("fmt ", U16(1) + U16(1) + U32(22050) + U32(0) + U16(1) + U16(8)) + Chunk("data", "abcd")));
    EXPECT_EQ(player.Play(adaptive.c_str(), Notify(), false), 0);
    EXPECT_EQ(player.Play(silentRate.c_str(), Notify(), false), 0);
    EXPECT_EQ(player.Play((home / "missing.wav").c_str(), Notify(), false), 0);
    backend->refuseBuffers = true;
    EXPECT_EQ(player.Play(Wave(8, 1000).c_str(), Notify(), false), 0);
    backend->refuseBuffers = false;
    // Now the buffer can be made but refuses to start, the last of the five ways to fail.
    backend->failPlay = true;
    EXPECT_EQ(player.Play(Wave(8, 1000).c_str(), Notify(), false), 0);
    EXPECT_EQ(counts->posted, 0);
    // Play owns the notification from the call on, so it is freed on each of the five failures
    // although no sound exists to carry it.
    EXPECT_EQ(counts->freed, 5);
    backend->failPlay = false;
    EXPECT_EQ(player.Play(Wave(8, 1000).c_str(), Notify(), false), 1);
}

TEST_F(XCSoundDSTest, PlayerWithoutAnOutputIsSilent)
{
    std::vector<std::string> reported;
    {
        XCSoundDS silent(4, 1);
        silent.SetFailureHandler([&](const std::string& text) { reported.push_back(text); });
        // A null output leaves the player usable but silent: Play answers 0 and the other calls do
        // no harm. The failure is reported once, not again for each of the three sounds.
        silent.OnCreate(nullptr);
        const std::string path = Wave(8, 1000);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(silent.Play(path.c_str(), Notify(), false), 0);
        EXPECT_FALSE(silent.IsPlaying(0));
        EXPECT_FALSE(silent.Stop(1));
        silent.Service();
    }
    EXPECT_EQ(reported, std::vector<std::string>{"Failure to create Direct Sound object"});
    EXPECT_EQ(counts->posted, 0);
    EXPECT_EQ(counts->freed, 3);

    // Without any OnCreate the answer is the same 0, and the notification is freed here too.
    XCSoundDS neverMade(4, 1);
    EXPECT_EQ(neverMade.Play(Wave(8, 1000).c_str(), Notify(), false), 0);
    EXPECT_EQ(counts->freed, 4);
}

TEST_F(XCSoundDSTest, RefillThreadServicesTheSoundsAndStopsWithThePlayer)
{
    // Separate from the fixture's state, so only the player with the running thread works on this
    // buffer.
    auto own = std::make_shared<FakeBackendState>();
    {
        XCSoundDS threaded(4, 1);
        threaded.OnCreate(std::make_unique<FakeSoundBackend>(own));
        ASSERT_EQ(threaded.Play(Wave(8, 1000).c_str(), Notify(), false), 1);
        own->buffers[0]->playing = false;
        // The thread's pass removes the stopped sound within its one-second interval.
        for (int i = 0; i < 100 && counts->posted == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The wait above ends as soon as the post is seen and lasts at most 100 times 50 ms, five
        // seconds, so a slow machine has room beyond the one-second interval. The test calls no
        // Service itself; the pass comes from the thread.
        EXPECT_EQ(counts->posted, 1);
        EXPECT_FALSE(threaded.IsPlaying(1));
    }
    EXPECT_EQ(counts->freed, 1);
}

TEST(SoundBackend, PlayableFormats)
{
    // In a playable format the block size is channels times bytes per sample and the rate times
    // the block gives the bytes per second: 2 channels of 16 bits make 4, and 22050 times 4 is
    // 88200.
    const std::pair<WaveFormat, bool> cases[] = {
        {{1, 1, 22050, 22050, 1, 8, 0, {}}, true},    {{1, 2, 44100, 176400, 4, 16, 0, {}}, true},
        {{1, 2, 22050, 88200, 4, 16, 0, {}}, true},   {{2, 1, 22050, 11100, 512, 4, 32, {}}, false}, // not PCM
        {{1, 3, 22050, 132300, 6, 16, 0, {}}, false},                                                // three channels
        {{1, 1, 22050, 66150, 3, 24, 0, {}}, false},                                                 // 24 bits
        {{1, 2, 22050, 88200, 2, 16, 0, {}}, false},  // block of one channel
        {{1, 1, 22050, 0, 1, 8, 0, {}}, false},       // no bytes per second
        {{1, 1, 99, 99, 1, 8, 0, {}}, false},         // rate too low
        {{1, 1, 400000, 400000, 1, 8, 0, {}}, false}, // rate too high
    };
    for (const auto& [format, playable] : cases)
        EXPECT_EQ(IsPlayableFormat(format), playable) << format.channels << " " << format.bitsPerSample;
}

} // namespace
