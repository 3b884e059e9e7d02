// The Changes layer's extended lines and detachments: splitting a unit into an extended
// line and merging it back, sending out and recalling skirmishers and squadrons, and the
// searches for a detachment's parent and an extended line's partner.
#include "Changes.h"

#include "Item.h"
#include "RecordTraits.h"

#include <algorithm>

namespace {

// Men a detachment takes at the least, and a unit keeps at the least.
constexpr int MinDetachment = 25;

// The fatigue of two records joined into one: the mean weighted by their strengths; the
// keeper's own when neither has any strength.
int JoinedFatigue(const UnitState& keeper, const UnitState& joining)
{
    // The sums are made in long long, so that strength times fatigue cannot overflow an int. A
    // keeper of 300 men with fatigue 100 joined by 100 men with fatigue 300 gets (30000 + 30000) /
    // 400 = 150; the division drops any remainder.
    const long long total = static_cast<long long>(keeper.strength) + joining.strength;
    if (total <= 0)
        return keeper.fatigue;
    return static_cast<int>((static_cast<long long>(keeper.strength) * keeper.fatigue +
                             static_cast<long long>(joining.strength) * joining.fatigue) /
                            total);
}

// The men a detachment of the record takes: a fraction of its item's strength, at least
// MinDetachment, and the whole record when less than MinDetachment would stay. False for a
// fraction below 1 or a record without an item.
bool DetachmentSize(const UnitState& record, int fraction, int& size)
{
    if (fraction < 1 || !record.item)
        return false;
    // The fraction divides the item's strength, not the record's, so losses do not shrink the
    // detachment. With an item of 600 and a fraction of 6, size is 100: a record of 400 sends 100,
    // one of 120 would keep only 20 and so goes out whole, and one of 80 is cut back to 80. Size
    // therefore never exceeds the record's strength.
    size = std::max(record.item->Strength() / fraction, MinDetachment);
    if (record.strength - size < MinDetachment)
        size = record.strength;
    return true;
}

} // namespace

// ---- Extended lines ----

void Changes::ToggleExtendedLine(int x, int y, const int positions[], int count, HexPos& flank)
{
    std::vector<const UnitState*> removed;
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        // Both halves of a line may be selected in the same hex. Once the first has absorbed the
        // second, the second's entry no longer names a record of the hex and must be skipped
        // before it is read.
        if (std::ranges::find(removed, record) != removed.end())
            continue;
        if (!Record::IsUnit(*record) || !Record::IsInGoodOrder(*record))
            continue;
        // For a merge flank is an output, the hex the partner was taken from; for a split it is an
        // input, the hex the new half goes to.
        if (Record::IsExtended(*record))
            MergeExtendedLine(*record, x, y, flank, removed);
        else
            SplitExtendedLine(*record, flank);
    }
}

// The given record stays where it stands and absorbs its partner, which leaves the map. Without a
// partner next to it or in its own hex nothing changes, and the record stays extended.
void Changes::MergeExtendedLine(UnitState& record, int x, int y, HexPos& flank, std::vector<const UnitState*>& removed)
{
    UnitState* partner = FindExtendedPartnerNear(record, x, y, flank);
    if (!partner)
        return;
    record.flags &= ~UnitFlag::ExtendedLine;
    // Fatigue comes before strength, because the mean is weighted by the keeper's strength before
    // the join. Adding the partner's men first would count them twice.
    record.fatigue = JoinedFatigue(record, *partner);
    record.strength += partner->strength;
    removed.push_back(partner);
    RemoveRecord(flank.x, flank.y, partner);
    // A split clears Travel on both halves; a gun that is whole again comes back limbered, while
    // other units keep the flags they have.
    if (Record::IsGun(record))
        record.flags |= UnitFlag::Travel;
}

