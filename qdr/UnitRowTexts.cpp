// The row texts of the unit icon lists and their fog-of-war rules.
#include "UnitRowTexts.h"

#include "CompoundItem.h"
#include "Item.h"
#include "Map.h"
#include "Sides.h"
#include "UnitState.h"

namespace {

// Builds the row texts of the unit lists from a unit and a few facts about fog that the caller has
// gathered. The functions keep no state, and the selection and target lists share IsHiddenUnit, so
// both hide a unit by the same rule.
QString Latin1(const XCString& text) { return QString::fromLatin1(text.Text()); }

bool IsLeader(const UnitState& unit) { return unit.item && unit.item->Kind() == KindLeader; }

// Counts the formations above the item, not the item itself, so a top formation gives 0.
int AncestorCount(const Item& item)
{
    int count = 0;
    for (const Item* parent = item.Parent(); parent; parent = parent->Parent())
        ++count;
    return count;
}

} // namespace

int UnitSide(const UnitState& unit) { return unit.item ? SideOfSlot(unit.item->NationSlot()) : -1; }

QString UnitName(const UnitState& unit) { return Latin1(unit.DisplayName()); }

QString LeaderRowText(const UnitState& leader)
{
    QString text = UnitName(leader);
    const Item* parent = leader.item ? leader.item->Parent() : nullptr;
    // A parent two levels below the top has two ancestors, so four blanks follow the comma.
    // Without a parent the text is the name alone.
    if (parent && parent != leader.item)
        text += ", " + QString(2 * AncestorCount(*parent), ' ') + Latin1(parent->Name());
    return text;
}

QString GunRowText(const UnitState& gun, int x, int y)
{
    const QString name = gun.item ? Latin1(gun.item->Name()) : UnitName(gun);
    return name + Latin1(AtHexText(x, y));
}

QString CounterRowText(const UnitState& unit) { return UnitName(unit); }

QString SelectionRowText(const UnitState& unit, bool sideFogged, bool inEnemyZoc)
{
    if (IsHiddenUnit(sideFogged, inEnemyZoc))
        return "Unknown";
    QString text;
    if (!IsLeader(unit)) {
        if (sideFogged) {
            text = "[???] ";
        } else {
            // A strength of 450 with weapon letter A gives "[450A] "; a blank weapon letter is
            // left out and gives "[450] ".
            text = "[" + QString::number(unit.strength);
            if (unit.item && unit.item->Weapon() != ' ')
                text += QChar::fromLatin1(unit.item->Weapon());
            text += "] ";
        }
    }
    text += UnitName(unit);
    const Item* formation = unit.Formation();
    if (formation && formation != unit.item)
        text += ", " + Latin1(formation->Name());
    return text;
}

bool IsHiddenUnit(bool sideFogged, bool inEnemyZoc) { return sideFogged && !inEnemyZoc; }

bool IsMarkedTarget(const UnitState& unit, bool sideFogged)
{
    // Ammunition is a fact that fog conceals, so it marks a row only for a side without fog; being
    // uncrewed marks it either way.
    const bool shortOfAmmunition = unit.flags & (UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition);
    return (shortOfAmmunition && !sideFogged) || (unit.flags & UnitFlag::Uncrewed);
}

std::vector<QString> TargetRowTexts(const XCList<UnitState>& units, int front,
                                    const std::function<bool(const UnitState&)>& hidden)
{
    std::vector<QString> rows;
    // The position counts leaders too, though they add no row. With a leader first, then two other
    // units, and front 2, just the second unit is listed. Because counting starts at 1, a front of
    // 0 never stops the loop.
    int position = 1;
    for (const auto* node = units.First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        if (!IsLeader(unit))
            rows.push_back(hidden(unit) ? QString("Unknown") : UnitName(unit));
        if (position == front)
            break;
    }
    return rows;
}
