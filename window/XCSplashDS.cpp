// The start-up cover: picture, caption, sound and the ways it ends.
#include "XCSplashDS.h"

#include "Auxiliary.h"
#include "DibImage.h"
#include "PostedMessage.h"
#include "QtSoundNotify.h"
#include "ScreenAreas.h"
#include "XCDib.h"
#include "XCSoundDS.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

namespace {

QImage ReadPicture(const char* bmpFile)
{
    if (bmpFile == nullptr || !FileExists(bmpFile)) {
        return QImage();
    }
    const XCDib dib(bmpFile);
    return DibToImage(dib);
}

} // namespace

XCSplashDS::XCSplashDS(const char* soundFile, const char* bmpFile, XCSoundDS* player, int timeoutMs, QWidget* parent)
    : IntroDialog(parent),
      _picture(ReadPicture(bmpFile)),
      _soundFile(soundFile != nullptr ? soundFile : ""),
      _player(player),
      _timeoutMs(timeoutMs)
{
}

XCSplashDS::XCSplashDS(const char* templateName, QWidget* parent, const char* soundFile, const char* bmpFile,
                       XCSoundDS* player, int timeoutMs)
    : XCSplashDS(soundFile, bmpFile, player, timeoutMs, parent)
{
    setObjectName(QString::fromUtf8(templateName != nullptr ? templateName : ""));
}

XCSplashDS::~XCSplashDS() { StopShow(); }

void XCSplashDS::SetCaption(const char* text)
{
    _hasCaption = text != nullptr;
    _caption = _hasCaption ? text : "";
}

QRect XCSplashDS::CaptionBox(QSize clientSize, QSize textSize)
{
    const int width = textSize.width() + 10;
    const int height = textSize.height() + textSize.height() / 2;
    return QRect(clientSize.width() / 2 - width / 2, clientSize.height() * 3 / 4 - height / 2 - 3, width, height);
}

void XCSplashDS::OnInitDialog()
{
    if (_picture.isNull()) {
        // Ended once the dialog runs, as ending it while it is being shown would not.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    setGeometry(ScreenAreas::Desktop());
}

void XCSplashDS::OnTimer(int id)
{
    if (id == TimeoutTimer) {
        reject();
    }
}

void XCSplashDS::paintEvent(QPaintEvent* event)
{
    IntroDialog::paintEvent(event);
    QPainter painter(this);
    if (!_picture.isNull()) {
        painter.drawImage(width() / 2 - _picture.width() / 2, height() / 2 - _picture.height() / 2, _picture);
    }
    if (_hasCaption) {
        const QString text = QString::fromStdString(_caption);
        const QFontMetrics metrics = painter.fontMetrics();
        const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
        const QRect box = CaptionBox(size(), textSize);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // The rectangle's right and bottom edges lie one inside the box, as the box's
        // size counts the outline.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(width() / 2 - textSize.width() / 2, height() * 3 / 4, text);
    }
    // A splash without a picture is already ending: it plays nothing.
    if (_firstPaint && !_picture.isNull()) {
        _firstPaint = false;
        StartShow();
    }
}

void XCSplashDS::StartShow()
{
    if (!_soundFile.empty() && _player != nullptr) {
        _soundId =
            _player->Play(_soundFile.c_str(), std::make_unique<QtSoundNotify>(this, SoundEndedMessage, 1, 0), false);
    }
    // A sound that cannot play (no audio output, a bad file) ends nothing, so the
    // time-out stands in for it.
    if (_soundId == 0 && _timeoutMs > 0) {
        Timers().Set(TimeoutTimer, _timeoutMs);
    }
}

void XCSplashDS::StopShow()
{
    if (_ended) {
        return;
    }
    _ended = true;
    if (_soundId != 0 && _player != nullptr) {
        _player->Stop(_soundId);
    }
    Timers().Kill(TimeoutTimer);
}

void XCSplashDS::keyPressEvent(QKeyEvent*) { accept(); }

void XCSplashDS::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        accept();
    }
}

bool XCSplashDS::event(QEvent* event)
{
    if (event->type() == PostedMessage::EventType() &&
        static_cast<PostedMessage*>(event)->Message() == SoundEndedMessage) {
        reject();
        return true;
    }
    return QDialog::event(event);
}

void XCSplashDS::done(int result)
{
    StopShow();
    QDialog::done(result);
}