// The record keeps the larger half and a copy of it goes to the flank hex. A flank off the map
// leaves the record whole.
void Changes::SplitExtendedLine(UnitState& record, const HexPos& flank)
{
    if (!UnitList(flank.x, flank.y))
        return;
    // The flags are changed before the copy is taken, so that both halves carry ExtendedLine and
    // neither stays in travel formation or square.
    record.flags &= ~(UnitFlag::Travel | UnitFlag::Square);
    record.flags |= UnitFlag::ExtendedLine;
    UnitState half = record;
    // An odd man stays with the record: 301 splits into 150 for the flank and 151 here.
    half.strength = record.strength / 2;
    record.strength -= half.strength;
    if (Record::IsInfantry(half)) {
        if (IsDisorderTerrain(flank.x, flank.y, true))
            half.MarkChanged(true);
        // The new half lines up with infantry already standing in the flank hex; where there is
        // none to follow, it keeps the facing copied from the record.
        const Direction facing = LineFacing(flank.x, flank.y);
        if (facing.IsValid())
            half.facing = facing;
    }
    PlaceUnit(half, flank.x, flank.y, true);
    // The clash test and the objective test both read the records of the hex, so they can only
    // follow the placing of the new half.
    DisorderOnClash(flank.x, flank.y);
    UpdateObjectiveHolder(flank.x, flank.y);
}

// ---- Detachments ----

void Changes::DeploySkirmishers(int x, int y, int positions[], int& count, bool keepSelection, int skirmisherFraction,
                                int squadronFraction, int twoRankLimit, int threeRankLimit)
{
    // Each entry names the record that its selected record stands for afterwards; null
    // when the record leaves the selection.
    std::vector<UnitState*> entries = SelectedRecords(x, y, positions, count);
    for (UnitState*& entry : entries) {
        UnitState& record = *entry;
        // Detachments are tested first. A skirmisher is also infantry and a squadron also cavalry,
        // and the later branches would split them again instead of recalling them.
        if (Record::IsDetachment(record))
            entry = RecallDetachment(record, x, y, twoRankLimit, threeRankLimit);
        else if (Record::IsUnit(record) && Record::IsCavalry(record))
            entry = DeploySquadron(record, x, y, squadronFraction);
        else if (Record::IsGun(record) || Record::IsLeader(record) || Record::IsWagon(record))
            entry = nullptr;
        else if (Record::IsUnit(record) && Record::IsInfantry(record))
            entry = DeployInfantrySkirmishers(record, x, y, skirmisherFraction);
    }
    if (keepSelection)
        return;
    // A detachment recalled into a parent that is selected too names that parent twice.
    std::vector<const UnitState*> named;
    // Positions are looked up only after all entries are done, since each new detachment goes on
    // top and shifts the others. If the cavalry at 1 and 2 both send out squadrons, the second
    // squadron ends on top, and the selection becomes 2, 1. There are never more entries than the
    // given count, so writing in place stays within the array.
    int kept = 0;
    for (const UnitState* entry : entries) {
        const int position = entry ? PositionOf(x, y, entry) : 0;
        if (position == 0 || std::ranges::find(named, entry) != named.end())
            continue;
        named.push_back(entry);
        positions[kept++] = position;
    }
    count = kept;
}

// The parent is looked for in the detachment's own hex only; when none fits there, the detachment
// stays out and stays selected.
UnitState* Changes::RecallDetachment(UnitState& detachment, int x, int y, int twoRankLimit, int threeRankLimit)
{
    const int limit = detachment.item && detachment.item->IsTwoRankLine() ? twoRankLimit : threeRankLimit;
    UnitState* parent = FindParentRecord(detachment, x, y, limit);
    if (!parent)
        return &detachment;
    // A unit that went out whole is its own parent, so there are no men to join and it only drops
    // its detachment flag.
    if (parent == &detachment) {
        detachment.flags &= Record::IsInfantry(detachment) ? ~UnitFlag::Skirmishers : ~UnitFlag::Squadron;
        return &detachment;
    }
    parent->fatigue = JoinedFatigue(*parent, detachment);
    parent->strength += detachment.strength;
    // The joined unit has used as much movement as the part that moved further, so a recall wins
    // back no movement.
    parent->movementUsed = std::max(parent->movementUsed, detachment.movementUsed);
    // Only the kind of detachment being recalled is cleared, which brings back a parent that is
    // itself out as that same kind.
    parent->flags &= ~(detachment.flags & (UnitFlag::Skirmishers | UnitFlag::Squadron));
    // The detachment has to go before the search below, which leaves out only the parent itself
    // and would otherwise still find the detachment just recalled.
    RemoveRecord(x, y, &detachment);
    if (!HasDetachments(*parent, x, y)) {
        parent->flags &= ~UnitFlag::DetachmentParent;
        HexPos partnerHex;
        // Sending out skirmishers marks both halves of an extended line as parents, so the mark
        // comes off both once the last detachment is in.
        UnitState* partner = Record::IsExtended(*parent) ? FindExtendedPartner(*parent, x, y, partnerHex) : nullptr;
        if (partner)
            partner->flags &= ~UnitFlag::DetachmentParent;
    }
    return parent;
}

