// XCScrambler: a key-cycled shift over the printable characters 32 to 126 that hides
// text from casual reading. It is obfuscation, not encryption: anyone who has the key
// text (or the program) reads and forges what it hides.
#pragma once

#include "XCString.h"

class XCScrambler {
public:
    XCScrambler();
    ~XCScrambler();
    XCScrambler(const XCScrambler&) = delete;
    XCScrambler& operator=(const XCScrambler&) = delete;

    // Replaces the key (null gives the empty key) and restarts it at its first
    // character. A key may hold printable characters only (32 to 126): any other
    // character refuses the key, returns false and leaves key and position as they were.
    bool SetKey(const char* key);

    // The scrambled copy of text in the scrambler's own buffer, valid until the next
    // Scramble or the scrambler's end; with an empty key, text itself.
    const char* Scramble(const char* text);
    // Unscrambles text in place and returns it; with an empty key text is unchanged.
    char* Unscramble(char* text);

    // The shift of the next step: the next key character's code (an underscore counts
    // 96), or 0 for the step at the key's end, after which the key starts again.
    int NextKeyChar();

    // Size of the output buffer, 0 until the first Scramble with a key.
    int OutputCapacity() const { return _outputCapacity; }

private:
    XCString _key;
    int _keyPosition;
    int _outputCapacity;
    char* _output;
};
