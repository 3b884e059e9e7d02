// Helpers of the order-of-battle tests: reading an order of battle from a text or a
// fixture, its written form, and a field-by-field comparison of two trees.
#pragma once

#include "CompoundItem.h"
#include "Item.h"
#include "OrderOfBattle.h"
#include "SourceTree.h"
#include "SupplyType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace oobtest {

inline std::string FixturePath(const std::string& name) { return SourcePath("tests/data/oobs/" + name); }

// Gives "" when the file cannot be opened, with no failure of its own, so a test that needs the
// text has to check for that itself.
inline std::string FixtureText(const std::string& name)
{
    // Binary mode keeps the line ends as they are on disk, which a byte-by-byte comparison with
    // the writer's output depends on.
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads text, named "test.oob", into oob; the answer is the reader's error, unset on success.
inline FileError ReadError(OrderOfBattle& oob, const std::string& text)
{
    std::istringstream in(text);
    FileError error;
    // Callers take an unset error for success, so a reader that fails silently is given a message
    // here.
    if (!oob.Read(in, "test.oob", error) && !error.IsSet())
        error.what = "failed without a message";
    return error;
}

// The text of ReadError, "" on success.
inline std::string Read(OrderOfBattle& oob, const std::string& text) { return ReadError(oob, text).Text(); }

// A failed write is reported but not fatal: the caller still gets whatever text came out.
inline std::string Written(const OrderOfBattle& oob)
{
    std::ostringstream out;
    EXPECT_TRUE(oob.Write(out));
    return out.str();
}

// A French brigade and a British one around the given French children, in the form the
// writer writes.
inline std::string TwoNations(const std::string& frenchChildren)
{
    // The children go in unchanged, so each needs its leading tab and its line end. The French
    // brigade is item 1, so its first child is found at path "1.1". Both nations have a supply
    // line, so the writer has none to add.
    return "2\nFrench B Brigade\n\tBegin\n" + frenchChildren +
           "\tEnd\nFrench S 500 0 Supply Wagon\nBritish B Line\n\tBegin\n\tL 2 2 0 Col. Test\n"
           "\tEnd\nBritish S 500 0 Supply Wagon\n";
}

// Every value of two items and of their children, but the old-format mark.
inline void ExpectSameItem(const Item* expected, const Item* actual, const std::string& where)
{
    ASSERT_NE(expected, nullptr) << where;
    ASSERT_NE(actual, nullptr) << where;
    EXPECT_EQ(expected->Kind(), actual->Kind()) << where;
    EXPECT_EQ(expected->Name(), actual->Name()) << where;
    EXPECT_EQ(expected->NationCode(), actual->NationCode()) << where;
    EXPECT_EQ(expected->NationSlot(), actual->NationSlot()) << where;
    EXPECT_EQ(expected->Number(), actual->Number()) << where;
    EXPECT_EQ(expected->Strength(), actual->Strength()) << where;
    EXPECT_EQ(expected->Quality(), actual->Quality()) << where;
    EXPECT_EQ(expected->Weapon(), actual->Weapon()) << where;
    EXPECT_EQ(expected->Arm(), actual->Arm()) << where;
    EXPECT_EQ(expected->Icon(), actual->Icon()) << where;
    // Both arrays must list the flags in the same order, and the loop bound of 10 must grow with
    // them. The message gives the index: "flag 5" is IsFanatical.
    const bool flagsExpected[] = {expected->IsLight(),       expected->IsMilitia(),    expected->IsGuard(),
                                  expected->IsTwoRankLine(), expected->IsRestricted(), expected->IsFanatical(),
                                  expected->IsSkirmisher(),  expected->IsPioneer(),    expected->IsDragoon(),
                                  expected->IsEmplaced()};
    const bool flagsActual[] = {actual->IsLight(),       actual->IsMilitia(),    actual->IsGuard(),
                                actual->IsTwoRankLine(), actual->IsRestricted(), actual->IsFanatical(),
                                actual->IsSkirmisher(),  actual->IsPioneer(),    actual->IsDragoon(),
                                actual->IsEmplaced()};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(flagsExpected[i], flagsActual[i]) << where << ", flag " << i;
    // Kinds beyond LastFormationKind have no children to compare, so the recursion ends here,
    // before the cast to CompoundItem.
    if (expected->Kind() > LastFormationKind)
        return;
    const auto& left = static_cast<const CompoundItem*>(expected)->Children();
    const auto& right = static_cast<const CompoundItem*>(actual)->Children();
    ASSERT_EQ(left.size(), right.size()) << where;
    // Positions count from 1 and are joined by dots, so the second child of item 1 is reported as
    // "1.2", the form that FindByPath takes.
    for (std::size_t n = 0; n < left.size(); ++n)
        ExpectSameItem(left[n].get(), right[n].get(), where + "." + std::to_string(n + 1));
}

inline void ExpectSameOrderOfBattle(const OrderOfBattle& expected, const OrderOfBattle& actual)
{
    ASSERT_EQ(expected.SlotCount(), actual.SlotCount());
    // Runs over all the slots, not just the SlotCount ones in use, so unused slots must agree too.
    for (int slot = 0; slot < NationSlotCount; ++slot) {
        EXPECT_EQ(expected.NationCode(slot), actual.NationCode(slot)) << "slot " << slot;
        // The supply items belong to two separate trees, so their places are compared, not their
        // pointers.
        EXPECT_EQ(expected.PathOf(expected.Supply(slot)), actual.PathOf(actual.Supply(slot)))
            << "supply of slot " << slot;
    }
    ASSERT_EQ(expected.Items().size(), actual.Items().size());
    for (std::size_t n = 0; n < expected.Items().size(); ++n)
        ExpectSameItem(expected.Items()[n].get(), actual.Items()[n].get(), std::to_string(n + 1));
}

} // namespace oobtest
