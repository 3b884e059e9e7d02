// QtSoundBackend: the game's audio output. A QAudioSink on the default output device
// pulls the mix of the streaming buffers from a SoundMixer; the sink lives in an audio
// thread of its own, so it plays whatever the user-interface thread is doing.
#pragma once

#include "SoundBackend.h"
#include "SoundMixer.h"

#include <QAudioDevice>
#include <QThread>

#include <memory>

class QAudioSink;
class QIODevice;

class QtSoundBackend : public SoundBackend {
public:
    // The default output device, or null where there is none (a machine without sound,
    // or no Qt application object).
    static std::unique_ptr<QtSoundBackend> Create();
    ~QtSoundBackend() override;
    QtSoundBackend(const QtSoundBackend&) = delete;
    QtSoundBackend& operator=(const QtSoundBackend&) = delete;

    // Starts the output in that format, or, where the device does not take it, in the
    // device's preferred format (answering FormatRefused while playing all the same).
    PrimaryFormatResult SetPrimaryFormat(int channels, int bits, int rate) override;
    // Null while the output is not running, so that no sound waits for an output that
    // never plays.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, unsigned size) override;

private:
    explicit QtSoundBackend(const QAudioDevice& device);
    // Runs work in the audio thread and waits for it.
    template <typename Work> void InAudioThread(Work work);

    SoundMixer _mixer;
    QAudioDevice _device;
    QThread _thread;
    QObject* _context;
    QAudioSink* _sink = nullptr;
    QIODevice* _source = nullptr;
    bool _running = false;
};