// Returns the record the selection should name next: the new squadron, or the given record when
// nothing was split off.
UnitState* Changes::DeploySquadron(UnitState& record, int x, int y, int squadronFraction)
{
    int size = 0;
    if (!DetachmentSize(record, squadronFraction, size))
        return &record;
    // DetachmentSize answers the full strength when too few men would stay. The record then
    // becomes parent and squadron at once, which lets a later recall find it as its own parent.
    if (size >= record.strength) {
        record.flags |= UnitFlag::DetachmentParent | UnitFlag::Squadron;
        return &record;
    }
    UnitState squadron = record;
    squadron.strength = size;
    squadron.flags = (record.flags & ~UnitFlag::DetachmentParent) | UnitFlag::Squadron;
    record.flags |= UnitFlag::DetachmentParent;
    record.strength -= size;
    PlaceUnit(squadron, x, y, false);
    // PlaceUnit was told not to use the bottom, so the new squadron is the first record of the
    // list.
    return &UnitList(x, y)->First()->_item;
}

UnitState* Changes::DeployInfantrySkirmishers(UnitState& record, int x, int y, int skirmisherFraction)
{
    int size = 0;
    if (!DetachmentSize(record, skirmisherFraction, size))
        return &record;
    HexPos partnerHex;
    // The partner is looked up while the record still has its ExtendedLine flag; the branch below
    // clears that flag.
    UnitState* partner = Record::IsExtended(record) ? FindExtendedPartner(record, x, y, partnerHex) : nullptr;
    if (size >= record.strength) {
        // The whole unit goes out: its own parent, unless it was half of an extended line.
        if (partner)
            partner->flags &= ~UnitFlag::ExtendedLine;
        if (Record::IsExtended(record))
            record.flags &= ~(UnitFlag::DetachmentParent | UnitFlag::ExtendedLine);
        else
            record.flags |= UnitFlag::DetachmentParent;
        record.flags &= ~(UnitFlag::ExtendedLine | UnitFlag::Square);
        record.flags |= UnitFlag::Skirmishers | UnitFlag::Travel;
        return &record;
    }
    UnitState skirmishers = record;
    // Skirmishers that leave a square do not copy its used movement: a square that has used 30
    // gives them 100, one that has not moved gives them 0.
    if (Record::IsInSquare(record))
        skirmishers.movementUsed = record.movementUsed != 0 ? 100 : 0;
    // Either half may take the skirmishers back later, so the partner is marked as a parent as
    // well.
    if (partner)
        partner->flags |= UnitFlag::DetachmentParent;
    record.flags |= UnitFlag::DetachmentParent;
    record.strength -= size;
    skirmishers.strength = size;
    skirmishers.flags &= ~(UnitFlag::DetachmentParent | UnitFlag::ExtendedLine | UnitFlag::Square);
    skirmishers.flags |= UnitFlag::Skirmishers | UnitFlag::Travel;
    PlaceUnit(skirmishers, x, y, false);
    return &UnitList(x, y)->First()->_item;
}

