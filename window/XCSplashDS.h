// The cover shown at start-up: a full-screen black dialog with one picture centred,
// optionally a caption under it, and a sound. It closes when the sound ends, after a
// time-out, or on a key or a click.
#pragma once

#include "IntroDialog.h"

#include <QImage>

#include <memory>
#include <string>

class XCSoundDS;

class XCSplashDS : public IntroDialog {
    Q_OBJECT
public:
    // The message the player posts to the dialog when its sound has ended.
    static constexpr int SoundEndedMessage = 0x3B9;
    static constexpr int TimeoutTimer = 1;

    // soundFile and caption may be null; timeoutMs 0 means no time-out. The picture is
    // read from bmpFile when that file exists.
    XCSplashDS(const char* soundFile, const char* bmpFile, XCSoundDS* player, int timeoutMs, QWidget* parent = nullptr);
    XCSplashDS(const char* templateName, QWidget* parent, const char* soundFile, const char* bmpFile, XCSoundDS* player,
               int timeoutMs);
    ~XCSplashDS() override;

    void SetCaption(const char* text);

    bool HasPicture() const { return !_picture.isNull(); }
    // The id the player gave the sound, 0 when none plays.
    int SoundId() const { return _soundId; }

    // The caption's box for a text of textSize in a client area of clientSize: w + 10 by
    // h + h/2, centred, its top at 3/4 of the height less half its height less 3.
    static QRect CaptionBox(QSize clientSize, QSize textSize);

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void OnTimer(int id) override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The first paint starts the sound, or the time-out when there is no sound to wait for.
    void StartShow();
    void StopShow();

    QImage _picture;
    std::string _soundFile;
    XCSoundDS* _player;
    int _soundId = 0;
    int _timeoutMs;
    bool _firstPaint = true;
    bool _ended = false;
    std::string _caption;
    bool _hasCaption = false;
};
