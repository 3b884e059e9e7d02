// Playing the introduction video and the ways its dialog ends.
#include "XCVideo.h"

#include "ScreenAreas.h"
#include "VideoFramePicture.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

// Plays a local video file inside a dialog and turns the player's signals into repaints, a window
// placement or a close. OnInitDialog builds the player and its sink, and ConnectPlayer routes
// their signals to OnMciNotifyMode, OnVideoSize and the stored frame that paintEvent draws.
// Endings the video causes go through PostClose whatever the minimum time, while Enter, Escape and
// a left click take effect only once _minimumSeconds is 0. Accepting, rejecting and closing all
// arrive in done, which silences and stops the player.
XCVideo::XCVideo(const char* templateName, QWidget* parent, const char* videoFile, const XCPalette*, int minimumSeconds)
    : IntroDialog(parent), _videoFile(videoFile != nullptr ? videoFile : ""), _minimumSeconds(minimumSeconds)
{
    setObjectName(QString::fromUtf8(templateName != nullptr ? templateName : ""));
}

// The player is a child of the dialog and is deleted only later, by the QObject base, so the
// pointer still holds here.
XCVideo::~XCVideo()
{
    if (_player != nullptr) {
        _player->stop();
    }
}

void XCVideo::OnInitDialog()
{
    if (_videoFile.empty() || !QFileInfo(QString::fromStdString(_videoFile)).isFile()) {
        PostClose();
    } else {
        _player = new QMediaPlayer(this);
        _sink = new QVideoSink(this);
        _player->setVideoSink(_sink);
        // Connected before the source is set, so that a failure reported while setting it is
        // already heard.
        ConnectPlayer();
        _player->setSource(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(_videoFile)).absoluteFilePath()));
        _player->play();
        Timers().Set(StallTimer, StallMilliseconds);
    }
    // Seconds become milliseconds, so 3 sets 3000. With 0 no timer is needed, as the closing
    // checks pass from the start.
    if (_minimumSeconds != 0) {
        Timers().Set(MinimumTimer, _minimumSeconds * 1000);
    }
}

void XCVideo::ConnectPlayer()
{
    // A play failure is a video that cannot play.
    connect(_player, &QMediaPlayer::errorOccurred, this, [this] { OnMciNotifyMode(ModeNotReady); });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::InvalidMedia: OnMciNotifyMode(ModeNotReady); break;
        case QMediaPlayer::EndOfMedia: OnMciNotifyMode(ModeStopped); break;
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
            // A file without a picture has an empty size; one whose size the file does
            // not state gets it from its first frame.
            if (!_player->hasVideo()) {
                OnVideoSize(QSize());
            } else if (const QSize stated = _player->metaData().value(QMediaMetaData::Resolution).toSize();
                       stated.isValid()) {
                OnVideoSize(stated);
            }
            break;
        default: break;
        }
    });
    // Queued: the sink announces a new size while it holds its own lock, and asking it
    // for the size from inside that call would wait on the lock for ever.
    connect(
        _sink, &QVideoSink::videoSizeChanged, this,
        [this] {
            if (const QSize size = _sink->videoSize(); size.isValid()) {
                OnVideoSize(size);
            }
        },
        Qt::QueuedConnection);
    connect(
        _sink, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) {
            _frame = VideoFramePicture(frame);
            // Each frame sets the stall time anew, so a long video is not cut off while pictures
            // keep coming.
            Timers().Set(StallTimer, StallMilliseconds);
            update();
        },
        Qt::QueuedConnection);
    connect(_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState) {
            OnMciNotifyMode(ModePlaying);
        } else if (state == QMediaPlayer::StoppedState) {
            OnMciNotifyMode(ModeStopped);
        }
    });
}

void XCVideo::OnVideoSize(QSize size)
{
    if (size.isEmpty()) {
        PostClose();
        return;
    }
    const QRect screen = ScreenAreas::Desktop();
    // Each coordinate falls back to the screen's middle on its own. On a 1920 by 1080 screen with
    // both at -1 the centre is (960, 540), and a 640 by 480 video gets its top left corner at
    // (640, 300).
    const QPoint centre(_centre.x() == -1 ? screen.width() / 2 : _centre.x(),
                        _centre.y() == -1 ? screen.height() / 2 : _centre.y());
    setGeometry(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void XCVideo::OnMciNotifyMode(int mode)
{
    if (mode == ModeStopped || mode == ModeNotReady) {
        PostClose();
    } else if (mode == ModePlaying && _callback) {
        _callback->Call();
    }
}

void XCVideo::OnTimer(int id)
{
    if (id == MinimumTimer) {
        // The field doubles as the lock that OnOK and the key and mouse handlers test, so zeroing
        // it lets the user close the dialog.
        _minimumSeconds = 0;
        Timers().Kill(MinimumTimer);
    } else if (id == StallTimer) {
        Timers().Kill(StallTimer);
        PostClose();
    }
}

void XCVideo::OnOK()
{
    if (_minimumSeconds == 0) {
        accept();
    }
}

void XCVideo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is dealt with here even when ignored, because QDialog's own handler would reject
        // the dialog during the minimum time.
        if (_minimumSeconds == 0) {
            reject();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnOK(); break;
    default: QDialog::keyPressEvent(event);
    }
}

void XCVideo::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && _minimumSeconds != 0) {
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void XCVideo::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && _minimumSeconds == 0) {
        PostClose();
    }
}

// Queued, so the close runs from the event loop and not inside the player signal or event handler
// that asked for it. Closing a visible QDialog rejects it, which leads to done.
void XCVideo::PostClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void XCVideo::done(int result)
{
    // The player and sink are created together, so one test covers both. Disconnecting has to come
    // before stop, whose StoppedState signal would otherwise post another close.
    if (_player != nullptr) {
        // Stopping is no news for the ended dialog.
        _player->disconnect(this);
        _sink->disconnect(this);
        _player->stop();
    }
    Timers().Kill(MinimumTimer);
    Timers().Kill(StallTimer);
    QDialog::done(result);
}

void XCVideo::paintEvent(QPaintEvent* event)
{
    if (_frame.isNull()) {
        IntroDialog::paintEvent(event);
        return;
    }
    // The frame is scaled to fill the whole client area, whatever its own size.
    QPainter(this).drawImage(rect(), _frame);
}
