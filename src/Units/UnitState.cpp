// The unit state record: its small state changes, its command tests, its line form
// and the seed of its events.
#include "UnitState.h"

#include "CompoundItem.h"
#include "GameMath.h"
#include "Item.h"
#include "OrderOfBattle.h"
#include "TextHelpers.h"

#include <array>
#include <charconv>
#include <string>

namespace {

// Longest item path a line may carry.
constexpr int MaxPathLength = 255;

// Reads one unsigned 32-bit decimal number after white space, the same whatever the locale.
std::istream& ReadUnsigned(std::istream& in, unsigned& target)
{
    using Traits = std::istream::traits_type;
    // When the helper returns false, the stream's own sentry skips the white space; at end of
    // input it sets failbit, and target keeps its value.
    if (!SkipBlanksBeforeNumber(in)) {
        const std::istream::sentry sentry(in);
        if (!sentry)
            return in;
    }
    // Eleven digits are enough to tell that a number is too large.
    std::array<char, 11> digits{};
    std::size_t count = 0;
    std::streambuf* const buffer = in.rdbuf();
    // Each character is peeked with sgetc and consumed only once it has proved to be a digit, so
    // the first character after the number stays in the stream. A minus sign therefore stops the
    // loop with no digits and ends in failure.
    for (auto c = buffer->sgetc();; c = buffer->sgetc()) {
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (c < '0' || c > '9')
            break;
        // Digits past the eleventh are consumed without being stored, so a refused number does not
        // leave its tail to be read as the next field.
        if (count < digits.size())
            digits[count++] = Traits::to_char_type(c);
        buffer->sbumpc();
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + count, value);
    // 4294967295 passes; 4294967296 makes from_chars report an overflow. Target is assigned only
    // on success.
    if (count == 0 || error != std::errc() || end != digits.data() + count) {
        in.setstate(std::ios::failbit);
        return in;
    }
    target = value;
    return in;
}

// A direction read from a line: None stands for Up; anything else but the six
// directions marks a damaged line.
bool TakeDirection(int value, Direction& target)
{
    const Direction direction(value);
    if (direction == Direction(Direction::None)) {
        target = Direction::Up;
        return true;
    }
    // A refused value leaves target as it was.
    if (!direction.IsHexside())
        return false;
    target = direction;
    return true;
}

bool IsLeader(const Item* item) { return item && item->Kind() == KindLeader; }

} // namespace

UnitState::UnitState()
    : item(nullptr),
      facing(Direction::Up),
      position(Direction::Up),
      strength(0),
      fatigue(0),
      movementUsed(0),
      flags(0),
      flags2(0)
{
}

UnitState::UnitState(Item* item) : UnitState()
{
    // The delegated constructor has already set every field, so a null item simply leaves the
    // empty record.
    this->item = item;
    if (!item)
        return;
    strength = item->Strength();
    if (item->Kind() == KindSupply || item->Kind() == KindLeader || item->Arm() == ArmCavalry)
        flags = UnitFlag::Travel;
}

void UnitState::AboutFace() { facing = facing.Opposite(); }
void UnitState::TurnClockwise() { facing = facing.Clockwise(); }
void UnitState::TurnCounterClockwise() { facing = facing.CounterClockwise(); }

void UnitState::ToggleFormation()
{
    flags ^= UnitFlag::Travel;
    // Cleared whichever way the travel bit flipped: a unit in square goes into travel formation
    // with the square bit gone.
    flags &= ~(UnitFlag::Square | UnitFlag::Charging);
}

void UnitState::ToggleSquare()
{
    flags ^= UnitFlag::Square;
    // Travel is cleared on leaving square too, so two calls bring a unit that began in travel
    // formation back without it.
    flags &= ~UnitFlag::Travel;
}

void UnitState::MarkChanged(bool mark)
{
    // Must be read before the bit is set below; afterwards every unit would look disordered
    // already. With mark set, a unit that was disordered before keeps its SelfDisordered bit as it
    // stands, whether set or clear.
    const bool wasDisordered = (flags & UnitFlag::Disordered) != 0;
    flags |= UnitFlag::Disordered;
    if (!mark)
        flags2 &= ~UnitFlag2::SelfDisordered;
    else if (!wasDisordered)
        flags2 |= UnitFlag2::SelfDisordered;
}

bool UnitState::IsFanatical() const { return item && item->IsFanatical() && !(flags & UnitFlag::Skirmishers); }

bool UnitState::IsFormedInfantry() const
{
    return item && item->Arm() == ArmInfantry &&
           !(flags & (UnitFlag::Routed | UnitFlag::Travel | UnitFlag::Skirmishers));
}

int UnitState::Quality() const
{
    if (!item || (flags & UnitFlag::AnonymousLeader))
        return 1;
    return item->Quality();
}

XCString UnitState::DisplayName() const
{
    if (!item)
        return "None";
    if (IsLeader(item) && (flags & UnitFlag::AnonymousLeader))
        return "Col. Anonymous";
    return item->Name();
}

