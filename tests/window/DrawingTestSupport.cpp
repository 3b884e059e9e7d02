// Drawing test images.
#include "DrawingTestSupport.h"

// Builds solid grounds and 24-bit DIBs from a colour function, and compares an image with such a
// function pixel by pixel, so that a test states its input and its expected result in the same (x,
// y) terms.
QImage Ground(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

XCDib TrueColourDib(int width, int height, const std::function<QRgb(int x, int y)>& colour)
{
    XCDib dib(width, height, 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib.Row(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colour(x, y);
            // A pixel takes three bytes in blue, green, red order, so pixel 2 starts at byte 6.
            row[x * 3] = static_cast<std::uint8_t>(qBlue(c));
            row[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(c));
            row[x * 3 + 2] = static_cast<std::uint8_t>(qRed(c));
        }
    }
    return dib;
}

testing::AssertionResult PixelsAre(const QImage& image, const std::function<QRgb(int x, int y)>& expected)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Forcing the alpha lets callers pass plain 0xRRGGBB values.
            const QRgb want = 0xFF000000u | expected(x, y);
            if (image.pixel(x, y) != want)
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y) << ", expected " << want;
        }
    return testing::AssertionSuccess();
}
