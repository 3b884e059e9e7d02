// Helpers of the Forces tests: the fixture battle (a 6 x 4 map and a two-nation order of
// battle) installed in the test's home folder, items found by name and unit records.
#pragma once

#include "Forces.h"
#include "Item.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace forcestest {

using ::SourcePath;

// Copies the fixture map to "Maps/demo.map" and the fixture order of battle to
// "OOBs/battle.oob" below the test's home folder.
inline void InstallBattleFiles()
{
    TestHome().WriteFile("Maps/demo.map", TempHome::ReadFile(SourcePath("tests/data/maps/demo.map")));
    TestHome().WriteFile("OOBs/battle.oob", TempHome::ReadFile(SourcePath("tests/data/forces/battle.oob")));
}

// Names the fixture files the way a battle file's paths are held: joined to their folders.
inline void NameBattleFiles(Forces& forces)
{
    forces._mapFile = "Maps\\demo.map";
    forces._oobFile = "OOBs\\battle.oob";
}

// The item of the order of battle whose name is exactly name.
inline Item* Named(const Forces& forces, const char* name)
{
    ItemView items;
    forces._oob.CollectLeaves(items);
    ItemView formations;
    forces._oob.CollectFormations(formations);
    items.AppendAll(formations);
    for (const ItemView::Node* node = items.First(); node; node = node->_next)
        if (std::strcmp(node->_item->Name().Text(), name) == 0)
            return node->_item;
    ADD_FAILURE() << "no item named " << name;
    return nullptr;
}

inline UnitState Record(Item* item, Direction facing, unsigned flags = 0)
{
    UnitState record(item);
    record.facing = facing;
    record.position = Direction::None;
    record.flags = flags;
    return record;
}

// An engine object holding the fixture battle.
class LoadedForces : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallBattleFiles();
        NameBattleFiles(forces);
        ASSERT_TRUE(forces.Load()) << forces.LoadError();
    }

    Item* Named(const char* name) const { return forcestest::Named(forces, name); }

    // Appends a record to the bottom of a hex as the battle file does, slot untouched.
    UnitState& Put(int x, int y, const UnitState& record)
    {
        return forces._hexUnits[x][y].Append(record)->_item;
    }

    Forces forces;
};

} // namespace forcestest
