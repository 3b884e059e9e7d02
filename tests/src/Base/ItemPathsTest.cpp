// The dotted paths that ItemPaths gives a writer: the same as OrderOfBattle::PathOf for every
// item, whatever the order of the questions, and "0" for what is not in the tree, whether or
// not it was fetched ahead.
#include "ItemPaths.h"

#include "CompoundItem.h"
#include "ItemList.h"
#include "OobTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class ItemPathsTree : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(oobtest::Read(oob, oobtest::FixtureText("demo.oob")), "");
        ItemView formations;
        ItemView leaves;
        oob.CollectFormations(formations);
        oob.CollectLeaves(leaves);
        for (const ItemView* list : {&leaves, &formations})
            for (auto* node = list->First(); node; node = node->_next)
                items.push_back(node->_item);
    }

    OrderOfBattle oob;
    // Every leaf depth first, then every formation.
    std::vector<const Item*> items;
};

// Leaves before their formations, the reverse, and the same item twice in a row: the kept
// paths of the formations serve every order.
TEST_F(ItemPathsTree, EveryItemHasThePathThatPathOfGives)
{
    std::vector<const Item*> reversed(items.rbegin(), items.rend());
    std::vector<const Item*> twice;
    for (const Item* item : items)
        twice.insert(twice.end(), {item, item});
    for (const std::vector<const Item*>* order : {&items, &reversed, &twice}) {
        ItemPaths paths(oob);
        for (const Item* item : *order)
            EXPECT_EQ(paths.Of(item), oob.PathOf(item).Text()) << oob.PathOf(item).Text();
    }
    ItemPaths paths(oob);
    EXPECT_EQ(paths.Of(oob.FindByPath("1.2.2.3.2")), "1.2.2.3.2");
    EXPECT_EQ(paths.Of(oob.FindByPath("4")), "4");
}

TEST_F(ItemPathsTree, WhatIsNotInTheTreeHasThePathZero)
{
    OrderOfBattle other;
    ASSERT_EQ(oobtest::Read(other, oobtest::FixtureText("demo.oob")), "");
    // A formation not taken over by any tree, with a child of its own.
    CompoundItem loose(NationFrench, 1, nullptr, false, 4);
    loose.Append(Item::Create(NationFrench, 1, "U", &loose, false));
    const std::unique_ptr<Item> untaken = Item::Create(NationFrench, 1, "U", nullptr, false);
    ASSERT_NE(untaken, nullptr);
    const std::vector<const Item*> outside = {nullptr, other.FindByPath("1.1"),        other.FindByPath("1.2.2.3.2"),
                                              &loose,  loose.Children().front().get(), untaken.get()};
    ItemPaths paths(oob);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n = 0; n < outside.size(); ++n) {
            // A writer fetches ahead whatever items it will ask about, these too.
            ItemPaths::FetchItem(outside[n]);
            ItemPaths::FetchFormation(outside[n]);
            paths.FetchPlace(outside[n]);
            EXPECT_EQ(paths.Of(outside[n]), "0") << "item " << n << ", round " << round;
        }
        // The items of this tree keep their paths among the refused ones.
        EXPECT_EQ(paths.Of(oob.FindByPath("1.2.2.3.2")), "1.2.2.3.2") << round;
    }
}

} // namespace
