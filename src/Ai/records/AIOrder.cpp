// An order's construction, its targets and scan direction, and its checked line text.
#include "AIOrder.h"

#include "GameMath.h"
#include "Map.h"
#include "OrderOfBattle.h"
#include "RecordTexts.h"
#include "TextHelpers.h"
#include "XCString.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool CheckHex(const HexPos& hex, const char* what, const Map& map, std::string& why)
{
    // A default HexPos stands for "no hex" and passes before the map is asked, so an order without
    // an objective or a leader hex stays readable.
    if (hex == HexPos() || map.IsOnMap(hex.x, hex.y))
        return true;
    // Appended piece by piece: "text" + std::string&& trips a false overlap warning of GCC 12.
    why = what;
    why.append(" ").append(HexText(hex.x, hex.y)).append(" is off the ");
    why.append(std::to_string(map.Width())).append(" x ").append(std::to_string(map.Height())).append(" map");
    return false;
}

bool CheckRange(int value, int low, int high, const char* what, std::string& why)
{
    // Both ends belong to the range, so a caller passes the last valid value and not the one after
    // it.
    if (value >= low && value <= high)
        return true;
    why = std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
          std::to_string(high) + ")";
    return false;
}

// Fails the stream and says why.
bool Refuse(std::istream& in, std::string& why, const std::string& text)
{
    // The stream is failed even where every number could be parsed, so that a caller testing only
    // the stream also sees the refusal. The result is always false, which lets Read refuse in a
    // single return.
    in.setstate(std::ios::failbit);
    why = text;
    return false;
}

} // namespace

AIOrder::AIOrder(Item* item, int kind, int objectiveX, int objectiveY, const HexBox& area, const UnitState& leader,
                 int leaderX, int leaderY, unsigned flags)
    : item(item),
      kind(kind),
      objective(objectiveX, objectiveY),
      area(area),
      leader(leader),
      leaderHex(leaderX, leaderY),
      flags(flags)
{
    // The direction is derived from the area as it is now. Widening or clearing the area later
    // does not turn it; only SetTarget works it out again.
    const HexPos centre = AreaCentre();
    direction = DirectionCode(centre.x, centre.y, objectiveX, objectiveY);
}

void AIOrder::SetTarget(int newKind, int x, int y, int newSequence)
{
    kind = newKind;
    objective = HexPos(x, y);
    const HexPos centre = AreaCentre();
    direction = DirectionCode(centre.x, centre.y, x, y);
    sequence = newSequence;
}

void AIOrder::SetLeader(const UnitState& record, int x, int y)
{
    leader = record;
    leaderHex = HexPos(x, y);
}

int AIOrder::DirectionCode(int fromX, int fromY, int toX, int toY)
{
    // The difference of two ints can exceed an int, so both are widened before subtracting.
    const long long dx = static_cast<long long>(toX) - fromX;
    const long long dy = static_cast<long long>(toY) - fromY;
    // From (10, 10) to (14, 7), dx = 4 and dy = -3 give 1 + 0 + 4 = 5. Equal points give 4, since
    // 0 >= 0 holds, and the largest sum is 7, which is LastDirection.
    return (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0) + (std::llabs(dx) >= std::llabs(dy) ? 4 : 0);
}

std::ostream& AIOrder::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    XCString path = oob.PathOf(item);
    // The line has to begin with a word even when the item has no path; otherwise the kind would
    // stand in the path's place.
    if (path.Length() == 0)
        path = "0";
    path.Write(out);
    out << ' ';
    // Fields carry no names in the text, so their order here and in Read must change together.
    RecordText::WriteInts(out, {kind, objective.x, objective.y});
    out << ' ';
    area.Write(out);
    out << ' ';
    leader.Write(out, oob);
    out << ' ';
    RecordText::WriteInts(out, {direction, leaderHex.x, leaderHex.y});
    out << ' ';
    // The sequence number is not part of the line: a side's list is written in sequence order.
    RecordText::WriteUnsigned(out, flags & AIOrderFlag::Known);
    return out;
}

// The values are gathered in a local order and assigned to this one only after the last check, so
// each early return leaves the order as it was.
bool AIOrder::Read(std::istream& in, const OrderOfBattle& oob, bool withSecondFlags, const Map& map, std::string& why)
{
    XCString path;
    path.Read(in);
    if (in.fail())
        return Refuse(in, why,
                      in.eof() ? "the order line is missing" : "the order's item path is longer than the line allows");
    if (path.Length() > MaxPathLength)
        return Refuse(in, why, "the order's item path is longer than " + std::to_string(MaxPathLength) + " characters");
    AIOrder read;
    read.item = oob.FindByPath(path.Text());
    if (!read.item)
        return Refuse(in, why, "the order's item path " + Quoted(path.Text()) + " names no item");
    ReadIntRef(in, read.kind);
    read.objective.Read(in);
    read.area.Read(in);
    // One test covers the three reads above: once a stream has failed it stays failed, so a bad
    // kind is still seen here.
    if (in.fail())
        return Refuse(in, why, "the order's kind, objective or area is damaged");
    // The leader record is tested apart from the numbers around it so that the message can name
    // it.
    if (!read.leader.Read(in, oob, withSecondFlags))
        return Refuse(in, why, "the order's leader record is damaged");
    std::uint32_t flagWord = 0;
    ReadIntRef(in, read.direction);
    read.leaderHex.Read(in);
    RecordText::ReadUnsigned(in, flagWord);
    if (in.fail())
        return Refuse(in, why, "the order's direction, leader hex or flags are damaged");
    std::string problem;
    // The tests stop at the first failure, so problem holds the message of exactly one of them.
    // They come after all the reading, when each value is known to have been parsed.
    if (!CheckRange(read.kind, AIOrderKind::First, AIOrderKind::Last, "the order kind", problem) ||
        !CheckHex(read.objective, "the objective", map, problem) || !read.area.FitsMap(map, problem) ||
        !CheckRange(read.direction, 0, LastDirection, "the direction", problem) ||
        !CheckHex(read.leaderHex, "the leader hex", map, problem))
        return Refuse(in, why, problem);
    // Known is 0x1 | 0x2 = 3, so a flag word of 4 is refused while 0 to 3 pass. Write masks with
    // the same constant, so a new flag has to be added to Known to be saved and read back.
    if (flagWord & ~AIOrderFlag::Known)
        return Refuse(in, why, "the order's flags " + std::to_string(flagWord) + " hold an unknown bit");
    read.flags = flagWord;
    *this = read;
    return true;
}
