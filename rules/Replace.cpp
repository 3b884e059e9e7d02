// The Replace layer: casualties, eliminations and the replacement of fallen commanders.
#include "Replace.h"

#include "CompoundItem.h"
#include "HexGeometry.h"
#include "Item.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <climits>
#include <vector>

namespace {

// Files before this version drop a processed casualty instead of marking it.
constexpr int CasualtyFlagVersion = 2;

// A record without an item gets -1, so ReplaceLeaders passes it over for either side.
int SideOfRecord(const UnitState& record) { return record.item ? SideOfSlot(record.item->NationSlot()) : -1; }

} // namespace

// Stores a copy of the record, so the casualty outlasts the leader's removal from the hex. The
// flag starts false, which leaves the entry open for ReplaceLeaders.
void Replace::AddCasualty(const UnitState& leader, int x, int y, int fate)
{
    LeaderCasualty casualty;
    casualty.unit = leader;
    casualty.hex = HexPos(x, y);
    casualty.fate = fate;
    casualty.flag = false;
    _leaderCasualties.Append(casualty);
}

void Replace::EliminateHex(int x, int y)
{
    XCList<UnitState>* units = UnitList(x, y);
    if (!units)
        return;
    // Units are entered as losses and copied to _eliminated, leaders become casualties. Both must
    // happen before Clear, which ends the records read here.
    for (const UnitState* record : HexRecords(x, y)) {
        if (Record::IsUnit(*record)) {
            AddLoss(record->item, x, y, record->strength, true, false);
            _eliminated.Append(*record);
        } else if (Record::IsLeader(*record)) {
            AddCasualty(*record, x, y, 0);
        }
    }
    units->Clear();
}

// Enters losses for the selected units and then removes the whole selection. Leaders in it vanish
// without a casualty, so a caller that wants one must add it first, as Overrun does. Removal comes
// last because positions would no longer fit afterwards.
void Replace::EliminateSelection(int x, int y, const int positions[], int count)
{
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (Record::IsUnit(*record)) {
            AddLoss(record->item, x, y, record->strength, true, false);
            _eliminated.Append(*record);
        }
    RemoveUnits(x, y, positions, count);
}

const XCString& Replace::ReplaceLeaders(XCString& report, XCList<HexPos>& changedHexes, int side)
{
    // A side other than 0 or 1 means the side now moving.
    if (side != 0 && side != 1)
        side = _side;
    report = "";
    XCString lines;
    XCList<LeaderCasualty>::Iterator it(_leaderCasualties);
    while (auto* node = it.Next()) {
        LeaderCasualty& casualty = node->_item;
        if (casualty.flag || SideOfRecord(casualty.unit) != side || !casualty.unit.IsCommandingLeader())
            continue;
        const XCString text = Replacement(casualty.unit, casualty.hex, changedHexes);
        // Without a successor the casualty stays open, so a later call tries it again.
        if (text.Length() == 0)
            continue;
        lines += text;
        if (_version < CasualtyFlagVersion)
            _leaderCasualties.Remove(node);
        else
            casualty.flag = true;
    }
    if (lines.Length() != 0) {
        report = ReplacedHeader;
        report += lines;
    }
    return report;
}

// Fills a vacancy in three ways, in this order: another leader of the same formation, an anonymous
// colonel for a brigade, or the best commander from one level below. An empty text means that
// nobody was found.
XCString Replace::Replacement(const UnitState& fallen, HexPos hex, XCList<HexPos>& changedHexes)
{
    const Item* formation = fallen.Formation();
    // A leader without a formation, or whose formation is his own item, has no post to fill.
    if (!formation || formation == fallen.item)
        return "";
    const int side = SideOfRecord(fallen);
    const Found successor = LeaderOfFormation(formation, fallen.item, side);
    if (successor.record) {
        TakeCommand(*successor.record);
        changedHexes.Append(successor.hex);
        return Line(fallen.item->Name(), successor.record->item->Name(), successor.hex);
    }
    if (formation->Kind() == KindBrigade)
        return ColonelReplacement(fallen, hex, formation, side, changedHexes);
    return SubordinateReplacement(fallen, hex, formation, side, changedHexes);
}

XCString Replace::ColonelReplacement(const UnitState& fallen, HexPos hex, const Item* brigade, int side,
                                     XCList<HexPos>& changedHexes)
{
    const Found colonel = PlaceAnonymousColonel(fallen, hex, brigade, side);
    if (!colonel.record)
        return "";
    changedHexes.Append(colonel.hex);
    // The colonel is built on the fallen leader's own item, so the item names would be the same.
    // Display names are used instead.
    return Line(fallen.DisplayName(), colonel.record->DisplayName(), colonel.hex);
}

