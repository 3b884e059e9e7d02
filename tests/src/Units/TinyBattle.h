// The small battles of the engine tests, on the tests' battle builder: a battle built in
// memory (an engine of the layers up to Undo over a Clear map of a few hexes and a
// two-brigade order of battle) or loaded from the fixture files (a 6 x 4 map and a
// two-nation order of battle installed in the test's home folder), with helpers to read
// strengths and the whole map back and to check that the position bookkeeping of every hex
// is consistent.
#pragma once

#include "BattleBuilder.h"
#include "ChangesView.h"
#include "Forces.h"
#include "ForcesView.h"
#include "Item.h"
#include "RecordTraits.h"
#include "SourceTree.h"
#include "SupplyType.h"
#include "TempHome.h"
#include "Undo.h"
#include "UndoView.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tinybattle {

// The formation flags the change tests set and expect.
inline constexpr unsigned Travel = UnitFlag::Travel;
inline constexpr unsigned Square = UnitFlag::Square;
inline constexpr unsigned Skirmishers = UnitFlag::Skirmishers | UnitFlag::Travel;

// Slot 1 is the French side (side 0), slot 0 the British (side 1).
inline const char* const OrderOfBattleText =
    "2\n"
    "French B 1re Brigade\n"
    "\tBegin\n"
    "\tL 2 3 0 Col. Premier\n"
    "\tU 600 4 I M 0 1 1er Ligne\n"
    "\tU 400 4 T M 0 1 2e Ligne\n"
    "\tU 100 4 I M 0 1 Petit Bataillon\n"
    "\tU 301 4 I M 0 1 3e Ligne\n"
    "\tU 300 5 H S 0 4 1er Cuirassiers\n"
    "\tU 8 4 A C 0 10 Batterie a pied\n"
    "\tU 6 4 C C 0 11 Batterie a cheval\n"
    "\tEnd\n"
    "French S 500 0 Parc\n"
    "British B Line Brigade\n"
    "\tBegin\n"
    "\tL 2 2 0 Col. Test\n"
    "\tU 550 4 I M 0 3 Foot Regiment\n"
    "\tU 300 4 H S 0 4 Horse Regiment\n"
    "\tU 6 4 A C 0 10 Foot Battery\n"
    "\tEnd\n"
    "British S 500 0 Supply Wagon\n";

inline constexpr int FrenchSlot = 1;
inline constexpr int BritishSlot = 0;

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
    forces.SetFilePaths("Maps\\demo.map", "OOBs\\battle.oob", XCString(forces.ParameterPath()));
}

// A record of the item off any position slot.
inline UnitState UnitRecord(Item* item, Direction facing, unsigned flags = 0)
{
    UnitState record(item);
    record.facing = facing;
    record.position = Direction::None;
    record.flags = flags;
    return record;
}

// A battle of the Units tests, with their readings of strengths and of the whole map.
template <typename Engine> class Battle : public battlebuilder::BattleBuilder<Engine> {
protected:
    using battlebuilder::BattleBuilder<Engine>::engine;
    using battlebuilder::BattleBuilder<Engine>::Stack;

    Battle() : battlebuilder::BattleBuilder<Engine>(OrderOfBattleText) {}

    std::vector<int> Strengths(int x, int y)
    {
        std::vector<int> strengths;
        for (auto* node = Stack(x, y).First(); node; node = node->_next)
            strengths.push_back(node->_item.strength);
        return strengths;
    }

    // Every hex with its objective holder and the line of each of its records.
    std::string MapState()
    {
        std::ostringstream out;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                out << x << ' ' << y << " holder " << engine.Objective(x, y).holder << '\n';
                for (auto* node = Stack(x, y).First(); node; node = node->_next) {
                    node->_item.Write(out, engine.Oob());
                    out << '\n';
                }
            }
        return out.str();
    }

    // Men (or guns) of every item over the whole map.
    std::map<const Item*, int> StrengthByItem()
    {
        std::map<const Item*, int> totals;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (auto* node = Stack(x, y).First(); node; node = node->_next)
                    totals[node->_item.item] += node->_item.strength;
        return totals;
    }
};

// The fixture battle loaded from its files into a Forces engine.
class LoadedForces : public Battle<ForcesView<Forces>> {
protected:
    void SetUp() override
    {
        InstallBattleFiles();
        NameBattleFiles(forces);
        ASSERT_TRUE(forces.Load()) << forces.LoadError();
    }

    ForcesView<Forces>& forces = engine;
};

// An engine of the layers up to Undo, with every layer's hidden members published.
using TinyEngine = ChangesLayerView<UndoView<ForcesView<Undo>>>;

// The battle built in memory, in an engine of the layers up to Undo.
class TinyBattle : public Battle<TinyEngine> {
protected:
    void SetUp() override { Build(6, 5); }

    // The bookkeeping that every change keeps: within a hex no two leaders, and no two
    // other records, share a position slot (while the six slots suffice); every extended
    // record has its partner in its own or an adjacent hex; every detachment is its own
    // parent or a record of its item on the map carries the parent mark.
    void ExpectConsistent()
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                ExpectDistinctSlots(x, y);
                for (auto* node = Stack(x, y).First(); node; node = node->_next)
                    ExpectLinked(node->_item, x, y);
            }
    }

private:
    void ExpectDistinctSlots(int x, int y)
    {
        for (const bool leaders : {true, false}) {
            std::vector<int> slots;
            for (auto* node = Stack(x, y).First(); node; node = node->_next)
                if (Record::IsLeader(node->_item) == leaders)
                    slots.push_back(node->_item.position.Value());
            if (slots.size() > 6)
                continue;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                EXPECT_TRUE(Direction(slots[i]).IsHexside()) << "hex (" << x << ", " << y << ") record " << i;
                for (std::size_t j = i + 1; j < slots.size(); ++j)
                    EXPECT_NE(slots[i], slots[j]) << "hex (" << x << ", " << y << ") shares a slot";
            }
        }
    }

    void ExpectLinked(const UnitState& record, int x, int y)
    {
        const std::string where =
            std::string(record.item->Name().Text()) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        if (Record::IsExtended(record)) {
            HexPos partnerHex;
            const UnitState* partner =
                static_cast<const TinyEngine&>(engine).FindExtendedPartner(record, x, y, partnerHex);
            ASSERT_NE(partner, nullptr) << where << " has no extended partner";
            const bool near =
                partnerHex == HexPos(x, y) || Direction::FromAdjacent(x, y, partnerHex.x, partnerHex.y).IsHexside();
            EXPECT_TRUE(near) << where << " has its partner far away";
        }
        if (Record::IsDetachment(record) && !Record::HasFlags(record, UnitFlag::DetachmentParent)) {
            bool parentFound = false;
            for (int hx = 0; hx < engine.Width(); ++hx)
                for (int hy = 0; hy < engine.Height(); ++hy)
                    for (auto* node = Stack(hx, hy).First(); node; node = node->_next)
                        parentFound = parentFound || (node->_item.item == record.item &&
                                                      Record::HasFlags(node->_item, UnitFlag::DetachmentParent));
            EXPECT_TRUE(parentFound) << where << " is a detachment without a parent";
        }
    }
};

} // namespace tinybattle
