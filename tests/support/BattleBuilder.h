// The one builder of the engine tests' small battles: an engine of the test's layer over a Clear
// map of a few hexes and an order of battle read from text, the map cleared and walked, records
// put into hexes and read back (by stack, by position, by name) and the battle as its file
// writes it. Each fixture adds its own order of battle, map size and helpers.
#pragma once

#include "Direction.h"
#include "FileError.h"
#include "Forces.h"
#include "ForcesRecords.h"
#include "HexPos.h"
#include "Item.h"
#include "ItemList.h"
#include "ItemTypes.h"
#include "OrderOfBattle.h"
#include "SupplyType.h"
#include "Terrain.h"
#include "Undo.h"
#include "UnitState.h"
#include "XCList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace battlebuilder {

// The unit, formation or supply of the order of battle whose name is exactly name; null,
// with a test failure, when there is none.
inline Item* ItemNamed(const OrderOfBattle& oob, const std::string& name)
{
    ItemView items;
    oob.CollectLeaves(items);
    ItemView formations;
    oob.CollectFormations(formations);
    items.AppendAll(formations);
    for (const ItemView::Node* node = items.First(); node; node = node->_next)
        if (name == node->_item->Name().Text())
            return node->_item;
    for (int slot = 0; slot < NationSlotCount; ++slot)
        if (oob.Supply(slot) && name == oob.Supply(slot)->Name().Text())
            return oob.Supply(slot);
    ADD_FAILURE() << "no item named " << name;
    return nullptr;
}

// The battle as its file writes it (the Forces part), to compare states before and after.
inline std::string Written(const Forces& forces)
{
    std::ostringstream out;
    EXPECT_TRUE(forces.Write(out));
    return out.str();
}

// A battle held by an engine of type Engine (Forces or a layer above it).
template <typename Engine> class BattleBuilder : public ::testing::Test {
public:
    // The order of battle that Build reads unless it is given another.
    explicit BattleBuilder(std::string orderOfBattle = "") : _orderOfBattle(std::move(orderOfBattle)) {}

    // A width x height Clear map with the grids (and the trail, on a layer that keeps one) of
    // its size, and the order of battle of the text.
    void Build(int width, int height) { Build(width, height, _orderOfBattle); }
    void Build(int width, int height, const std::string& orderOfBattle)
    {
        std::istringstream in(orderOfBattle);
        FileError error;
        ASSERT_TRUE(OrderOfBattleToRead().Read(in, "battle.oob", error)) << error;
        ASSERT_TRUE(engine.Resize(width, height));
        engine.AllocateGrids();
        if constexpr (std::is_base_of_v<Undo, Engine>)
            engine.AllocateTrail();
    }

    // No units on the map.
    void ClearUnits()
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
    }
    // No units on a map of level Clear hexes without bridges or hexside features.
    void ClearGround()
    {
        ClearUnits();
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                engine.SetTerrain(x, y, TerrainType::Clear);
                engine.SetElevation(x, y, 0);
                engine.SetBridge(x, y, Bridge());
                for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
                    for (int layer = 0; layer < HexsideLayerCount; ++layer)
                        engine.ClearHexside(x, y, d, LayerOf(layer));
            }
    }

    // The hex next to (x, y) in direction d; off the map, a test failure and (-1, -1).
    HexPos Next(int x, int y, Direction d) const
    {
        HexPos next(-1, -1);
        EXPECT_TRUE(engine.Neighbour(d, x, y, next));
        return next;
    }
    HexPos Next(HexPos hex, Direction d) const { return Next(hex.x, hex.y, d); }

    Item* ItemNamed(const std::string& name) const { return battlebuilder::ItemNamed(engine.Oob(), name); }

    // A record of the item at full strength placed at the bottom of the hex as the game
    // places units, with flags added to those of a new record.
    UnitState& Put(const std::string& name, int x, int y, unsigned flags = 0, Direction facing = Direction::Up)
    {
        UnitState record(ItemNamed(name));
        record.flags |= flags;
        record.facing = facing;
        engine.PlaceUnit(record, x, y, true);
        return At(x, y, 0);
    }
    // The same with exactly the given flag word.
    UnitState& PutExactly(const std::string& name, int x, int y, unsigned flags, Direction facing = Direction::Up)
    {
        UnitState& record = Put(name, x, y, 0, facing);
        record.flags = flags;
        return record;
    }
    // The record appended to the bottom of the hex as the battle file does: its position slot
    // untouched.
    UnitState& Put(int x, int y, const UnitState& record) { return Stack(x, y).Append(record)->_item; }

    // The hex's records, top first.
    XCList<UnitState>& Stack(int x, int y) { return engine._hexUnits[x][y]; }
    // The record at the 1-based position from the top; 0 the bottom one.
    UnitState& At(int x, int y, int position)
    {
        auto* node = Stack(x, y).Item(position);
        if (!node)
            throw std::out_of_range("no record " + std::to_string(position) + " in hex (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ")");
        return node->_item;
    }

    // The names of the hex's records as the player sees them, top first.
    std::vector<std::string> Names(int x, int y) const
    {
        std::vector<std::string> names;
        for (auto* node = engine.HexUnits(x, y).First(); node; node = node->_next)
            names.push_back(node->_item.DisplayName().Text());
        return names;
    }

    std::string Written() const { return battlebuilder::Written(engine); }

    Engine engine;

private:
    OrderOfBattle& OrderOfBattleToRead() { return engine._oob; }

    std::string _orderOfBattle;
};

} // namespace battlebuilder
