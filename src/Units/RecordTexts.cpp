// The texts of unit groups, reinforcements, leader casualties, releases and withdrawals
// in battle files and messages: their writers and their checked readers.
#include "RecordTexts.h"
#include "TextHelpers.h"

#include "GameMath.h"
#include "Item.h"
#include "OrderOfBattle.h"

#include <charconv>
#include <iomanip>
#include <string>

namespace {

// A date, a percentage and an item path: the head of release and withdrawal texts.
struct ScheduleHead {
    Date date;
    int chance = 0;
    Item* organisation = nullptr;
};

// Called after one or more extractions: a failed stream stays failed, so one check can cover
// several reads. It returns true on failure and leaves why alone otherwise.
bool Failed(std::istream& in, std::string& why, const char* what)
{
    // The end of the text alone is no failure, since a number that is the last thing in the text
    // reads well and still sets the end state.
    if (!in.fail())
        return false;
    why = in.eof() ? std::string("the text ends inside ") + what
                   : std::string(what) + " holds a missing or damaged value";
    return true;
}

// Reads a count and refuses it outside 0..limit, so that the callers' loops run on a bounded
// number. An out-of-range value is still left in count; only the result tells whether it may be
// used.
bool ReadCount(std::istream& in, int limit, const char* what, int& count, std::string& why)
{
    ReadIntRef(in, count);
    if (Failed(in, why, what))
        return false;
    if (!InRange(count, 0, limit)) {
        why = std::string(what) + " gives a count of " + std::to_string(count) + "; it must lie in 0.." +
              std::to_string(limit);
        return false;
    }
    return true;
}

// Works like ReadCount but names the field in its message. The limit is a parameter because a
// reinforcement's bonus passes through here too, with a smaller limit than the percentages.
bool ReadPercent(std::istream& in, const char* what, const char* field, int limit, int& value, std::string& why)
{
    ReadIntRef(in, value);
    if (Failed(in, why, what))
        return false;
    if (!InRange(value, 0, limit)) {
        why = std::string(what) + " gives a " + field + " of " + std::to_string(value) + "; it must lie in 0.." +
              std::to_string(limit);
        return false;
    }
    return true;
}

// Reads in the order that WriteScheduleHead writes: date, chance, path. Each part is checked
// before the next is read, so why names the first thing that was wrong.
bool ReadScheduleHead(std::istream& in, const OrderOfBattle& oob, const char* what, ScheduleHead& head,
                      std::string& why)
{
    head.date.Read(in);
    if (Failed(in, why, what))
        return false;
    if (!ReadPercent(in, what, "chance", RecordText::MaxPercent, head.chance, why))
        return false;
    XCString path;
    path.Read(in);
    if (Failed(in, why, what))
        return false;
    // An unknown path is refused here, so a head that was read successfully has a non-null
    // organisation, which the order of battle supplies and the record merely points to.
    head.organisation = oob.FindByPath(path.Text());
    if (!head.organisation) {
        why = std::string(what) + " names \"" + path.Text() + "\", which is no item of the order of battle";
        return false;
    }
    return true;
}

// The date, chance and item path of a release or withdrawal.
void WriteScheduleHead(std::ostream& out, const OrderOfBattle& oob, const Date& date, int chance,
                       const Item* organisation)
{
    date.Write(out);
    out << ' ';
    WriteInt(out, chance);
    out << ' ';
    XCString path = oob.PathOf(organisation);
    // An empty path would leave a gap where the readers expect a word, so a 0 stands in its place.
    if (path.Length() == 0)
        path = "0";
    path.Write(out);
}

// The struct readers: the checked reader without its reason.
template <typename Record, typename Reader>
bool ReadQuietly(Reader read, std::istream& in, const OrderOfBattle& oob, int version, Record& record)
{
    std::string why;
    return read(in, oob, version, record, why);
}

// The group text of files before version 4: a facing and the item paths of the units.
bool ReadOldGroupUnits(std::istream& in, const OrderOfBattle& oob, int count, UnitGroup& group, std::string& why)
{
    int facingValue = 0;
    ReadIntRef(in, facingValue);
    if (Failed(in, why, "a unit group"))
        return false;
    // The old texts may give no facing at all, which becomes Up; any other value must be one of
    // the six hexsides.
    const Direction facing = facingValue == Direction::None ? Direction(Direction::Up) : Direction(facingValue);
    if (!facing.IsHexside()) {
        why = "a unit group gives the facing " + std::to_string(facingValue) + ", which is no direction";
        return false;
    }
    for (int n = 0; n < count; ++n) {
        XCString path;
        path.Read(in);
        if (Failed(in, why, "a unit group"))
            return false;
        Item* item = oob.FindByPath(path.Text());
        // This relies on the order of the item kinds: everything up to LastFormationKind is a
        // formation, which cannot stand in a hex as a unit record.
        if (!item || item->Kind() <= LastFormationKind) {
            why = std::string("a unit group names \"") + path.Text() + "\", which is no unit, leader, wagon or ship";
            return false;
        }
        // The old text holds just the path for each unit, so the item and the shared facing are
        // set and the other fields keep what the constructor gives them.
        UnitState unit(item);
        unit.facing = facing;
        group.units.Append(unit);
    }
    return true;
}

bool ReadGroupUnits(std::istream& in, const OrderOfBattle& oob, int version, int count, UnitGroup& group,
                    std::string& why)
{
    for (int n = 0; n < count; ++n) {
        UnitState unit;
        if (!RecordText::ReadUnitLine(in, oob, version, unit, why))
            return false;
        // ReadUnitLine accepts a path that names nothing and leaves the item null; a group has no
        // use for such a record, so the whole group is refused.
        if (!unit.item) {
            why = "a unit line of a unit group names no item of the order of battle";
            return false;
        }
        // Must follow the item check and the reading of the flags, since it decides by both.
        RecordText::AddTravelFlag(unit);
        group.units.Append(unit);
    }
    return true;
}

bool ReadEntries(std::istream& in, int count, Reinforcement& reinforcement, std::string& why)
{
    for (int n = 0; n < count; ++n) {
        ReinforcementEntry entry;
        entry.hex.Read(in);
        // The hex is checked before the percent is read, so damage in either one ends the loop
        // with its own reason. Entries appended so far sit in the caller's fresh record, which is
        // then dropped.
        if (Failed(in, why, "a reinforcement entry") ||
            !ReadPercent(in, "a reinforcement entry", "percent", RecordText::MaxPercent, entry.percent, why))
            return false;
        reinforcement.entries.Append(entry);
    }
    return true;
}

} // namespace

