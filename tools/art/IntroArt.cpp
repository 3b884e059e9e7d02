// The introduction video's frames and their encoding.
#include "IntroArt.h"

#include "ExtraArt.h"

#include <QPainter>
#include <QProcess>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

namespace art {

namespace {

// Makes a short video by painting smoke over a cover picture and piping the frames to an encoder.
// DrawIntroFrame works out a frame from its index alone, so frames do not depend on one another.
// It paints the smoke on a copy of the cover at full size and then cuts out, scales and fades the
// view, which keeps the smoke fixed to the landscape. WriteIntroVideo sends the frames in order as
// raw pixels to a partial file and renames it once the encoder has succeeded.
struct Gun {
    double x, y;    // on the cover, 800 x 600
    int firstFrame; // the frame of its shot
};

// Batteries along the ridge, firing one after another.
constexpr std::array<Gun, 7> Guns{
    {{190, 262, 8}, {300, 240, 13}, {420, 252, 17}, {530, 236, 22}, {640, 258, 26}, {250, 300, 31}, {580, 296, 35}}};

// Eases at both ends: 0 stays 0, 0.25 becomes about 0.16, 0.5 stays 0.5 and 1 stays 1. It expects
// t within 0 to 1.
double Smoothed(double t) { return t * t * (3 - 2 * t); }

void PaintSmoke(QPainter& p, const Gun& gun, int index)
{
    const int age = index - gun.firstFrame;
    if (age < 0) {
        return;
    }
    // The flash lasts two frames and lies beneath the puff painted after it.
    if (age < 2) {
        QRadialGradient flash(gun.x, gun.y, 14);
        flash.setColorAt(0, QColor(255, 236, 170, 240));
        flash.setColorAt(1, QColor(255, 140, 40, 0));
        p.setBrush(flash);
        p.drawEllipse(QPointF(gun.x, gun.y), 14, 14);
    }
    const double radius = 10 + 3.2 * age;
    // Ten frames after the shot the puff has radius 42 and alpha 140, and has drifted 15 right and
    // 12 up. From age 34 the sum falls below 0, and the limit keeps alpha valid.
    const int alpha = std::max(0, 200 - 6 * age);
    QRadialGradient puff(gun.x + 1.5 * age, gun.y - 1.2 * age, radius);
    puff.setColorAt(0, QColor(232, 232, 226, alpha));
    puff.setColorAt(1, QColor(210, 210, 204, 0));
    p.setBrush(puff);
    p.drawEllipse(QPointF(gun.x + 1.5 * age, gun.y - 1.2 * age), radius, radius * 0.8);
}

} // namespace

QImage DrawIntroFrame(const QImage& cover, int index)
{
    const double t = std::clamp(index / double(IntroFrameCount - 1), 0.0, 1.0);
    // The conversion gives a separate image to paint on, so the cover can be reused for the next
    // frame. Gun positions are in its pixels, so it must be 800 by 600 for the smoke to sit on the
    // ridge.
    QImage scene = cover.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        for (const Gun& gun : Guns) {
            PaintSmoke(p, gun, index);
        }
    }
    // Drawing back from 1.4 times the ridge to the whole cover.
    const double zoom = 1.4 - 0.4 * Smoothed(t);
    const double w = cover.width() / zoom, h = cover.height() / zoom;
    // At the start an 800 by 600 cover shows about 571 by 429 from (114, 72). At zoom 1 both
    // offsets are 0 and the whole cover is in view.
    const QRectF source((cover.width() - w) / 2, (cover.height() - h) * 0.42, w, h);
    // Three bytes per pixel in red, green, blue order, as the encoder is told with rgb24.
    QImage frame(IntroWidth, IntroHeight, QImage::Format_RGB888);
    frame.fill(Qt::black);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Frame 0 is black, frame 6 half lit, and from frame 12 the picture is at full strength.
    p.setOpacity(std::min(1.0, index / 12.0));
    p.drawImage(QRectF(0, 0, IntroWidth, IntroHeight), scene, source);
    return frame;
}

bool WriteIntroVideo(const std::string& encoder, const std::filesystem::path& home, std::string& error)
{
    const std::filesystem::path target = home / "Media" / "intro.avi";
    const std::filesystem::path partial = home / "Media" / "intro.avi.part";
    std::error_code ignored;
    // A failure here is not reported at once; it comes out when the encoder or the rename cannot
    // write.
    std::filesystem::create_directories(target.parent_path(), ignored);
    const QString size = QString("%1x%2").arg(IntroWidth).arg(IntroHeight);
    QProcess encoding;
    encoding.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Options before "-i" describe the raw input and must match the frames, since raw video
    // carries no size or format. The format "avi" is named because the .part ending does not tell
    // it.
    encoding.start(QString::fromStdString(encoder), {"-v",
                                                     "error",
                                                     "-y",
                                                     "-f",
                                                     "rawvideo",
                                                     "-pix_fmt",
                                                     "rgb24",
                                                     "-s",
                                                     size,
                                                     "-r",
                                                     QString::number(IntroFramesPerSecond),
                                                     "-i",
                                                     "-",
                                                     "-c:v",
                                                     "mjpeg",
                                                     "-q:v",
                                                     "4",
                                                     "-pix_fmt",
                                                     "yuvj420p",
                                                     "-fflags",
                                                     "+bitexact",
                                                     "-flags:v",
                                                     "+bitexact",
                                                     "-f",
                                                     "avi",
                                                     QString::fromStdString(partial.string())});
    if (!encoding.waitForStarted()) {
        error = "cannot start " + encoder;
        return false;
    }
    const QImage cover = DrawCover();
    for (int index = 0; index < IntroFrameCount; ++index) {
        const QImage frame = DrawIntroFrame(cover, index);
        // Rows go out one by one because QImage may pad them to a multiple of 4 bytes. At 480 wide
        // a row is 1440 bytes and needs no padding, but other widths can.
        for (int y = 0; y < frame.height(); ++y) {
            encoding.write(reinterpret_cast<const char*>(frame.constScanLine(y)), qint64(frame.width()) * 3);
        }
        encoding.waitForBytesWritten(-1);
    }
    // The end of input tells the encoder to finish; without it the unlimited wait below would not
    // return.
    encoding.closeWriteChannel();
    if (!encoding.waitForFinished(-1) || encoding.exitStatus() != QProcess::NormalExit || encoding.exitCode() != 0) {
        std::filesystem::remove(partial, ignored);
        error = encoder + " could not encode " + target.string();
        return false;
    }
    std::filesystem::rename(partial, target, ignored);
    // Despite its name, the code now holds the result of the rename, which clears it on success.
    if (ignored) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}

} // namespace art
