// The key-cycled shift of XCScrambler over the printable characters.
#include "XCScrambler.h"

#include <cstring>

namespace {

// Shifts each printable character up by the next key code, or back down, wrapping within 32 to
// 126. Scramble writes to a buffer it reuses, Unscramble works in place, and both step through
// NextKeyChar, whose position carries over between calls. Unscrambling must therefore start at the
// key position where scrambling started.
constexpr int FirstPrintable = 32;
constexpr int LastPrintable = 126;
constexpr int PrintableCount = LastPrintable - FirstPrintable + 1;
constexpr int Delete = 127;

// Control characters, DEL and every byte of 128 or more (negative as signed bytes)
// pass through both directions unchanged and take no key step, so every text comes
// back exactly.
bool TakesKeyStep(signed char c) { return c >= FirstPrintable && c != Delete; }

} // namespace

XCScrambler::XCScrambler() : _keyPosition(0), _outputCapacity(0), _output(nullptr) {}

XCScrambler::~XCScrambler() { delete[] _output; }

bool XCScrambler::SetKey(const char* key)
{
    const char* const text = key ? key : "";
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < FirstPrintable || static_cast<unsigned char>(*c) > LastPrintable)
            return false;
    _key = text;
    _keyPosition = 0;
    return true;
}

int XCScrambler::NextKeyChar()
{
    const char c = _key.Text()[_keyPosition++];
    // The key's end is a step of its own: "AB" gives 65, 66, 0, then 65 again.
    if (c == '\0') {
        _keyPosition = 0;
        return 0;
    }
    return c == '_' ? 96 : c;
}

const char* XCScrambler::Scramble(const char* text)
{
    if (_key.Length() == 0)
        return text;
    const int length = static_cast<int>(std::strlen(text));
    if (_outputCapacity < length + 1) {
        delete[] _output;
        // Emptied before the allocation; if new throws, the destructor must not delete the old
        // buffer twice.
        _output = nullptr;
        _outputCapacity = 0;
        _output = new char[length + 1];
        _outputCapacity = length + 1;
    }
    for (int i = 0; i < length; ++i) {
        const signed char c = static_cast<signed char>(text[i]);
        if (!TakesKeyStep(c)) {
            _output[i] = text[i];
            continue;
        }
        // 'z' (122) plus 'A' (65) is 187, which wraps to 60 % 95 + 32 = 92.
        const int shifted = c + NextKeyChar();
        _output[i] = static_cast<char>(shifted <= LastPrintable ? shifted
                                                                : (shifted - Delete) % PrintableCount + FirstPrintable);
    }
    _output[length] = '\0';
    return _output;
}

char* XCScrambler::Unscramble(char* text)
{
    if (_key.Length() == 0)
        return text;
    for (char* p = text; *p; ++p) {
        const signed char c = static_cast<signed char>(*p);
        if (!TakesKeyStep(c))
            continue;
        // The reverse: 92 - 65 = 27 lies below 32, so it becomes 126 - 4 = 122.
        const int shifted = c - NextKeyChar();
        *p = static_cast<char>(
            shifted >= FirstPrintable ? shifted : LastPrintable - (FirstPrintable - 1 - shifted) % PrintableCount);
    }
    return text;
}