Item* UnitState::Formation() const
{
    if (!item)
        return nullptr;
    Item* parent = item->Parent();
    if (!parent)
        return item;
    // An acting commander counts one level higher: a leader under A, which lies under B, belongs
    // to B while ActingHigher is set and to A otherwise. If A has no parent, the answer stays A.
    if (IsLeader(item) && item->IsCommander() && (flags & UnitFlag::ActingHigher) && parent->Parent())
        return parent->Parent();
    return parent;
}

bool UnitState::IsCommandingLeader() const
{
    return IsLeader(item) && (item->IsCommander() || (flags & (UnitFlag::AnonymousLeader | UnitFlag::ActingHigher)));
}

bool UnitState::IsDirectCommanderOf(const Item* other) const
{
    if (!IsCommandingLeader())
        return false;
    // Climbs from other itself and stops at the first formation that has a leader. If A has none
    // and its parent B has one, B's commander directly commands the pieces in A, while a commander
    // above B does not. A null other skips the loop and gives false.
    for (const Item* formation = other; formation; formation = formation->Parent())
        if (formation->HasLeader())
            return formation == Formation();
    return false;
}

bool UnitState::CommandsParentOf(const Item* other) const { return other && IsDirectCommanderOf(other->Parent()); }

bool UnitState::IsSuperiorOf(const Item* other) const
{
    if (!IsCommandingLeader() || !other || !other->Parent())
        return false;
    // Cannot be null here, because IsCommandingLeader has already required an item.
    const Item* commanded = Formation();
    const Item* parent = other->Parent();
    return commanded != parent && commanded->Contains(parent);
}

std::ostream& UnitState::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    std::string text;
    AppendTo(text, oob);
    // The line is built whole and sent with an unformatted write, so a field width or fill set on
    // the stream cannot alter it.
    return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void UnitState::AppendTo(std::string& text, const OrderOfBattle& oob) const
{
    oob.AppendPath(text, item);
    for (const long long value : LineValues()) {
        text += ' ';
        AppendDecimal(text, value);
    }
}

std::array<long long, 7> UnitState::LineValues() const
{
    // The order must match the reads in Read. The wide type keeps a flag word with the top bit set
    // positive: CarriesBoats alone is written as 2147483648. Only the written copy loses the
    // committed bit.
    return {facing.Value(), position.Value(), strength,
            fatigue,        movementUsed,     flags & ~static_cast<unsigned>(UnitFlag::Committed),
            flags2};
}

bool UnitState::Read(std::istream& in, const OrderOfBattle& oob, bool readSecondWord, XCString* pathRead)
{
    XCString ownPath;
    XCString& path = pathRead ? *pathRead : ownPath;
    path.Read(in);
    if (in.fail() || path.Length() > MaxPathLength) {
        in.setstate(std::ios::failbit);
        return false;
    }
    Item* found = oob.FindByPath(path.Text());
    // This refusal sets no failbit, leaves the numbers of the line unread and changes no field of
    // the unit. A null result is no refusal: the record then goes without an item and its numbers
    // are still read.
    if (found && found->Kind() <= LastFormationKind)
        return false;
    // From here on fields are overwritten as they are read, so a later false can leave the unit
    // partly changed.
    item = found;
    int facingValue = 0;
    int positionValue = 0;
    ReadIntRef(in, facingValue);
    ReadIntRef(in, positionValue);
    ReadIntRef(in, strength);
    ReadIntRef(in, fatigue);
    ReadIntRef(in, movementUsed);
    // Read as unsigned because the highest flag bit does not fit a signed int.
    ReadUnsigned(in, flags);
    if (readSecondWord)
        ReadUnsigned(in, flags2);
    if (in.fail())
        return false;
    // A negative strength is damage, not a value: taken as 0 it would be written as 0 and
    // come back from the next load as the item's full strength.
    if (!TakeDirection(facingValue, facing) || !TakeDirection(positionValue, position) || strength < 0) {
        in.setstate(std::ios::failbit);
        return false;
    }
    // With an item of strength 500, a stored 620 becomes 500 and 350 stays. Leaders are exempt
    // because their strength holds a command value.
    if (item && !IsLeader(item) && strength > item->Strength())
        strength = item->Strength();
    // Zero stands for full strength, here for leaders too.
    if (item && strength == 0)
        strength = item->Strength();
    return true;
}

std::uint32_t UnitEventSeed(const UnitState& unit, int a1, int a2, int b1, int b2, int salt)
{
    // Unsigned addition wraps without error, and the order of the terms does not matter, so
    // swapping the pair a1, a2 with b1, b2 gives the same seed.
    std::uint32_t seed = static_cast<std::uint32_t>(WeekOfYear());
    seed += static_cast<std::uint32_t>(salt);
    seed += HashName(unit.DisplayName().Text());
    seed += static_cast<std::uint32_t>(PackPair(unit.strength, unit.fatigue));
    seed += static_cast<std::uint32_t>(PackPair(a1, a2));
    seed += static_cast<std::uint32_t>(PackPair(b1, b2));
    // The whole word counts, including the committed bit that the line form drops: setting that
    // bit between two calls moves the seed by 128.
    seed += unit.flags;
    return seed;
}
