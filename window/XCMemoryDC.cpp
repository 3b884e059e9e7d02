// The pool of device-context handles: first in, first out; handles are only freed at exit.
#include "XCMemoryDC.h"

#include "XCQueue.h"

namespace {

// Not locked: all drawing runs on the user-interface thread. Its end at program exit
// frees what is still pooled.
struct HandlePool {
    HandlePool() = default;
    HandlePool(const HandlePool&) = delete;
    HandlePool& operator=(const HandlePool&) = delete;
    ~HandlePool() { Empty(); }

    void Empty()
    {
        while (!handles.IsEmpty())
            delete handles.Pop();
        pooled = 0;
    }

    XCQueue<DcHandle*> handles;
    int pooled = 0;
    int made = 0;
};

HandlePool& Pool()
{
    static HandlePool pool;
    return pool;
}

DcHandle* TakeHandle()
{
    HandlePool& pool = Pool();
    if (!pool.handles.IsEmpty()) {
        --pool.pooled;
        return pool.handles.Pop();
    }
    ++pool.made;
    return new DcHandle;
}

} // namespace

XCMemoryDC::XCMemoryDC() : XCDC(TakeHandle()), _initialBitmap(Bitmap()) {}

XCMemoryDC::~XCMemoryDC()
{
    Pool().handles.Push(MutableHandle());
    ++Pool().pooled;
}

void XCMemoryDC::RestoreBitmap() { SelectBitmap(_initialBitmap); }

void XCMemoryDC::EmptyPool() { Pool().Empty(); }

int XCMemoryDC::HandlesMade() { return Pool().made; }

int XCMemoryDC::PooledHandles() { return Pool().pooled; }
