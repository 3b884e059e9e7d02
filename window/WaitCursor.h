// The system's wait cursor for as long as an object lives (or until Restore).
#pragma once

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Puts back the cursor the wait cursor replaced; later calls do nothing.
    void Restore();

private:
    bool _showing = true;
};
