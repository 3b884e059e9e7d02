// A unit's line: "U", strength, quality (negative for a fanatical unit), type letter,
// weapon, number, icon and name; the type letter carries the arm and the kind flags.
#include "UnitItem.h"

#include "GameMath.h"
#include "ItemReader.h"

#include <cstdlib>
#include <string>

namespace {
// Files of version 1 count the men of infantry and cavalry in units of 25.
constexpr int OldFormatMenFactor = 25;
} // namespace

UnitItem::UnitItem(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat)
    : Item(nationCode, nationSlot, parent, oldFormat)
{
}

// Turns one type letter into an arm and its kind flags. _fanatical stays untouched because it
// comes from the sign of the quality and not from the letter.
bool UnitItem::SetType(char letter)
{
    // Arm and flags go back to plain infantry first, so a case names only what it turns on: "F"
    // read after an earlier "L" gives guard and two-rank infantry, with neither the cavalry arm
    // nor the light flag left over. An unknown letter leaves this plain infantry state behind and
    // returns false.
    _arm = ArmInfantry;
    _light = _militia = _guard = _twoRankLine = _restricted = false;
    _skirmisher = _pioneer = _dragoon = _emplaced = false;
    switch (letter) {
    case 'I': break;
    case 'G': _guard = true; break;
    case 'F': _guard = _twoRankLine = true; break;
    case 'T': _twoRankLine = true; break;
    case 'V': _light = true; break;
    case 'U': _light = _twoRankLine = true; break;
    case 'M': _militia = true; break;
    case 'R': _restricted = true; break;
    case 'S': _skirmisher = true; break;
    case 'P': _pioneer = true; break;
    case 'A': _arm = ArmArtillery; break;
    case 'B':
        _arm = ArmArtillery;
        _light = true;
        break;
    case 'E':
        _arm = ArmArtillery;
        _emplaced = true;
        break;
    case 'C': _arm = ArmHorseArtillery; break;
    case 'H': _arm = ArmCavalry; break;
    case 'L':
        _arm = ArmCavalry;
        _light = true;
        break;
    case 'K':
        _arm = ArmCavalry;
        _light = _militia = true;
        break;
    case 'D':
        _arm = ArmCavalry;
        _dragoon = true;
        break;
    default: return false;
    }
    return true;
}

// The reverse of SetType for infantry. Letters that set two flags must be tested before those that
// set one: "F" (guard and two-rank) ahead of "T", and "U" (light and two-rank) ahead of "V".
// Testing light first would write a "U" unit as "V" and lose its two-rank flag at the next read.
char UnitItem::InfantryLetter() const
{
    if (_guard)
        return _twoRankLine ? 'F' : 'G';
    if (_twoRankLine)
        return _light ? 'U' : 'T';
    if (_light)
        return 'V';
    if (_militia)
        return 'M';
    if (_restricted)
        return 'R';
    if (_skirmisher)
        return 'S';
    if (_pioneer)
        return 'P';
    return 'I';
}

char UnitItem::ArtilleryLetter() const
{
    if (_light)
        return 'B';
    if (_emplaced)
        return 'E';
    return 'A';
}

// Militia comes before light because "K" sets both flags; the other way round it would be written
// as "L".
char UnitItem::CavalryLetter() const
{
    if (_militia)
        return 'K';
    if (_light)
        return 'L';
    if (_dragoon)
        return 'D';
    return 'H';
}

char UnitItem::TypeLetter() const
{
    switch (_arm) {
    case ArmArtillery: return ArtilleryLetter();
    case ArmHorseArtillery: return 'C';
    case ArmCavalry: return CavalryLetter();
    default: return InfantryLetter();
    }
}

bool UnitItem::Read(ItemReader& in)
{
    XCString type;
    if (!in.Number(_strength, "strength of a unit", 0, MaxItemStrength))
        return false;
    // The sign marks a fanatical unit, so that "-0" keeps the mark too.
    const bool fanatical = in.NextIsNegative();
    if (!in.Number(_quality, "quality of a unit", -MaxItemQuality, MaxItemQuality) ||
        !in.Field(type, "type letter of a unit"))
        return false;
    // The length test comes first, so the letter is only taken from a text of exactly one
    // character; "GF" is refused and not read as "G".
    if (type.Length() != 1 || !SetType(type.Text()[0]))
        return in.Refuse(std::string("unknown unit type \"") + type.Text() + "\"");
    _fanatical = fanatical;
    // The sign now lives in _fanatical: a quality of -5 is held as fanatical with quality 5, and
    // Write puts the "-" back.
    _quality = std::abs(_quality);
    if (!in.Character(_weapon, "weapon of a unit") || !in.Number(_number, "number of a unit", 0, MaxItemPicture) ||
        !in.Number(_icon, "icon of a unit", 0, MaxItemPicture))
        return false;
    // This needs the arm that SetType has set, since guns are not scaled. The limit is tested
    // before the multiplication, so the product stays within MaxItemStrength; 12 in a version-1
    // file becomes 300 men.
    if (_oldFormat && (_arm == ArmInfantry || _arm == ArmCavalry)) {
        if (_strength > MaxItemStrength / OldFormatMenFactor)
            return in.Refuse("the strength of a unit of a version-1 file must be 0 to " +
                             std::to_string(MaxItemStrength / OldFormatMenFactor) + ", not " +
                             std::to_string(_strength));
        _strength *= OldFormatMenFactor;
    }
    ReadName(in);
    return true;
}

void UnitItem::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << "U ";
    WriteInt(out, _strength) << ' ';
    // The sign is written on its own because a fanatical unit of quality 0 must come out as "-0",
    // which Read recognises by its sign.
    if (_fanatical)
        out << '-';
    WriteInt(out, _quality) << ' ' << TypeLetter() << ' ' << _weapon << ' ';
    WriteInt(out, _number) << ' ';
    WriteInt(out, _icon);
    WriteName(out);
}

bool UnitItem::IsGun() const { return _arm == ArmArtillery || _arm == ArmHorseArtillery; }

bool UnitItem::IsLightCavalry() const { return _arm == ArmCavalry && (_light || _militia); }
