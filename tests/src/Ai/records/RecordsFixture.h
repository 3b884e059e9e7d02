// The small order of battle and map of the computer opponent's record tests: a French
// division of two brigades (each with its commander, a unit and a gun) and a British
// brigade, over a 20 x 12 map, with look-ups of items by name.
#pragma once

#include "Item.h"
#include "ItemList.h"
#include "Map.h"
#include "OrderOfBattle.h"
#include "UnitState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace airecords {

inline const char* const OrderOfBattleText =
    "2\n"
    "French D Division Alpha\n"
    "\tBegin\n"
    "\tL 3 2 0 Gen. Alpha\n"
    "\tB Brigade One\n"
    "\t\tBegin\n"
    "\t\tL 2 2 0 Col. One\n"
    "\t\tL 1 1 0 Maj. Spare\n"
    "\t\tU 600 4 I M 0 1 Line One\n"
    "\t\tU 8 4 A C 0 10 Battery One\n"
    "\t\tEnd\n"
    "\tB Brigade Two\n"
    "\t\tBegin\n"
    "\t\tL 2 2 0 Col. Two\n"
    "\t\tU 300 5 H S 0 4 Hussars Two\n"
    "\t\tU 6 4 C C 0 11 Horse Two\n"
    "\t\tEnd\n"
    "\tEnd\n"
    "French S 500 0 Parc\n"
    "British B Line Brigade\n"
    "\tBegin\n"
    "\tL 2 2 0 Col. Test\n"
    "\tU 550 4 T M 0 3 Foot Regiment\n"
    "\tEnd\n"
    "British S 500 0 Supply Wagon\n";

inline constexpr int MapWidth = 20;
inline constexpr int MapHeight = 12;

class Records : public testing::Test {
protected:
    void SetUp() override
    {
        std::istringstream in(OrderOfBattleText);
        FileError error;
        ASSERT_TRUE(oob.Read(in, "records.oob", error)) << error;
        ASSERT_TRUE(map.Resize(MapWidth, MapHeight));
    }

    // The item of that name; fails the test when there is none.
    Item* Named(const std::string& name) const
    {
        ItemView formations;
        ItemView leaves;
        oob.CollectFormations(formations);
        oob.CollectLeaves(leaves);
        for (const ItemView* items : {&formations, &leaves})
            for (const auto* node = items->First(); node; node = node->_next)
                if (name == node->_item->Name().Text())
                    return node->_item;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // The record of the named piece at full strength, with the given flags and fatigue.
    UnitState Piece(const std::string& name, unsigned flags = UnitFlag::Fixed, int fatigue = 0) const
    {
        UnitState record(Named(name));
        record.flags = flags;
        record.fatigue = fatigue;
        return record;
    }

    OrderOfBattle oob;
    Map map;
};

} // namespace airecords
