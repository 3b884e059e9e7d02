// The audio output over Qt Multimedia: the sink, its audio thread and the device that
// feeds it the mixer's output.
#include "QtSoundBackend.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>

#include <optional>

namespace {

// The read side of the mixer, pulled by the sink: always ready, as many whole frames
// as asked for.
class MixerDevice : public QIODevice {
public:
    explicit MixerDevice(SoundMixer& mixer) : _mixer(mixer) {}

    // Being sequential, the device has no size and no position to seek to, so the sink goes on
    // reading with no end to reach.
    bool isSequential() const override { return true; }
    // A constant 65536 bytes plus whatever QIODevice has buffered itself: the mixer produces sound
    // on demand, and an answer of 0 could make the sink think it has run dry.
    qint64 bytesAvailable() const override { return (1 << 16) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const auto frameBytes = static_cast<qint64>(_mixer.OutputFrameBytes());
        // Integer division drops a partial frame: with 4-byte frames a request for 4099 bytes
        // yields 4096. A request below one frame mixes and returns 0 bytes.
        const qint64 length = maxSize / frameBytes * frameBytes;
        _mixer.Mix(reinterpret_cast<std::uint8_t*>(data), static_cast<std::size_t>(length));
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundMixer& _mixer;
};

// Translates Qt's sample format to the mixer's. An unlisted or unknown format gives nullopt, which
// SetPrimaryFormat turns into a refusal before it touches the sink.
std::optional<MixedSample> MixedSampleOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return MixedSample::UInt8;
    case QAudioFormat::Int16: return MixedSample::Int16;
    case QAudioFormat::Int32: return MixedSample::Int32;
    case QAudioFormat::Float: return MixedSample::Float;
    default: return std::nullopt;
    }
}

} // namespace

std::unique_ptr<QtSoundBackend> QtSoundBackend::Create()
{
    if (!QCoreApplication::instance())
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<QtSoundBackend>(new QtSoundBackend(device));
}

// The context object has no parent, as moveToThread requires, and exists to give queued work a
// target that lives in the audio thread.
QtSoundBackend::QtSoundBackend(const QAudioDevice& device) : _device(device), _context(new QObject)
{
    _thread.setObjectName(QStringLiteral("audio"));
    _context->moveToThread(&_thread);
    _thread.start();
}

QtSoundBackend::~QtSoundBackend()
{
    // The sink and its device are deleted in the thread that created them. This has to come before
    // quit: without a running event loop the blocking call would never return.
    InAudioThread([this] {
        if (_sink)
            _sink->stop();
        // The sink goes before the source it reads from.
        delete _sink;
        delete _source;
        _sink = nullptr;
        _source = nullptr;
    });
    _thread.quit();
    _thread.wait();
    // Deleted after wait, when the audio thread can no longer deliver anything to it.
    delete _context;
}

template <typename Work> void QtSoundBackend::InAudioThread(Work work)
{
    // The blocking call lets work capture this and lets the caller read what work wrote, such as
    // _running, right after. Called from the audio thread itself it would deadlock.
    QMetaObject::invokeMethod(_context, work, Qt::BlockingQueuedConnection);
}

PrimaryFormatResult QtSoundBackend::SetPrimaryFormat(int channels, int bits, int rate)
{
    QAudioFormat wanted;
    wanted.setChannelCount(channels);
    wanted.setSampleRate(rate);
    wanted.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    // Sizes other than 8 and 16 bits are never asked of the device: 24 bits leads straight to the
    // preferred format, although wanted then says Int16.
    const bool supported = (bits == 8 || bits == 16) && _device.isFormatSupported(wanted);
    QAudioFormat used = supported ? wanted : _device.preferredFormat();
    // A device that prefers 6 channels is opened with 2.
    if (used.channelCount() > 2)
        used.setChannelCount(2);
    const std::optional<MixedSample> sample = MixedSampleOf(used.sampleFormat());
    // The mixer takes the format before the sink is built, because the new sink may start pulling
    // at once and the frame size must match by then.
    if (!sample || !_mixer.SetOutputFormat(used.channelCount(), *sample, used.sampleRate()))
        return PrimaryFormatResult::FormatRefused;
    InAudioThread([this, used] {
        if (_sink)
            _sink->stop();
        delete _sink;
        delete _source;
        _source = new MixerDevice(_mixer);
        _source->open(QIODevice::ReadOnly);
        _sink = new QAudioSink(_device, used);
        _sink->start(_source);
        // A failed start shows as an error or as a stopped state, so both are checked.
        _running = _sink->error() == QAudio::NoError && _sink->state() != QAudio::StoppedState;
    });
    if (!_running)
        return PrimaryFormatResult::NoOutputBuffer;
    return supported ? PrimaryFormatResult::Set : PrimaryFormatResult::FormatRefused;
}

std::unique_ptr<SoundBuffer> QtSoundBackend::CreateBuffer(const WaveFormat& format, unsigned size)
{
    if (!_running)
        return nullptr;
    return _mixer.CreateBuffer(format, size);
}
