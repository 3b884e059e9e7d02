// The choices of a fire that the window makes itself.
#include "FireChoices.h"

#include "RecordTraits.h"

namespace {

bool IsOtherFirer(const UnitState& unit)
{
    return !Record::IsLeader(unit) && !Record::IsWagon(unit) && !Record::IsSkirmisher(unit);
}

// The index of the first (or the last) entry that the test picks; -1 when none does.
template <typename Test> int Find(const std::vector<const UnitState*>& selection, bool last, Test test)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(selection.size()); ++i) {
        const UnitState* unit = selection[static_cast<std::size_t>(i)];
        if (unit && test(*unit)) {
            found = i;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

} // namespace

int RepresentativeFirer(const std::vector<const UnitState*>& selection)
{
    for (const int index : {Find(selection, true, Record::IsGun), Find(selection, false, IsOtherFirer),
                            Find(selection, true, Record::IsSkirmisher)}) {
        if (index >= 0) {
            return index;
        }
    }
    return 0;
}

int TargetNumberOf(const XCList<UnitState>& units, const UnitState* unit)
{
    int number = 0;
    for (const auto* node = units.First(); node; node = node->_next) {
        if (Record::IsLeader(node->_item)) {
            continue;
        }
        ++number;
        if (&node->_item == unit) {
            return number;
        }
    }
    return 1;
}
