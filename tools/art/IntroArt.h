// The introduction video: its frames, drawn from the cover, and the file an encoder makes
// of them.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace art {

inline constexpr int IntroWidth = 480;
inline constexpr int IntroHeight = 360;
inline constexpr int IntroFramesPerSecond = 15;
inline constexpr int IntroFrameCount = 45;

// Frame index (0 .. IntroFrameCount - 1) of the introduction: the cover's country fades in
// from black, the view draws back from the ridge while gun smoke rises along it, and the
// last frame is the whole cover at the video's size.
QImage DrawIntroFrame(const QImage& cover, int index);

// "Media/intro.avi" of HOME: every frame piped to the encoder program (ffmpeg's command
// line), which writes Motion-JPEG in AVI. The file appears whole or not at all; error
// says why when the answer is false.
bool WriteIntroVideo(const std::string& encoder, const std::filesystem::path& home, std::string& error);

} // namespace art
