// Key-colour transparency as alpha: building the mask, scaled copies that keep hard mask
// edges, and drawing with the destination showing through.
#include "XCBitmap.h"

#include "DibImage.h"

#include <QPainter>

#include <algorithm>

namespace {

// Keeps a premultiplied ARGB picture and an RGB32 mask of the same size in step: white in the mask
// goes with a zero pixel, black with alpha 255. Adopt creates both images and selects them into
// the two contexts. After that BuildMask derives the mask from the key colour, ApplyMask derives
// the alpha from a mask already drawn, or ScaleFrom fills both from another bitmap. Drawing needs
// only the picture, because its alpha already carries the mask.
constexpr QRgb Opaque = 0xFF000000u;
constexpr QRgb Transparent = 0x00000000u;
constexpr QRgb MaskTransparent = 0xFFFFFFFFu; // white
constexpr QRgb MaskOpaque = 0xFF000000u;      // black

QRgb ColourOf(QRgb pixel) { return pixel & 0x00FFFFFFu; }

bool IsMaskTransparent(QRgb maskPixel) { return ColourOf(maskPixel) == 0x00FFFFFFu; }

// The source pixel nearest to the centre of target pixel i.
int NearestSource(int i, int targetSize, int sourceSize)
{
    // Scales the pixel centre i + 0.5 in whole numbers: from 8 pixels to 4, i = 1 gives 3 * 8 / 8
    // = 3; from 2 to 4, i = 1 gives 3 * 2 / 8 = 0.
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * sourceSize /
                            (2 * static_cast<std::int64_t>(targetSize)));
}

// The source pixels [first, last) that target pixel i covers; at least one.
std::pair<int, int> CoveredSources(int i, int targetSize, int sourceSize)
{
    // Shrinking 5 pixels to 2 gives the ranges [0, 2) and [2, 5), with no gap or overlap.
    // Enlarging 2 to 4 gives first = last = 0 for i = 0, which max widens to [0, 1).
    const int first = static_cast<int>(static_cast<std::int64_t>(i) * sourceSize / targetSize);
    const int last = static_cast<int>((static_cast<std::int64_t>(i) + 1) * sourceSize / targetSize);
    return {first, std::max(first + 1, last)};
}

// Whether target pixel (x, y) of a mask scaled to size is opaque: when shrinking, dark
// (opaque) pixels win in black-on-white mode and light (transparent) ones in white-on-black
// mode; otherwise the nearest pixel decides.
bool ScaledOpaque(const QImage& mask, int x, int y, QSize size, int stretchMode)
{
    if (stretchMode != StretchBlackOnWhite && stretchMode != StretchWhiteOnBlack)
        return !IsMaskTransparent(
            mask.pixel(NearestSource(x, size.width(), mask.width()), NearestSource(y, size.height(), mask.height())));
    const auto [left, right] = CoveredSources(x, size.width(), mask.width());
    const auto [top, bottom] = CoveredSources(y, size.height(), mask.height());
    const bool opaqueWins = stretchMode == StretchBlackOnWhite;
    // Stops at the first pixel of the winning kind. In black-on-white mode an opaque pixel
    // compares false != true and returns true; in white-on-black mode a transparent one compares
    // true != false and returns false.
    for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx)
            if (IsMaskTransparent(mask.pixel(sx, sy)) != opaqueWins)
                return opaqueWins;
    return !opaqueWins;
}

// A premultiplied pixel made opaque: its colour without the alpha it was weighted by.
QRgb Unpremultiplied(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    // Smoothing can leave alpha 0 where the mask says opaque; black is used there, as there is no
    // colour to recover and the division would fail. Otherwise a red of 64 at alpha 128 becomes 64
    // * 255 / 128 = 127.
    if (alpha == 0)
        return Opaque;
    return qRgb(qRed(pixel) * 255 / alpha, qGreen(pixel) * 255 / alpha, qBlue(pixel) * 255 / alpha);
}

} // namespace

