// The introduction video: a dialog that plays a video file and paints its frames itself
// (so it shows on any display, with or without a graphics library), centred on a screen point, and closes when the
// video ends, cannot play or stalls. For its first minimum seconds the user cannot close it.
#pragma once

#include "Callbackk.h"
#include "IntroDialog.h"
#include "XCPalette.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>
#include <string>

class QMediaPlayer;
class QVideoSink;

class XCVideo : public IntroDialog {
    Q_OBJECT
public:
    // The play modes the video reports.
    enum Mode : int {
        ModeNotReady = 524, // the file cannot be played
        ModeStopped = 525,  // the video has ended or stopped
        ModePlaying = 526,  // the video plays
    };
    static constexpr int MinimumTimer = 0;
    // A video that shows no new picture for this long has stalled (a media backend that
    // never loads, plays or ends it) and closes, so the player is not left at a black screen.
    static constexpr int StallTimer = 1;
    static constexpr int StallMilliseconds = 5000;

    // palette may be null (pictures carry their own colours here, so it is not used).
    XCVideo(const char* templateName, QWidget* parent, const char* videoFile, const XCPalette* palette,
            int minimumSeconds);
    ~XCVideo() override;

    // The screen point the video is centred on; -1 for a coordinate means the
    // screen's centre.
    void SetCentre(QPoint centre) { _centre = centre; }
    // Called when the video starts playing; the dialog owns it.
    void SetCallback(std::unique_ptr<Callbackk> callback) { _callback = std::move(callback); }

    // Seconds during which the user cannot close the video; 0 once they are over.
    int MinimumSeconds() const { return _minimumSeconds; }
    // The sink the player hands its frames to; null when no video was started.
    const QVideoSink* VideoSink() const { return _sink; }

    // What the player reports: the video stopped, cannot play, or plays.
    virtual void OnMciNotifyMode(int mode);
    // The video is loaded at this size: an empty one closes the dialog, any other is
    // centred on the centre point.
    void OnVideoSize(QSize size);

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void OnTimer(int id) override;
    // Enter: ignored while the minimum time runs.
    virtual void OnOK();

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PostClose();
    void ConnectPlayer();

    std::string _videoFile;
    QMediaPlayer* _player = nullptr;
    QVideoSink* _sink = nullptr;
    QImage _frame;
    QPoint _centre{-1, -1};
    std::unique_ptr<Callbackk> _callback;
    int _minimumSeconds;
};
