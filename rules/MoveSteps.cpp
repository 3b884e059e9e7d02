// The obstruction tests of a step, shared by the move commands and the path searches.
#include "Move.h"

#include "OptionalRule.h"

bool Move::IsObstructedHex(int x, int y, bool strict) const
{
    if (!IsOnMap(x, y))
        return false;
    if (HasFortification(x, y, FortificationBits::Abatis | FortificationBits::Trench))
        return true;
    return (strict || (_rules & OptionalRule::ColumnMovementRestriction)) && IsDisorderTerrain(x, y, strict);
}

bool Move::IsObstructedStep(int fromX, int fromY, int toX, int toY, bool strict) const
{
    if (IsObstructedHex(toX, toY, strict))
        return true;
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return strict && d.IsHexside() && IsOnMap(fromX, fromY) && IsObstructedHexside(fromX, fromY, d, _season);
}