XCBitmap::XCBitmap() = default;

XCBitmap::XCBitmap(const XCDC&, int width, int height)
{
    QImage blank(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Opaque);
    Adopt(std::move(blank));
}

XCBitmap::XCBitmap(const XCDib& dib, const XCPalette* palette) : XCBitmap(DibToImage(dib, palette), palette) {}

XCBitmap::XCBitmap(const XCDib& dib, QRgb keyColour, const XCPalette* palette)
{
    Adopt(DibToImage(dib, palette));
    _keyColour = ColourOf(keyColour);
    BuildMask();
}

XCBitmap::XCBitmap(const XCDib& image, const XCDib& mask, const XCPalette* palette)
{
    Adopt(DibToImage(image, palette));
    // An empty image has no pixel (0, 0), so the key then stays at its default white.
    if (!_image.isNull())
        _keyColour = ColourOf(_image.pixel(0, 0));
    // Adopt left the mask black, so any part of the picture that a smaller mask DIB does not reach
    // stays opaque.
    QPainter painter(&_mask);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, DibToImage(mask));
    painter.end();
    ApplyMask();
}

XCBitmap::XCBitmap(QImage image, const XCPalette*)
{
    Adopt(std::move(image));
    if (!_image.isNull())
        _keyColour = ColourOf(_image.pixel(0, 0));
    BuildMask();
}

XCBitmap::XCBitmap(const XCBitmap& source, const XCPalette*, int numerator, int denominator, int stretchMode)
{
    _keyColour = source._keyColour;
    // Checked before the division below. Adopting a null image still selects both members into
    // their contexts.
    if (denominator < 1 || numerator < 0) {
        Adopt(QImage());
        return;
    }
    const auto scaled = [&](int side) {
        // The 64-bit product cannot overflow, and the division rounds down: a side of 15 at 1/2
        // becomes 7. A side that reaches 0 gives an empty bitmap.
        return static_cast<int>(static_cast<std::int64_t>(side) * numerator / denominator);
    };
    // The new image's pixels are uninitialised until ScaleFrom writes each of them.
    Adopt(QImage(scaled(source.Width()), scaled(source.Height()), QImage::Format_ARGB32_Premultiplied));
    ScaleFrom(source, stretchMode);
}

// The images are declared after the contexts and so are destroyed before them; the restores run
// while both images still exist.
XCBitmap::~XCBitmap()
{
    _imageDC.RestoreBitmap();
    _maskDC.RestoreBitmap();
}

void XCBitmap::Adopt(QImage image)
{
    _image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    _mask = _image.isNull() ? QImage() : QImage(_image.size(), QImage::Format_RGB32);
    _mask.fill(MaskOpaque);
    // The contexts get the addresses of the members, so later changes must be made in these same
    // two objects to be seen through ImageDC and MaskDC.
    _imageDC.SelectBitmap(&_image);
    _maskDC.SelectBitmap(&_mask);
}

// The test looks at RGB only, so a pixel cleared by an earlier run counts as black: with a black
// key it stays transparent, with any other key it turns opaque black.
void XCBitmap::BuildMask()
{
    // A pixel made transparent before is black now, as the masking blits leave it.
    const QRgb key = ColourOf(_keyColour);
    for (int y = 0; y < _image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(_image.scanLine(y));
        auto* mask = reinterpret_cast<QRgb*>(_mask.scanLine(y));
        for (int x = 0; x < _image.width(); ++x) {
            const bool transparent = ColourOf(pixels[x]) == key;
            mask[x] = transparent ? MaskTransparent : MaskOpaque;
            // In premultiplied format a colour may not exceed its alpha, so a transparent pixel
            // has to be zero in its colour too.
            pixels[x] = transparent ? Transparent : Opaque | ColourOf(pixels[x]);
        }
    }
}

