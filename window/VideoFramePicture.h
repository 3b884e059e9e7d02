// A video frame as a picture, converted on the processor: the player's own conversion may
// go through a graphics library that a display without one answers with a black picture.
#pragma once

#include <QImage>

class QVideoFrame;

// Planar and semi-planar 4:2:0 frames (I420, YV12, NV12, NV21) and the packed RGB ones;
// any other format is left to the frame's own conversion.
QImage VideoFramePicture(const QVideoFrame& frame);
