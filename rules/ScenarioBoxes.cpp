// The organisation boxes and script arrivals of the Scenario layer, which the map view shows
// with the computer opponent's scripts: where an organisation stands, the box of its units
// on the map and to come, and the arrivals of a script before and after one of its entries.
#include "Scenario.h"

#include "Item.h"

namespace {

// Null for an index outside the list. The pointer goes into the vector itself, so it lasts only as
// long as the vector is not changed.
const AIScript* ScriptAt(const std::vector<AIScript>& scripts, int script)
{
    return script >= 0 && script < static_cast<int>(scripts.size()) ? &scripts[static_cast<std::size_t>(script)]
                                                                    : nullptr;
}

OrgBox* BoxOf(XCList<OrgBox>& boxes, const Item* organisation)
{
    for (auto* node = boxes.First(); node; node = node->_next)
        if (node->_item.organisation == organisation)
            return &node->_item;
    return nullptr;
}

// The cast only lets both overloads share one search, which writes nothing; the result is const
// again for the caller.
const OrgBox* BoxOf(const XCList<OrgBox>& boxes, const Item* organisation)
{
    return BoxOf(const_cast<XCList<OrgBox>&>(boxes), organisation);
}

} // namespace

// Averages hexes, not units: a hex counts once however many matching units it holds. Hexes (2, 3)
// and (5, 4) give (3, 3), as the division drops the fraction.
HexPos Scenario::OrganisationCentre(const Item* organisation) const
{
    long sumX = 0;
    long sumY = 0;
    long hexes = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (!UnitsShown(x, y))
                continue;
            // Without an organisation the hex counts at once and the unit loop is skipped;
            // otherwise the first member found ends it.
            bool holds = !organisation;
            for (auto* node = _hexUnits[x][y].First(); node && !holds; node = node->_next)
                holds = node->_item.item && organisation->Contains(node->_item.item);
            if (holds) {
                sumX += x;
                sumY += y;
                ++hexes;
            }
        }
    if (hexes == 0)
        return organisation ? HexPos(-1, -1) : HexPos(0, 0);
    const HexPos centre(static_cast<int>(sumX / hexes), static_cast<int>(sumY / hexes));
    // Only the centre of all shown units is moved off an occupied hex: to the first neighbour,
    // from Up onwards, without shown units, or not at all when there is none.
    if (organisation || !UnitsShown(centre.x, centre.y))
        return centre;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Neighbour(d, centre.x, centre.y, n) && !UnitsShown(n.x, n.y))
            return n;
    }
    return centre;
}

// Adds an empty box for each organisation of the script not yet in the list, so repeated entries
// give one box. Extents and anchors come only from RefreshOrgBoxes.
void Scenario::AddArrivalBoxes(int script, XCList<OrgBox>& boxes) const
{
    const AIScript* entries = ScriptAt(AIScripts(), script);
    if (!entries)
        return;
    for (auto* node = entries->entries.First(); node; node = node->_next)
        if (!BoxOf(boxes, node->_item.organisation)) {
            OrgBox box;
            box.organisation = node->_item.organisation;
            boxes.Append(box);
        }
}

void Scenario::RefreshOrgBoxes(XCList<OrgBox>& boxes) const
{
    // Boxes are only extended below, so without this clearing they would still cover hexes their
    // units have left.
    for (auto* node = boxes.First(); node; node = node->_next) {
        node->_item.box.Clear();
        node->_item.anchor = HexPos(-1, -1);
    }
    const auto extend = [&](const UnitState& record, int x, int y) {
        if (!record.item)
            return;
        // The search does not stop at the first match: when the list holds both an organisation
        // and one that contains it, the unit extends both boxes.
        for (auto* node = boxes.First(); node; node = node->_next) {
            OrgBox& box = node->_item;
            if (!box.organisation || !box.organisation->Contains(record.item))
                continue;
            box.box.Extend(x, y);
            // A later commanding leader replaces an earlier one; as the schedule is walked after
            // the map, a leader still to arrive wins over one already there.
            if (record.IsCommandingLeader())
                box.anchor = HexPos(x, y);
        }
    };
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            for (auto* node = _hexUnits[x][y].First(); node; node = node->_next)
                extend(node->_item, x, y);
    // Units still to come count at their arrival hex, and groups whose hex is off the map are left
    // out.
    for (auto* r = _schedule.First(); r; r = r->_next) {
        const HexPos hex = r->_item.group.hex;
        if (!IsOnMap(hex.x, hex.y))
            continue;
        for (auto* node = r->_item.group.units.First(); node; node = node->_next)
            extend(node->_item, hex.x, hex.y);
    }
}

// The commanding leader's hex is preferred, then the middle of the box; (-1, -1) when the
// organisation has no box in the list.
HexPos Scenario::OrgBoxAnchor(const Item* organisation, const XCList<OrgBox>& boxes) const
{
    const OrgBox* box = BoxOf(boxes, organisation);
    if (!box)
        return HexPos(-1, -1);
    return box->anchor == HexPos(-1, -1) ? box->box.Centre() : box->anchor;
}

// Finds the objective of the last entry dated strictly before the given one. With entries at
// 10:00, 11:00 and 12:00 and the given one at 12:00, the 11:00 objective is returned; (-1, -1)
// when nothing qualifies.
HexPos Scenario::LatestArrivalHex(int script, const AIScriptEntry& entry) const
{
    const AIScript* entries = ScriptAt(AIScripts(), script);
    HexPos hex(-1, -1);
    Date latest;
    bool found = false;
    for (auto* node = entries ? entries->entries.First() : nullptr; node; node = node->_next) {
        const AIScriptEntry& e = node->_item;
        // The entry's organisation must contain the given one, not the reverse, so orders to a
        // larger body count for its parts.
        if (!e.organisation || !e.organisation->Contains(entry.organisation) || !IsOnMap(e.objective.x, e.objective.y))
            continue;
        // The found flag lets the first match in whatever latest starts as; after that only a
        // strictly later date replaces it, so of equal dates the first in the list stays.
        if (e.date < entry.date && Date() <= e.date && (!found || latest < e.date)) {
            latest = e.date;
            hex = e.objective;
            found = true;
        }
    }
    return hex;
}

// Looks the other way from LatestArrivalHex: the result is the nearest date strictly after the
// given entry's, among on-map objectives of organisations that contain its own.
Date Scenario::LatestArrivalDate(int script, const AIScriptEntry& entry) const
{
    const AIScript* entries = ScriptAt(AIScripts(), script);
    // This starting value is also the answer when no entry qualifies, and only dates before it can
    // replace it.
    Date earliest(1850, 1, 1, 12, 0);
    for (auto* node = entries ? entries->entries.First() : nullptr; node; node = node->_next) {
        const AIScriptEntry& e = node->_item;
        if (!e.organisation || !e.organisation->Contains(entry.organisation) || !IsOnMap(e.objective.x, e.objective.y))
            continue;
        if (entry.date < e.date && e.date < earliest)
            earliest = e.date;
    }
    return earliest;
}
