// Tests of the sound player's Qt side: notifications posted to their receiver from
// another thread, failures shown in boxes on the user-interface thread only, and a
// generated tone played through the audio output where the machine has one (where it
// has none, the player is silent and answers 0 at once).
#include "PostedMessage.h"
#include "QtSoundBackend.h"
#include "QtSoundNotify.h"
#include "SoundFailureBoxes.h"

#include "MessageBox.h"
#include "TempHome.h"
#include "XCSoundDS.h"
#include "XCWaveFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// Qt delivers posted events and queued calls only while the receiving thread processes events, and
// the tests build on that: they act from a second thread, join it, check that nothing has arrived
// yet, and then run the event loop until something has. The application object made here is shared
// by the tests and must exist before any of them processes events. The two playback tests
// complement each other, as each skips itself where the other can run.
void EnsureApplication()
{
    // QCoreApplication keeps references to argc and argv, which must therefore outlive it; hence
    // the statics.
    static int argc = 1;
    static char name[] = "vellmoor_platform_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

class Receiver : public QObject {
public:
    struct Received {
        int message;
        qintptr wParam;
        qintptr lParam;
        bool onOwnThread;
    };
    std::vector<Received> received;

protected:
    bool event(QEvent* event) override
    {
        // The type check is what makes the cast below valid; other events go on to QObject.
        if (event->type() != PostedMessage::EventType())
            return QObject::event(event);
        const auto* message = static_cast<PostedMessage*>(event);
        received.push_back(
            {message->Message(), message->WParam(), message->LParam(), QThread::currentThread() == thread()});
        return true;
    }
};

// Processes events until done() holds or ten seconds have passed.
template <typename Done> bool ProcessEventsUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    // The time limit turns an event that never comes into a failed test instead of a hang.
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The condition is asked once more, so that one met in the last round still counts.
    return done();
}

class QtSoundTest : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    // A quarter second of a 440 Hz tone, 16-bit mono at 22050 Hz.
    std::string Tone()
    {
        // The rates have to agree: 22050 samples of 2 bytes make 44100 bytes a second.
        const WaveFormat format{1, 1, 22050, 44100, 2, 16, 0, {}};
        // A quarter of 22050 is 5512.5, rounded down to 5512 samples, or 11024 bytes.
        std::vector<std::uint8_t> samples(2 * 5512);
        for (std::size_t i = 0; i < samples.size() / 2; ++i)
            PutLittleEndian16(samples.data() + 2 * i,
                              static_cast<std::uint16_t>(static_cast<std::int16_t>(
                                  8000 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / 22050))));
        const std::string path = home / "tone.wav";
        EXPECT_EQ(WaveSave(path.c_str(), static_cast<unsigned>(samples.size()), 5512, format, samples.data()), 0);
        return path;
    }

    TempHome home;
};

TEST_F(QtSoundTest, NotificationReachesItsReceiverOnTheReceiversThread)
{
    Receiver receiver;
    std::thread([&] { QtSoundNotify(&receiver, 0x8010, 3, -4).Post(); }).join();
    // The thread has ended, so Post has returned; the list is still empty because the event waits
    // in this thread's queue.
    EXPECT_TRUE(receiver.received.empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !receiver.received.empty(); }));
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].message, 0x8010);
    EXPECT_EQ(receiver.received[0].wParam, 3);
    EXPECT_EQ(receiver.received[0].lParam, -4);
    EXPECT_TRUE(receiver.received[0].onOwnThread);

    auto gone = std::make_unique<Receiver>();
    // The notification is built while the receiver lives and posted after it is destroyed, so it
    // has to notice the loss itself.
    QtSoundNotify late(gone.get(), 1, 0, 0);
    gone.reset();
    late.Post(); // a receiver already gone gets nothing, and nothing breaks
    QCoreApplication::processEvents();
}

TEST_F(QtSoundTest, FailuresAreShownOnTheUserInterfaceThreadOnly)
{
    auto sink = std::make_shared<ScriptedMessageSink>();
    const auto previous = InstallMessageSink(sink);
    const SoundFailureHandler handler = SoundFailureBoxes();
    std::thread([&] { handler("Failure to lock Direct Sound buffer"); }).join();
    // The handler has returned on the other thread, but the box must wait until this thread
    // processes events.
    EXPECT_TRUE(sink->Shown().empty());
    ProcessEventsUntil([&] { return !sink->Shown().empty(); });
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "Failure to lock Direct Sound buffer");
    EXPECT_EQ(sink->Shown()[0].caption, QCoreApplication::applicationName().toStdString());
    EXPECT_EQ(sink->Shown()[0].type, BoxOk | BoxIconStop);
    InstallMessageSink(previous);
}

TEST_F(QtSoundTest, GeneratedTonePlaysThroughTheAudioOutput)
{
    std::unique_ptr<QtSoundBackend> output = QtSoundBackend::Create();
    if (!output)
        GTEST_SKIP() << "this machine has no audio output device";
    std::vector<std::string> failures;
    // The receiver and the failure list are declared outside the block so that they outlive the
    // player, which reports to both.
    Receiver receiver;
    {
        XCSoundDS player(4, 1);
        player.SetFailureHandler([&](const std::string& text) { failures.push_back(text); });
        player.OnCreate(std::move(output));
        // The first sound of a new player gets id 1; 0 would mean that it was not played.
        const int id = player.Play(Tone().c_str(), std::make_unique<QtSoundNotify>(&receiver, 0x8001, 1, 2), false);
        ASSERT_EQ(id, 1) << (failures.empty() ? "" : failures.front());
        EXPECT_TRUE(player.IsPlaying(id));
        // The tone lasts a quarter second; the refill pass after it ends removes it.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !receiver.received.empty(); }));
        // By the time the notification arrives, the sound must already be off the player's list.
        EXPECT_FALSE(player.IsPlaying(id));
    }
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].message, 0x8001);
    EXPECT_EQ(receiver.received[0].wParam, 1);
    EXPECT_EQ(receiver.received[0].lParam, 2);
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "Error setting format of primary sound buffer"); // only a preferred-format fallback
}

TEST_F(QtSoundTest, WithoutAnAudioOutputThePlayerIsSilent)
{
    std::unique_ptr<QtSoundBackend> output = QtSoundBackend::Create();
    if (output)
        GTEST_SKIP() << "this machine has an audio output device; the silent player is also tested on a fake output";
    std::vector<std::string> failures;
    XCSoundDS player(4, 1);
    player.SetFailureHandler([&](const std::string& text) { failures.push_back(text); });
    // The pointer is null here, which tells the player that there is no output.
    player.OnCreate(std::move(output));
    EXPECT_EQ(player.Play(Tone().c_str(), nullptr, false), 0);
    // Exactly one failure is expected, although both OnCreate and Play have run without an output.
    EXPECT_EQ(failures, std::vector<std::string>{"Failure to create Direct Sound object"});
}

} // namespace