namespace RecordText {

std::istream& ReadUnsigned(std::istream& in, std::uint32_t& value)
{
    // Twelve characters leave room for the longest 32-bit value, the ten digits of 4294967295, and
    // keep a damaged text from being gathered into one huge word.
    std::string word;
    in >> std::setw(12) >> word;
    if (in.fail())
        return in;
    std::uint32_t read = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, read);
    // The whole word must be the number: 12x stops before the end, 4294967296 is out of range, and
    // a minus sign is refused. The stream is failed so that callers can test it with Failed, and
    // value keeps its old content.
    if (word.empty() || word.front() == '-' || result.ec != std::errc() || result.ptr != end) {
        in.setstate(std::ios::failbit);
        return in;
    }
    value = read;
    return in;
}

void WriteUnsigned(std::ostream& out, std::uint32_t value)
{
    // Sixteen characters exceed the ten digits a 32-bit value can need, so the conversion cannot
    // run out of room. It adds no terminating zero, hence the write by length.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.write(digits, result.ptr - digits);
}

void WriteInts(std::ostream& out, std::initializer_list<int> values)
{
    // Empty for the first value and a blank from then on, so 3 and 4 give "3 4" and an empty list
    // writes nothing.
    const char* separator = "";
    for (const int value : values) {
        out << separator;
        WriteInt(out, value);
        separator = " ";
    }
}

bool ReadUnitLine(std::istream& in, const OrderOfBattle& oob, int version, UnitState& unit, std::string& why,
                  XCString* pathRead)
{
    // Read into a local record, so the caller's unit is unchanged when the line is refused.
    UnitState read;
    if (!read.Read(in, oob, version >= SecondFlagWordVersion, pathRead)) {
        // The end of the text is asked first because running out of text usually sets the fail
        // state as well. A refusal with neither state set comes from the line's meaning, not its
        // form.
        if (in.eof())
            why = "the text ends inside a unit line";
        else if (in.fail())
            why =
                "a unit line holds a missing or damaged value, an over-long path or a facing or position that "
                "is no direction";
        else
            why = "a unit line names a formation where a unit, leader, wagon or ship belongs";
        // A line refused for its meaning leaves the stream good, so it is failed here to make each
        // refusal look the same to whoever tests the stream.
        in.setstate(std::ios::failbit);
        return false;
    }
    unit = read;
    return true;
}

