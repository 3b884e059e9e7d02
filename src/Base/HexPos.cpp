// Reading and writing a hex position as two decimal integers.
#include "HexPos.h"

#include "GameMath.h"

#include <charconv>

std::istream& HexPos::Read(std::istream& in)
{
    int column = 0;
    int row = 0;
    // Read straight from the stream's buffer, the same whatever the stream's locale.
    if (ReadIntRef(ReadIntRef(in, column), row)) {
        x = column;
        y = row;
    }
    return in;
}

std::ostream& HexPos::Write(std::ostream& out) const
{
    // Formatted by hand so that no stream locale can group the digits.
    char text[2 * 12 + 1];
    char* end = std::to_chars(text, text + 12, x).ptr;
    *end++ = ' ';
    end = std::to_chars(end, end + 12, y).ptr;
    return out.write(text, end - text);
}
