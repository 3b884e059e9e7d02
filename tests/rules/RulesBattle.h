// The small battle the rule tests build in memory: an engine of the rule layers up to the
// one under test over a Clear map of a few hexes, the two sides (the French with a corps of
// two divisions; the British and the Prussians with a brigade each), units placed with
// settable flags, and the engine's parameter table set field by field.
#pragma once

#include "Auxiliary.h"
#include "Forces.h"
#include "HexPos.h"
#include "Item.h"
#include "OrderOfBattle.h"
#include "SourceTree.h"
#include "SupplyType.h"
#include "UnitState.h"
#include "XCList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rulesbattle {

// An order of battle of the rule tests' frame: the French Ier Corps whose 1re Division holds
// the 1re Brigade under Col. Premier with the brigade's lines, then the corps' further
// divisions, the French park, the British Line Brigade under Col. Test with its lines and the
// British wagon, then the further nations' formations. Slot 1 is the French side (side 0),
// slot 0 the British (side 1).
inline std::string OrderOfBattle(std::string_view frenchBrigade, std::string_view frenchDivisions,
                                 std::string_view britishBrigade, std::string_view otherNations)
{
    std::string text =
        "2\n"
        "French C Ier Corps\n"
        "\tBegin\n"
        "\tL 4 3 0 Gen. Corps\n"
        "\tD 1re Division\n"
        "\t\tBegin\n"
        "\t\tL 3 2 0 Gen. Premier\n"
        "\t\tB 1re Brigade\n"
        "\t\t\tBegin\n"
        "\t\t\tL 2 3 0 Col. Premier\n";
    text += frenchBrigade;
    text +=
        "\t\t\tEnd\n"
        "\t\tEnd\n";
    text += frenchDivisions;
    text +=
        "\tEnd\n"
        "French S 500 0 Parc\n"
        "British B Line Brigade\n"
        "\tBegin\n"
        "\tL 2 2 0 Col. Test\n";
    text += britishBrigade;
    text +=
        "\tEnd\n"
        "British S 500 0 Supply Wagon\n";
    text += otherNations;
    return text;
}

// The rule tests' own: the French corps of two divisions; the British and the Prussians with a
// brigade each.
inline const std::string OrderOfBattleText = OrderOfBattle(
    "\t\t\tL 1 1 0 Maj. Second\n"
    "\t\t\tU 600 4 I M 0 1 1er Ligne\n"
    "\t\t\tU 400 4 T M 0 1 2e Ligne\n"
    "\t\t\tU 300 5 H S 0 4 1er Cuirassiers\n"
    "\t\t\tU 8 4 A C 0 10 Batterie a pied\n"
    "\t\t\tU 6 4 C C 0 11 Batterie a cheval\n"
    "\t\t\tU 200 4 V R 0 2 Voltigeurs\n",
    "\tD 2e Division\n"
    "\t\tBegin\n"
    "\t\tL 5 2 0 Gen. Second\n"
    "\t\tB 2e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 2 0 Col. Deux\n"
    "\t\t\tU 500 4 I M 0 1 3e Ligne\n"
    "\t\t\tEnd\n"
    "\t\tB 3e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tU 450 -3 I M 0 1 4e Ligne\n"
    "\t\t\tU 300 3 R M 0 1 Gardes Nationaux\n"
    "\t\t\tEnd\n"
    "\t\tEnd\n",
    "\tU 550 4 I M 0 3 Foot Regiment\n"
    "\tU 300 4 H S 0 4 Horse Regiment\n"
    "\tU 6 4 A C 0 10 Foot Battery\n"
    "\tG 24 3 N 0 2 HMS Example\n",
    "Prussian B Brigade Nord\n"
    "\tBegin\n"
    "\tU 500 4 M M 0 3 Fusiliers\n"
    "\tU 4 4 E C 0 10 Schanze\n"
    "\tU 400 3 P M 0 3 Pioniere\n"
    "\tEnd\n");

// The hexes of a changed-hex list, in order.
inline std::vector<HexPos> HexesOf(const XCList<HexPos>& list)
{
    std::vector<HexPos> hexes;
    for (auto* node = list.First(); node; node = node->_next)
        hexes.push_back(node->_item);
    return hexes;
}

// Reads the battle the game ships, "data/Scenarios/main.scn", with "data" as the game's home
// folder (the test's guard puts the earlier one back).
inline ::testing::AssertionResult ReadBundledBattle(Forces& engine)
{
    _GameHomeDirectory = SourcePath("data");
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "data/Scenarios/main.scn is missing";
    if (!engine.Read(in, true, "Scenarios/main.scn"))
        return ::testing::AssertionFailure() << engine.ReadError().Text();
    return ::testing::AssertionSuccess();
}

inline constexpr int FrenchSlot = 1;
inline constexpr int BritishSlot = 0;

template <typename Engine> class RulesBattle : public ::testing::Test {
public:
    void SetUp() override { Build(7, 7); }

    // A width x height Clear map with the grids and the trail of its size, and the order of
    // battle of the text.
    void Build(int width, int height, const std::string& orderOfBattle = OrderOfBattleText)
    {
        std::istringstream in(orderOfBattle);
        FileError error;
        ASSERT_TRUE(engine._oob.Read(in, "rules.oob", error)) << error;
        ASSERT_TRUE(engine.Resize(width, height));
        engine.AllocateGrids();
        engine.AllocateTrail();
    }

    // The leaf, supply or formation item of that name.
    Item* ItemNamed(const std::string& name) const
    {
        ItemView items;
        engine._oob.CollectLeaves(items);
        ItemView formations;
        engine._oob.CollectFormations(formations);
        items.AppendAll(formations);
        for (auto* node = items.First(); node; node = node->_next)
            if (name == node->_item->Name().Text())
                return node->_item;
        for (int slot = 0; slot < NationSlotCount; ++slot)
            if (engine._oob.Supply(slot) && name == engine._oob.Supply(slot)->Name().Text())
                return engine._oob.Supply(slot);
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // A record of the item at full strength placed at the bottom of the hex, with flags
    // added to those of a new record.
    UnitState& Put(const std::string& name, int x, int y, unsigned flags = 0, Direction facing = Direction::Up)
    {
        UnitState record(ItemNamed(name));
        record.flags |= flags;
        record.facing = facing;
        engine.PlaceUnit(record, x, y, true);
        return engine._hexUnits[x][y].Item(0)->_item;
    }
    // The same with exactly the given flag word.
    UnitState& PutExactly(const std::string& name, int x, int y, unsigned flags, Direction facing = Direction::Up)
    {
        UnitState& record = Put(name, x, y, 0, facing);
        record.flags = flags;
        return record;
    }

    XCList<UnitState>& Stack(int x, int y) { return engine._hexUnits[x][y]; }
    // Position from 1, top first.
    UnitState& At(int x, int y, int position)
    {
        auto* node = Stack(x, y).First();
        for (int i = 1; i < position && node; ++i)
            node = node->_next;
        return node->_item;
    }

    std::vector<std::string> Names(int x, int y)
    {
        std::vector<std::string> names;
        for (auto* node = Stack(x, y).First(); node; node = node->_next)
            names.push_back(node->_item.DisplayName().Text());
        return names;
    }

    // The written battle, to compare states before and after.
    std::string Written()
    {
        std::ostringstream out;
        EXPECT_TRUE(engine.Write(out));
        return out.str();
    }

    Engine engine;
};

} // namespace rulesbattle
