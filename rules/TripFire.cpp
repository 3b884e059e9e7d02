// The TripFire layer: opportunity fire at enemy units entering a unit's reach.
#include "TripFire.h"

#include "HexGeometry.h"
#include "Item.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <random>

namespace {

// Settles which hexes are offered opportunity fire, in what order, with what chance and up to what
// range. HexesWithin gathers the hexes around the action. CandidateHexes passes them through the
// installed ordering function, by default this shuffle, while ClearTripFireMarks walks the same
// set unordered.
void ShuffleFromEntropy(std::vector<HexPos>& hexes)
{
    std::random_device entropy;
    std::mt19937 generator(entropy());
    std::shuffle(hexes.begin(), hexes.end(), generator);
}

} // namespace

TripFire::TripFire() : _orderCandidates(ShuffleFromEntropy) {}

bool TripFire::TripFireAllowed(int x, int y) const
{
    if (_rules & OptionalRule::ManualDefensiveFire)
        return false;
    // More than an eighth of the stacking limit in skirmishers draws fire whatever the skirmisher
    // rule says.
    if (SkirmisherStrength(x, y) > _parameters._maxStacking / 8)
        return true;
    const bool againstSkirmishers = !(_rules & OptionalRule::NoOpportunityFireAgainstSkirmishers);
    return AnyInHex(
        x, y, [&](const UnitState& r) { return Record::IsSkirmisher(r) ? againstSkirmishers : !Record::IsLeader(r); });
}

double TripFire::TripChance(int distance, bool committed, bool skirmishersOnly)
{
    // A committed target at distance 0 is certain to be fired at, which also avoids dividing by
    // zero. At distance 3 the chance is 1/3 for a committed target, 1/4 otherwise and 1/8 for
    // skirmishers alone.
    if (committed)
        return distance == 0 ? 1.0 : 1.0 / distance;
    const double chance = 1.0 / (distance + 1);
    return skirmishersOnly && distance > 2 ? chance / 2 : chance;
}

int TripFire::TripFireRange(const UnitState& unit) const
{
    if (!unit.item)
        return 0;
    const int maximum = MaxWeaponRange(unit.item->Weapon());
    // The added 1 keeps a short-ranged weapon in play: a maximum of 1 gives 1, and 10 gives 6.
    const int half = maximum / 2 + 1;
    const bool gun = unit.item->IsGun();
    const int side = SideOfSlot(unit.item->NationSlot());
    if (side < 0)
        return 0;
    if (AIMode(side) != 0)
        return gun && ArtilleryAmmoPlentiful(unit) ? maximum : half;
    switch (_autoFireRange[gun ? AutoFireArtillery : AutoFireOther][side]) {
    case 0: return gun ? 4 : 1;
    case 1: return half;
    default: return maximum;
    }
}

std::vector<HexPos> TripFire::HexesWithin(int x, int y) const
{
    std::vector<HexPos> hexes;
    int x0, x1, y0, y1;
    ClampRange(x, y, TripFireRadius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexDistance(hx, hy, x, y) <= TripFireRadius)
                hexes.emplace_back(hx, hy);
    return hexes;
}

std::vector<HexPos> TripFire::CandidateHexes(int x, int y)
{
    std::vector<HexPos> hexes = HexesWithin(x, y);
    if (_orderCandidates)
        _orderCandidates(hexes);
    return hexes;
}

void TripFire::ClearTripFireMarks(int x, int y)
{
    for (const HexPos& hex : HexesWithin(x, y))
        ClearUnitFlagsInHex(hex.x, hex.y, UnitFlag::OpportunityFired);
}
