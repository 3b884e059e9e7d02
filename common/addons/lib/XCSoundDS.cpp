// The sound player's streaming: start, refill, service pass, stop and the refill thread.
#include "XCSoundDS.h"

#include "Logging.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Streams wave files through sound buffers. Play opens a file, fills its buffer once and lists the
// sound; the refill thread then runs Service, which tops up each listed sound and removes those
// that ended or failed. _lock guards the list, while _stopMutex guards the stop flag.
// Notifications and failures met on the way are collected in a Deferred, which Deliver sends once
// the lock is released.
void LogFailure(const std::string& text)
{
    logit_text(LogErrorAndEngine, false, SeverityError, 0, __FILE__, __LINE__, "XCSoundDS", text);
}

// 8-bit wave samples are unsigned with their middle at 0x80; 16-bit samples are signed and rest at
// 0.
std::uint8_t SilenceOf(const WaveFormat& format) { return format.bitsPerSample == 8 ? 0x80 : 0x00; }

} // namespace

XCSoundDS::XCSoundDS(int bufferSeconds, int refillSeconds)
    : _bufferSeconds(bufferSeconds),
      _refillSeconds(refillSeconds),
      _nextId(1),
      _stopSignalled(false),
      _failureHandler(LogFailure)
{
}

XCSoundDS::~XCSoundDS()
{
    // The thread is joined first, so no service pass can touch the list during the teardown. The
    // list is then cleared before the device that made its buffers goes.
    StopThread();
    {
        std::lock_guard<std::mutex> lock(_lock);
        for (SoundList::Node* node = _sounds.First(); node; node = node->_next)
            node->_item->buffer->Stop();
        _sounds.Clear();
    }
    _device.reset();
}

void XCSoundDS::SetFailureHandler(SoundFailureHandler handler)
{
    _failureHandler = handler ? std::move(handler) : SoundFailureHandler(LogFailure);
}

void XCSoundDS::OnCreate(std::unique_ptr<SoundBackend> device)
{
    // Set up once: a second call would start a second refill thread over the same list.
    if (_device)
        return;
    if (!device) {
        _failureHandler("Failure to create Direct Sound object");
        return;
    }
    _device = std::move(device);
    // A refused format is only reported; the refill thread starts all the same.
    SetPrimaryFormat(2, 16, 22050);
    _stopSignalled = false;
    _refillThread = std::thread(&XCSoundDS::ThreadLoop, this);
}

void XCSoundDS::SetPrimaryFormat(int channels, int bits, int rate)
{
    if (!_device)
        return;
    switch (_device->SetPrimaryFormat(channels, bits, rate)) {
    case PrimaryFormatResult::Set: break;
    case PrimaryFormatResult::NoOutputBuffer: _failureHandler("Error creating primary sound buffer"); break;
    case PrimaryFormatResult::FormatRefused: _failureHandler("Error setting format of primary sound buffer"); break;
    }
}

int XCSoundDS::Play(const char* wavePath, std::unique_ptr<XCSoundNotify> notify, bool notifyAtDataEnd)
{
    if (!_device)
        return 0;
    auto sound = std::make_shared<PlayingSound>();
    sound->wave = std::make_unique<XCWaveFile>();
    if (sound->wave->Open(wavePath) != 0)
        return 0;
    // Multiplied in 64 bits so that the test below sees the true size. Negative seconds count as 0
    // and are refused there.
    const std::uint64_t size =
        static_cast<std::uint64_t>(std::max(_bufferSeconds, 0)) * sound->wave->Format()->avgBytesPerSec;
    if (size == 0 || size > UINT32_MAX)
        return 0;
    sound->buffer = _device->CreateBuffer(*sound->wave->Format(), static_cast<unsigned>(size));
    if (!sound->buffer || !sound->buffer->SetPlayPosition(0))
        return 0;
    sound->notify = std::move(notify);
    sound->notifyAtDataEnd = notifyAtDataEnd;
    // Compared before Refill reads from the file. A sound that fits into the buffer plays once; a
    // longer one loops so that later passes can refill it.
    const bool looping = sound->wave->DataLeft() > size;
    Deferred deferred;
    // The sound is not in the list yet, so its first fill needs no lock.
    const bool started = Refill(*sound, deferred) && sound->buffer->Play(looping);
    int id = 0;
    if (started) {
        std::lock_guard<std::mutex> lock(_lock);
        // Ids are handed out under the lock, so two callers cannot get the same one. They start at
        // 1, leaving 0 to mean that nothing plays.
        sound->id = id = _nextId++;
        _sounds.Append(sound);
    }
    Deliver(deferred);
    return id;
}

bool XCSoundDS::Stop(int id)
{
    std::lock_guard<std::mutex> lock(_lock);
    SoundList::Node* const node = Find(id);
    if (!node)
        return false;
    // The sound's notification is not posted here, unlike when Service finds that a sound has
    // ended.
    node->_item->buffer->Stop();
    _sounds.Remove(node);
    return true;
}

bool XCSoundDS::IsPlaying(int id)
{
    std::lock_guard<std::mutex> lock(_lock);
    return Find(id) != nullptr;
}