void AddTravelFlag(UnitState& unit)
{
    // The item may be null after ReadUnitLine, so it is tested before its kind. Flags are only
    // added here; a travel flag already set on other units stays.
    const bool leaderOrWagon = unit.item && (unit.item->Kind() == KindLeader || unit.item->Kind() == KindSupply);
    if (leaderOrWagon || (unit.flags & UnitFlag::Skirmishers))
        unit.flags |= UnitFlag::Travel;
}

bool ReadGroup(std::istream& in, const OrderOfBattle& oob, int version, UnitGroup& group, std::string& why)
{
    // The group is built in a local record and copied out at the end, so a refusal halfway through
    // the units leaves the caller's group as it was.
    UnitGroup read;
    int count = 0;
    ReadIntRef(in, read.id);
    read.hex.Read(in);
    if (Failed(in, why, "a unit group") || !ReadCount(in, MaxGroupUnits, "a unit group", count, why))
        return false;
    // From version 4 on, full unit lines follow the count; before that, one facing for the group
    // and then bare paths. Both readers expect the count to be consumed and within its limit.
    const bool done = version >= UnitLineGroupVersion ? ReadGroupUnits(in, oob, version, count, read, why)
                                                      : ReadOldGroupUnits(in, oob, count, read, why);
    if (!done)
        return false;
    group = read;
    return true;
}

bool ReadReinforcement(std::istream& in, const OrderOfBattle& oob, int version, Reinforcement& reinforcement,
                       std::string& why)
{
    const char* what = "a reinforcement";
    Reinforcement read;
    read.arrival.Read(in);
    if (Failed(in, why, what) || !ReadPercent(in, what, "chance", MaxPercent, read.chance, why))
        return false;
    // Texts of versions 10 and 11 have entries but no bonus, so the bonus keeps its default and
    // nothing is consumed for it. Reading it there would swallow the group's id and shift every
    // later field.
    if (version >= BonusVersion && !ReadPercent(in, what, "bonus", MaxBonus, read.bonus, why))
        return false;
    // The same version goes down to the group, which chooses its own layout by it: a version 5
    // reinforcement has unit lines but neither bonus nor entries.
    if (!ReadGroup(in, oob, version, read.group, why))
        return false;
    // The entries come after the group's last unit, so they can be found only once the group has
    // been read in full.
    if (version >= EntriesVersion) {
        int count = 0;
        if (!ReadCount(in, MaxReinforcementEntries, what, count, why) || !ReadEntries(in, count, read, why))
            return false;
    }
    reinforcement = read;
    return true;
}

bool ReadLeaderCasualty(std::istream& in, const OrderOfBattle& oob, int version, LeaderCasualty& casualty,
                        std::string& why)
{
    const char* what = "a leader casualty";
    LeaderCasualty read;
    if (!ReadUnitLine(in, oob, version, read.unit, why))
        return false;
    // As in a group, a path that names nothing is an error here, because a casualty is of no use
    // without its leader.
    if (!read.unit.item) {
        why = "a leader casualty names no item of the order of battle";
        return false;
    }
    read.hex.Read(in);
    if (Failed(in, why, what))
        return false;
    // Version 1 texts end after the hex; fate and flag then keep the defaults of the record.
    if (version >= FateVersion) {
        int flag = 0;
        ReadIntRef(in, read.fate);
        ReadIntRef(in, flag);
        if (Failed(in, why, what))
            return false;
        // Read as a number and checked, so that a damaged value such as 7 is refused instead of
        // counting as true.
        if (!InRange(flag, 0, 1)) {
            why = "a leader casualty gives the flag " + std::to_string(flag) + "; it must be 0 or 1";
            return false;
        }
        read.flag = flag != 0;
    }
    casualty = read;
    return true;
}

