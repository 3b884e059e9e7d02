// A memory device context whose handle comes from a process-wide pool: the map view makes
// and drops thousands of them while drawing, and a pooled handle is cheap to take again.
#pragma once

#include "XCDC.h"

class XCMemoryDC : public XCDC {
public:
    // Takes the oldest pooled handle, or a new one when the pool is empty, and notes the
    // bitmap selected in it as the initial one.
    XCMemoryDC();
    // Hands the handle back to the pool unchanged: whatever is selected stays selected.
    ~XCMemoryDC() override;

    // Selects the initial bitmap again; owners call it before freeing a bitmap they selected.
    void RestoreBitmap();

    // Deletes every pooled handle; runs once at program exit.
    static void EmptyPool();
    // How many handles were ever made: the largest number of memory DCs alive at once.
    static int HandlesMade();
    static int PooledHandles();

private:
    QImage* _initialBitmap;
};