void XCSoundDS::Service()
{
    Deferred deferred;
    {
        std::lock_guard<std::mutex> lock(_lock);
        SoundList::Iterator sounds(_sounds);
        while (SoundList::Node* const node = sounds.Next()) {
            PlayingSound& sound = *node->_item;
            bool playing = false;
            if (sound.buffer->GetPlaying(playing) && playing && Refill(sound, deferred))
                continue;
            sound.buffer->Stop();
            // Refill may already have moved the notification out at the end of the data; the
            // pointer is then null and nothing is posted twice.
            if (sound.notify)
                deferred.notifications.push_back(std::move(sound.notify));
            _sounds.Remove(node);
        }
    }
    Deliver(deferred);
}

bool XCSoundDS::Refill(PlayingSound& sound, Deferred& deferred)
{
    SoundBuffer& buffer = *sound.buffer;
    const unsigned size = buffer.Size();
    unsigned play = 0;
    // Also refuses a buffer of size 0, which the remainder at the end could not divide by.
    if (!buffer.GetPlayPosition(play) || play >= size) {
        deferred.failures.emplace_back("Failure to get Direct Sound buffer position");
        return false;
    }
    // From the write position up to the play cursor, wrapping at the end; equal
    // positions give the whole buffer.
    const unsigned length = sound.writePosition < play ? play - sound.writePosition : size - sound.writePosition + play;
    // With size 1000, write position 900 and play cursor 200, the length is 100 + 200 = 300. Such
    // a stretch wraps, so it can come back as two regions.
    SoundRegion first;
    SoundRegion second;
    if (!buffer.Lock(sound.writePosition, length, first, second)) {
        deferred.failures.emplace_back("Failure to lock Direct Sound buffer");
        return false;
    }
    unsigned gotFirst = 0;
    unsigned gotSecond = 0;
    bool filled = FillRegion(sound, first, gotFirst, deferred);
    if (filled && gotFirst == 0 && sound.notifyAtDataEnd && sound.notify)
        deferred.notifications.push_back(std::move(sound.notify));
    // Until a pass reaches a second region the buffer keeps looping, and the silence written by
    // FillRegion replaces the old samples.
    if (filled && second.length > 0) {
        filled = FillRegion(sound, second, gotSecond, deferred);
        // The data has run out: let the buffer play to its end and stop there.
        if (filled && gotSecond == 0)
            buffer.Play(false);
    }
    // Handed back on every path, so that the output never waits on a locked buffer.
    const bool unlocked = buffer.Unlock(first, second);
    // FillRegion has already queued its own failure, so a failed unlock is not reported on top.
    if (!filled)
        return false;
    if (!unlocked) {
        deferred.failures.emplace_back("Error unlocking Direct Sound buffer");
        return false;
    }
    // Moves on only after a full success: (900 + 300) % 1000 = 200, the play cursor the stretch
    // was measured to.
    sound.writePosition = (sound.writePosition + first.length + second.length) % size;
    return true;
}

bool XCSoundDS::FillRegion(PlayingSound& sound, const SoundRegion& region, unsigned& got, Deferred& deferred)
{
    got = 0;
    if (sound.wave->Read(region.length, region.bytes, &got) != 0) {
        deferred.failures.emplace_back("Error reading from wave file");
        return false;
    }
    // A short read leaves a tail that still holds old sound, so it is silenced. At the end of the
    // data got is 0 and the whole region becomes silence.
    std::memset(region.bytes + got, SilenceOf(*sound.wave->Format()), region.length - got);
    return true;
}

void XCSoundDS::ThreadLoop()
{
    const auto interval = std::chrono::milliseconds(std::max(_refillSeconds, 1) * 1000LL);
    std::unique_lock<std::mutex> stop(_stopMutex);
    // Answers false only on a timeout with the flag unset, so a stray wake-up causes no pass and a
    // flag set earlier ends the loop at once.
    while (!_stopEvent.wait_for(stop, interval, [this] { return _stopSignalled; })) {
        // Released during the pass, so StopThread can set the flag without waiting for Service.
        stop.unlock();
        Service();
        stop.lock();
    }
}

void XCSoundDS::StopThread()
{
    if (!_refillThread.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // test of the flag and its wait.
        std::lock_guard<std::mutex> stop(_stopMutex);
        _stopSignalled = true;
    }
    _stopEvent.notify_all();
    _refillThread.join();
}

// Must be called without _lock: a handler that calls Stop or IsPlaying would otherwise block on a
// mutex its own thread holds. It runs on the refill thread or on the thread that called Play or
// Service.
void XCSoundDS::Deliver(Deferred& deferred)
{
    for (std::unique_ptr<XCSoundNotify>& notify : deferred.notifications)
        notify->Post();
    deferred.notifications.clear();
    for (const std::string& failure : deferred.failures)
        _failureHandler(failure);
    deferred.failures.clear();
}

// The caller must hold _lock, and keep it while using the node, since a service pass may remove
// it.
XCSoundDS::SoundList::Node* XCSoundDS::Find(int id)
{
    for (SoundList::Node* node = _sounds.First(); node; node = node->_next)
        if (node->_item->id == id)
            return node;
    return nullptr;
}