XCString Replace::SubordinateReplacement(const UnitState& fallen, HexPos hex, const Item* formation, int side,
                                         XCList<HexPos>& changedHexes)
{
    const Found successor = BestSubordinate(formation, hex, side);
    // The fallen leader's own item is no successor to himself.
    if (!successor.record || successor.record->item == fallen.item)
        return "";
    changedHexes.Append(successor.hex);
    XCString text = Line(fallen.item->Name(), successor.record->item->Name(), successor.hex);
    // The subordinate's own command is filled before he moves up.
    text += Replacement(*successor.record, successor.hex, changedHexes);
    successor.record->flags =
        (successor.record->flags & ~UnitFlag::Detached) | UnitFlag::Travel | UnitFlag::ActingHigher;
    return text;
}

Replace::Found Replace::LeaderOfFormation(const Item* formation, const Item* fallen, int side)
{
    Found found;
    ForEachRecordOfSide(side, [&](UnitState& record, int x, int y) {
        // The visit cannot be broken off, so the test for an empty result keeps the first match.
        if (!found.record && Record::IsLeader(record) && record.item != fallen && record.item->Parent() == formation) {
            found.record = &record;
            found.hex = HexPos(x, y);
        }
    });
    return found;
}

Replace::Found Replace::BestSubordinate(const Item* formation, HexPos hex, int side)
{
    Found best;
    int bestRating = INT_MIN;
    int bestDistance = INT_MAX;
    ForEachRecordOfSide(side, [&](UnitState& record, int x, int y) {
        // Candidates are commanders whose item lies two levels below the formation, as the leaders
        // of its direct subformations do. The first parent is tested before its own parent is
        // read.
        if (!Record::IsLeader(record) || Record::HasFlags(record, UnitFlag::AnonymousLeader) ||
            !record.item->IsCommander() || !record.item->Parent() || record.item->Parent()->Parent() != formation)
            return;
        const int rating = record.item->Strength();
        const int distance = HexDistance(x, y, hex.x, hex.y);
        // Rating goes before distance: a 4 at 9 hexes beats a 3 next door, and of two 4s at 5 and
        // 2 hexes the nearer wins. On a full tie the first one visited stays.
        if (rating > bestRating || (rating == bestRating && distance < bestDistance)) {
            best.record = &record;
            best.hex = HexPos(x, y);
            bestRating = rating;
            bestDistance = distance;
        }
    });
    return best;
}

// Puts a new leader record in the hex nearest to the fallen leader that holds a unit of the
// brigade. Equal distances go to the hex met first, by x and then y.
Replace::Found Replace::PlaceAnonymousColonel(const UnitState& fallen, HexPos hex, const Item* brigade, int side)
{
    Found nearest;
    int nearestDistance = INT_MAX;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != side)
                continue;
            bool holdsUnit = false;
            for (const UnitState* record : HexRecords(x, y))
                holdsUnit = holdsUnit || (Record::IsUnit(*record) && record->item->Parent() == brigade);
            const int distance = HexDistance(x, y, hex.x, hex.y);
            if (holdsUnit && distance < nearestDistance) {
                nearest.hex = HexPos(x, y);
                nearestDistance = distance;
            }
        }
    // No unit of the brigade is left on the map. The empty record tells the caller that nobody
    // takes over.
    if (nearestDistance == INT_MAX)
        return nearest;
    XCList<UnitState>& units = _hexUnits[nearest.hex.x][nearest.hex.y];
    UnitState colonel(fallen.item);
    colonel.flags |= UnitFlag::AnonymousLeader;
    if (Record::IsInTravel(fallen))
        colonel.flags |= UnitFlag::Travel;
    // First() cannot be null, as the chosen hex holds at least one unit.
    colonel.facing = units.First()->_back->_item.facing;
    AssignPositionSlot(colonel, nearest.hex.x, nearest.hex.y);
    // Points to the record inside the list and not to the local colonel, which ends with this
    // call.
    nearest.record = &units.Prepend(colonel)->_item;
    return nearest;
}

XCString Replace::Line(const XCString& fallen, const XCString& successor, HexPos hex)
{
    XCString line = fallen;
    line += " with ";
    line += successor;
    line += AtHexText(hex.x, hex.y);
    line += "\n";
    return line;
}

// Unlike the flags set in SubordinateReplacement, Detached is left as it is.
void Replace::TakeCommand(UnitState& leader) { leader.flags |= UnitFlag::Travel | UnitFlag::ActingHigher; }
