// Small images for drawing tests: a ground of one colour, DIBs of chosen pixels, and a
// check that compares every pixel.
#pragma once

#include "XCDib.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

// An opaque image of one colour.
QImage Ground(int width, int height, QRgb colour);
// A 24-bit DIB whose pixel (x, y), counted from the top, is colour(x, y).
XCDib TrueColourDib(int width, int height, const std::function<QRgb(int x, int y)>& colour);
// Every pixel of image equals expected(x, y), opaque.
testing::AssertionResult PixelsAre(const QImage& image, const std::function<QRgb(int x, int y)>& expected);