bool ReadRelease(std::istream& in, const OrderOfBattle& oob, int version, Release& release, std::string& why)
{
    ScheduleHead head;
    if (!ReadScheduleHead(in, oob, "a release", head, why))
        return false;
    // Releases older than version 9 carry no flags and get 0, even if the caller's record held
    // others.
    std::uint32_t flags = 0;
    if (version >= ReleaseFlagsVersion) {
        ReadUnsigned(in, flags);
        if (Failed(in, why, "a release"))
            return false;
    }
    // Assigned only after the last read has succeeded, so a refused text changes nothing in the
    // caller's record.
    release.date = head.date;
    release.chance = head.chance;
    release.organisation = head.organisation;
    release.flags = flags;
    return true;
}

// The version is unnamed because a withdrawal's text is the same in all of them; it stays in the
// signature so that ReadQuietly can call each reader alike.
bool ReadWithdrawal(std::istream& in, const OrderOfBattle& oob, int, Withdrawal& withdrawal, std::string& why)
{
    ScheduleHead head;
    if (!ReadScheduleHead(in, oob, "a withdrawal", head, why))
        return false;
    withdrawal.date = head.date;
    withdrawal.chance = head.chance;
    withdrawal.organisation = head.organisation;
    return true;
}

} // namespace RecordText

std::ostream& UnitGroup::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    // The unit count goes last in the head because ReadGroup needs it to know how many unit lines
    // follow. This is the layout that is read from version 4 on.
    RecordText::WriteInts(out, {id, hex.x, hex.y, units.Count()});
    out << '\n';
    for (const auto* node = units.First(); node; node = node->_next) {
        out << "    ";
        node->_item.Write(out, oob);
        out << '\n';
    }
    return out;
}

bool UnitGroup::Read(std::istream& in, const OrderOfBattle& oob, int version)
{
    // The reader fills a record of its own and assigns it on success, so this object is unchanged
    // when false comes back.
    return ReadQuietly(RecordText::ReadGroup, in, oob, version, *this);
}

std::ostream& Reinforcement::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    arrival.Write(out);
    out << ' ';
    // The bonus and the entries are written unconditionally, so this text reads back correctly
    // only with version 12 or later.
    RecordText::WriteInts(out, {chance, bonus});
    out << ' ';
    // The group ends with a line end, so the entry count starts a line of its own.
    group.Write(out, oob);
    out << "    ";
    WriteInt(out, entries.Count());
    out << '\n';
    for (const auto* node = entries.First(); node; node = node->_next) {
        out << "    ";
        RecordText::WriteInts(out, {node->_item.hex.x, node->_item.hex.y, node->_item.percent});
        out << '\n';
    }
    return out;
}

bool Reinforcement::Read(std::istream& in, const OrderOfBattle& oob, int version)
{
    return ReadQuietly(RecordText::ReadReinforcement, in, oob, version, *this);
}

std::ostream& LeaderCasualty::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    unit.Write(out, oob);
    out << ' ';
    // No line end is written, unlike for a release, so the caller has to separate this record from
    // the next. The flag goes out as 1 or 0, the two values the reader accepts.
    RecordText::WriteInts(out, {hex.x, hex.y, fate, flag ? 1 : 0});
    return out;
}

bool LeaderCasualty::Read(std::istream& in, const OrderOfBattle& oob, int version)
{
    return ReadQuietly(RecordText::ReadLeaderCasualty, in, oob, version, *this);
}

std::ostream& Release::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    WriteScheduleHead(out, oob, date, chance, organisation);
    out << ' ';
    // Written unconditionally, so the text must be read as version 9 or later.
    RecordText::WriteUnsigned(out, flags);
    out << '\n';
    return out;
}

bool Release::Read(std::istream& in, const OrderOfBattle& oob, int version)
{
    return ReadQuietly(RecordText::ReadRelease, in, oob, version, *this);
}

std::ostream& Withdrawal::Write(std::ostream& out, const OrderOfBattle& oob) const
{
    // The head is the entire text and ends without a line end, which is left to the caller.
    WriteScheduleHead(out, oob, date, chance, organisation);
    return out;
}

bool Withdrawal::Read(std::istream& in, const OrderOfBattle& oob, int version)
{
    return ReadQuietly(RecordText::ReadWithdrawal, in, oob, version, *this);
}
