// The one-character text form of a direction set.
#include "DirectionSet.h"

// Turns a set into one character and back: Up with Down is 1 + 8 = 9, stored as code 41, which is
// ')'.
bool DirectionSet::ReadChar(std::istream& in)
{
    char c = 0;
    if (!in.get(c)) {
        Clear();
        return false;
    }
    return AssignChar(c);
}

std::ostream& DirectionSet::WriteChar(std::ostream& out) const
{
    if (_bits < 0 || _bits > AllSixBits) {
        out.setstate(std::ios::failbit);
        return out;
    }
    return out.put(static_cast<char>(_bits + CharOffset));
}
