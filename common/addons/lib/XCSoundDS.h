// XCSoundDS: plays any number of WAVE files at once. Each sound streams from its file
// into a looping buffer of a few seconds that a refill thread tops up at a fixed
// interval; a sound is known by a positive id, and when it ends the notification its
// owner gave is posted. Without an audio output the player is silent: every Play
// answers 0 at once.
#pragma once

#include "SoundBackend.h"
#include "XCList.h"
#include "XCSoundNotify.h"
#include "XCWaveFile.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Receives the text of each failure of the player. It is called on whichever thread
// failed (the refill thread too), never under the player's lock, and must not wait for
// the user interface: a handler that shows a box hands the text over to the
// user-interface thread.
using SoundFailureHandler = std::function<void(const std::string& text)>;

class XCSoundDS {
public:
    // One sound now playing.
    struct PlayingSound {
        std::unique_ptr<SoundBuffer> buffer;
        std::unique_ptr<XCWaveFile> wave;
        unsigned writePosition = 0; // where the next refill starts in the buffer
        int id = 0;
        std::unique_ptr<XCSoundNotify> notify;
        bool notifyAtDataEnd = false; // post as soon as the file's data is used up
    };

    XCSoundDS(int bufferSeconds, int refillSeconds);
    ~XCSoundDS();
    XCSoundDS(const XCSoundDS&) = delete;
    XCSoundDS& operator=(const XCSoundDS&) = delete;

    // Failures are logged in the error log until a handler is installed; install it
    // before OnCreate to receive the set-up's failures too.
    void SetFailureHandler(SoundFailureHandler handler);

    // Set-up, once, when the owner's window is made: takes the audio output (null when
    // none could be made: the player stays silent), sets its format to 2 channels of
    // 16 bits at 22050 Hz and starts the refill thread, which runs a pass every refill
    // seconds (at least one). A player that has its output keeps it.
    void OnCreate(std::unique_ptr<SoundBackend> device);
    // Sets the output's PCM format.
    void SetPrimaryFormat(int channels, int bits, int rate);

    // Starts the file playing; the id of the sound, or 0 when it cannot play (the
    // notification is then freed without being posted).
    int Play(const char* wavePath, std::unique_ptr<XCSoundNotify> notify, bool notifyAtDataEnd);
    // Stops the sound; its notification is freed without being posted. False when no
    // sound has that id (it has ended, or never was).
    bool Stop(int id);
    bool IsPlaying(int id);

    // One refill pass: tops up every sound still playing and removes, with its
    // notification posted, each that has stopped or cannot be refilled.
    void Service();

private:
    // What a refill leaves to be done once the lock is released.
    struct Deferred {
        std::vector<std::string> failures;
        std::vector<std::unique_ptr<XCSoundNotify>> notifications;
    };
    using SoundList = XCList<std::shared_ptr<PlayingSound>>;

    // Writes the file's next bytes (silence after its end) over the part of the buffer
    // played since the last refill; false, with the failure noted, when it cannot.
    bool Refill(PlayingSound& sound, Deferred& deferred);
    // Reads into a region and fills the rest of it with silence; got is what was read.
    bool FillRegion(PlayingSound& sound, const SoundRegion& region, unsigned& got, Deferred& deferred);
    void ThreadLoop();
    void StopThread();
    // Posts the notifications and reports the failures; never under the lock.
    void Deliver(Deferred& deferred);
    SoundList::Node* Find(int id);

    std::unique_ptr<SoundBackend> _device;
    SoundList _sounds;
    int _bufferSeconds;
    int _refillSeconds;
    int _nextId;
    std::mutex _stopMutex;
    std::condition_variable _stopEvent;
    bool _stopSignalled;
    std::thread _refillThread;
    std::mutex _lock; // guards the sound list and the next id
    SoundFailureHandler _failureHandler;
};