// An extended half is judged together with its partner: for an item of 500, halves of 250 and 250
// are at full strength. A half whose partner cannot be found is not, whatever its own strength.
bool Changes::IsFullStrength(const UnitState& record, int x, int y) const
{
    if (!record.item)
        return false;
    long long strength = record.strength;
    if (Record::IsExtended(record)) {
        HexPos partnerHex;
        const UnitState* partner = FindExtendedPartner(record, x, y, partnerHex);
        if (!partner)
            return false;
        strength += partner->strength;
    }
    return strength == record.item->Strength();
}

// ---- Searches ----

const UnitState* Changes::FindExtendedPartner(const UnitState& record, int /*x*/, int /*y*/, HexPos& hex) const
{
    if (!record.item)
        return nullptr;
    for (int hx = 0; hx < _hexUnits.Width(); ++hx) {
        for (int hy = 0; hy < _hexUnits.Height(); ++hy) {
            for (const UnitState* candidate : HexRecords(hx, hy)) {
                // The record is told apart by its address, so callers must pass the record in the
                // hex itself. A copy would find its own original as partner.
                if (candidate->item == record.item && !Record::IsSkirmisher(*candidate) && candidate != &record) {
                    hex = HexPos(hx, hy);
                    return candidate;
                }
            }
        }
    }
    return nullptr;
}

UnitState* Changes::FindExtendedPartner(const UnitState& record, int x, int y, HexPos& hex)
{
    // The static_cast picks the const overload; without it this function would call itself without
    // end. The const taken off again is only the one added here, as this object is not const.
    return const_cast<UnitState*>(static_cast<const Changes&>(*this).FindExtendedPartner(record, x, y, hex));
}

UnitState* Changes::FindExtendedPartnerNear(const UnitState& record, int x, int y, HexPos& hex)
{
    if (!record.item || !UnitList(x, y))
        return nullptr;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos neighbour;
        if (!Neighbour(d, x, y, neighbour))
            continue;
        if (UnitState* partner = FindItemRecord(record.item, neighbour.x, neighbour.y)) {
            hex = neighbour;
            return partner;
        }
    }
    // The map search stops at its first hit, which counts only when it lies in the record's own
    // hex. The caller's hex is written only on success.
    HexPos found;
    UnitState* partner = FindExtendedPartner(record, x, y, found);
    if (!partner || found != HexPos(x, y))
        return nullptr;
    hex = found;
    return partner;
}

const UnitState* Changes::FindItemRecord(const Item* item, int x, int y) const
{
    if (!item)
        return nullptr;
    for (const UnitState* record : HexRecords(x, y))
        if (record->item == item && !Record::IsSkirmisher(*record))
            return record;
    return nullptr;
}

UnitState* Changes::FindItemRecord(const Item* item, int x, int y)
{
    return const_cast<UnitState*>(static_cast<const Changes&>(*this).FindItemRecord(item, x, y));
}

UnitState* Changes::FindParentRecord(UnitState& record, int x, int y, int limit)
{
    // This test comes before the one for an item, so a record that is its own parent is found even
    // without an item.
    if (Record::HasFlags(record, UnitFlag::DetachmentParent))
        return &record;
    if (!record.item)
        return nullptr;
    for (UnitState* candidate : HexRecords(x, y)) {
        if (candidate->item != record.item || !Record::HasFlags(*candidate, UnitFlag::DetachmentParent))
            continue;
        // The limit binds only extended parents. With a limit of 450, an extended half of 400
        // cannot take back 100 men, and the search goes on to the next marked record of the item
        // in the hex.
        const long long joined = static_cast<long long>(record.strength) + candidate->strength;
        if (!Record::IsExtended(*candidate) || limit >= joined)
            return candidate;
    }
    return nullptr;
}

// The whole map is searched, because a detachment may stand far from its parent, and the parent
// must keep its mark as long as one is out.
bool Changes::HasDetachments(const UnitState& record, int /*x*/, int /*y*/) const
{
    if (!record.item)
        return false;
    for (int hx = 0; hx < _hexUnits.Width(); ++hx)
        for (int hy = 0; hy < _hexUnits.Height(); ++hy)
            for (const UnitState* candidate : HexRecords(hx, hy))
                if (candidate->item == record.item && Record::IsDetachment(*candidate) && candidate != &record)
                    return true;
    return false;
}
