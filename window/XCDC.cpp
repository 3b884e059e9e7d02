// Device contexts over images.
#include "XCDC.h"

// Keeps the drawing state behind a handle: a context that creates its handle deletes it, while one
// given a handle leaves it alone. Selected images are never deleted here.
XCDC::XCDC() : _handle(new DcHandle), _ownsHandle(true) {}

XCDC::XCDC(QImage* image) : XCDC() { _handle->bitmap = image; }

XCDC::XCDC(DcHandle* handle) : _handle(handle), _ownsHandle(false) {}

XCDC::~XCDC()
{
    if (_ownsHandle)
        delete _handle;
}

QImage* XCDC::SelectBitmap(QImage* image)
{
    QImage* previous = _handle->bitmap;
    _handle->bitmap = image;
    return previous;
}