// Works in the opposite direction to BuildMask: the mask is left as it is and the key colour plays
// no part.
void XCBitmap::ApplyMask()
{
    for (int y = 0; y < _image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(_image.scanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(_mask.constScanLine(y));
        for (int x = 0; x < _image.width(); ++x)
            pixels[x] = IsMaskTransparent(mask[x]) ? Transparent : Opaque | ColourOf(pixels[x]);
    }
}

void XCBitmap::ScaleFrom(const XCBitmap& source, int stretchMode)
{
    const QSize size = _image.size();
    if (size.isEmpty() || source._image.isNull())
        return;
    // Black-on-white and white-on-black stretch the picture itself smoothed, as halftone does.
    const bool smooth =
        stretchMode == StretchBlackOnWhite || stretchMode == StretchWhiteOnBlack || stretchMode == StretchHalftone;
    const QImage smoothed =
        smooth ? source._image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QImage();
    for (int y = 0; y < size.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(_image.scanLine(y));
        auto* mask = reinterpret_cast<QRgb*>(_mask.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The mask decides before any colour is read, so edges stay hard: even a smoothed
            // picture gets no partial alpha.
            if (!ScaledOpaque(source._mask, x, y, size, stretchMode)) {
                mask[x] = MaskTransparent;
                pixels[x] = Transparent;
                continue;
            }
            mask[x] = MaskOpaque;
            // Smoothing weighs only opaque neighbours: no key colour bleeds into the edges.
            pixels[x] = smooth
                            ? Unpremultiplied(smoothed.pixel(x, y))
                            : Opaque | ColourOf(source._image.pixel(NearestSource(x, size.width(), source.Width()),
                                                                    NearestSource(y, size.height(), source.Height())));
        }
    }
}

void XCBitmap::SetFromDib(const XCDib& dib, const XCPalette* palette)
{
    if (_image.isNull() || !dib.HasImage())
        return;
    QPainter painter(&_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Pixels beyond a smaller DIB keep their old colours, and BuildMask tests them against the new
    // key as well.
    painter.drawImage(0, 0, DibToImage(dib, palette));
    painter.end();
    // Has to be read before BuildMask, which compares with it and then clears this very pixel.
    _keyColour = ColourOf(_image.pixel(0, 0));
    BuildMask();
}

void XCBitmap::StretchFrom(const XCBitmap& source, const XCPalette*, int stretchMode)
{
    // The key colour is taken over even when ScaleFrom returns early because one of the bitmaps is
    // empty.
    _keyColour = source._keyColour;
    ScaleFrom(source, stretchMode);
}

void XCBitmap::CopyFrom(const XCBitmap& source, const XCPalette*, int x, int y)
{
    if (_image.isNull() || source._image.isNull())
        return;
    // Source mode replaces pixels instead of blending, so transparent ones are copied too and
    // picture and mask keep matching. This bitmap's key colour does not change.
    for (auto [target, from] : {std::pair{&_image, &source._image}, std::pair{&_mask, &source._mask}}) {
        QPainter painter(target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(x, y, *from);
    }
}

// A point outside the bitmap counts as not opaque, and the valid test keeps pixel from being asked
// about it.
bool XCBitmap::IsOpaqueAt(int x, int y) const { return _mask.valid(x, y) && !IsMaskTransparent(_mask.pixel(x, y)); }

bool XCBitmap::DrawTransparent(XCDC& dest, const QRect& destRect, const QPoint& sourcePoint) const
{
    // Equal source and destination sizes mean that nothing is scaled.
    return DrawTransparentStretched(dest, destRect, QRect(sourcePoint, destRect.size()));
}

bool XCBitmap::DrawTransparentStretched(XCDC& dest, const QRect& destRect, const QRect& sourceRect) const
{
    QImage* target = dest.Bitmap();
    if (target == nullptr || target->isNull() || _image.isNull())
        return false;
    QPainter painter(target);
    // With alpha 0 or 255, SourceOver either leaves a destination pixel alone or replaces it
    // completely.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(destRect, _image, sourceRect);
    return true;
}
