// The small operations of the Forces records that the battle file does not own: the
// side of a unit group and the tags of the computer opponent's order kinds.
#include "ForcesRecords.h"

#include "Item.h"
#include "Sides.h"

#include <array>

int UnitGroup::Side() const
{
    const XCList<UnitState>::Node* first = units.First();
    if (!first || !first->_item.item)
        return -1;
    return SideOfSlot(first->_item.item->NationSlot());
}

const char* AIOrderTag(int order)
{
    static constexpr std::array<const char*, 5> Tags{"DX", "D", "N", "A", "AX"};
    return order >= 0 && order < static_cast<int>(Tags.size()) ? Tags[static_cast<std::size_t>(order)] : "";
}
