// The one-character text form of a direction set.
#include "DirectionSet.h"

namespace {

constexpr int kCharOffset = 32;
constexpr int kAllSixBits = 63;

}  // namespace

bool DirectionSet::IsSetChar(char c) {
    const int bits = CharBits(c);
    return bits >= 0 && bits <= kAllSixBits;
}

int DirectionSet::CharBits(char c) { return static_cast<signed char>(c) - kCharOffset; }

bool DirectionSet::AssignChar(char c) {
    if (!IsSetChar(c)) {
        Clear();
        return false;
    }
    _bits = CharBits(c);
    return true;
}

bool DirectionSet::ReadChar(std::istream& in) {
    char c = 0;
    if (!in.get(c)) {
        Clear();
        return false;
    }
    return AssignChar(c);
}

std::ostream& DirectionSet::WriteChar(std::ostream& out) const {
    if (_bits < 0 || _bits > kAllSixBits) {
        out.setstate(std::ios::failbit);
        return out;
    }
    return out.put(static_cast<char>(_bits + kCharOffset));
}
