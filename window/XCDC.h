// A device context: the image that drawing goes to (the bitmap selected into it) and the
// colours and stretch mode the drawing calls use. Each call paints on the selected image
// with a painter of its own, so images stay free for other painters between calls.
#pragma once

#include <QColor>
#include <QImage>

// The ways a stretch treats the pixels it drops or adds.
enum StretchMode : int {
    StretchBlackOnWhite = 1,   // shrinking keeps dark pixels
    StretchWhiteOnBlack = 2,   // shrinking keeps light pixels
    StretchColourOnColour = 3, // nearest pixel
    StretchHalftone = 4,       // smoothed
};

// What a device context holds; pooled contexts hand it on unchanged.
struct DcHandle {
    QImage* bitmap = nullptr;
    QColor text = Qt::black;
    QColor background = Qt::white;
    QColor brush = Qt::white;
    int stretchMode = StretchBlackOnWhite;
};

class XCDC {
public:
    // A context with nothing selected.
    XCDC();
    // A context drawing on image (not owned).
    explicit XCDC(QImage* image);
    virtual ~XCDC();
    XCDC(const XCDC&) = delete;
    XCDC& operator=(const XCDC&) = delete;

    // Selects image (not owned; null for none) and returns the one selected before.
    QImage* SelectBitmap(QImage* image);
    QImage* Bitmap() const { return _handle->bitmap; }

    void SetTextColour(const QColor& colour) { _handle->text = colour; }
    QColor TextColour() const { return _handle->text; }
    void SetBackgroundColour(const QColor& colour) { _handle->background = colour; }
    QColor BackgroundColour() const { return _handle->background; }
    // The colour pattern fills use.
    void SetBrushColour(const QColor& colour) { _handle->brush = colour; }
    QColor BrushColour() const { return _handle->brush; }
    void SetStretchMode(int mode) { _handle->stretchMode = mode; }
    int GetStretchMode() const { return _handle->stretchMode; }

    const DcHandle* Handle() const { return _handle; }

protected:
    // A context over a handle it does not own.
    explicit XCDC(DcHandle* handle);
    DcHandle* MutableHandle() { return _handle; }

private:
    DcHandle* _handle;
    bool _ownsHandle;
};
