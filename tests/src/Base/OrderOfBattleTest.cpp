// The order of battle as a container: nation slots and their words, dotted paths, the
// searches over its tree and clearing it.
#include "OobTestSupport.h"
#include "OrderOfBattle.h"
#include "SupplyType.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Follows the list's own links and reads each item's name through its pointer, so a list passed
// here must hold no null item. The order of the names is the order of the list, which the tests
// below compare directly.
std::vector<std::string> Names(const ItemView& list)
{
    std::vector<std::string> names;
    for (auto* node = list.First(); node; node = node->_next)
        names.push_back(node->_item->Name().Text());
    return names;
}

TEST(OrderOfBattle, NationSlotsInOrderOfAppearance)
{
    // A new order has no slots in use. SlotOfNation both looks up and hands out slots, so the
    // calls themselves build the table.
    OrderOfBattle oob;
    EXPECT_EQ(oob.SlotCount(), 0);
    // French gets slot 1 even as the very first nation, and British gets 0. The others take the
    // next slot from 2 up as they appear: Prussian 2, Russian 3, Austrian 4, Spanish 5. A nation
    // asked for again must return its earlier slot.
    const std::vector<std::pair<int, int>> steps = {
        {NationFrench, 1},  {NationBritish, 0}, {NationPrussian, 2}, {NationFrench, 1},  {NationRussian, 3},
        {NationBritish, 0}, {NationFrench, 1},  {NationAustrian, 4}, {NationSpanish, 5},
    };
    for (const auto& [code, slot] : steps)
        EXPECT_EQ(oob.SlotOfNation(code), slot) << "nation " << code;
    EXPECT_EQ(oob.SlotCount(), 6);
    // Six nations fill the six slots; a code beyond them finds no slot.
    EXPECT_EQ(oob.SlotOfNation(9), -1);
    // The refused code must not have been counted or have pushed out a nation.
    EXPECT_EQ(oob.SlotCount(), 6);
}

TEST(OrderOfBattle, FrenchAfterThreeOtherNationsStillTakesSlotOne)
{
    OrderOfBattle oob;
    // French comes first here, with slot 0 still free, and must leave that slot to British.
    EXPECT_EQ(oob.SlotOfNation(NationFrench), 1);
    EXPECT_EQ(oob.SlotOfNation(NationBritish), 0);
    EXPECT_EQ(oob.SlotOfNation(NationPrussian), 2);
    EXPECT_EQ(oob.SlotOfNation(NationRussian), 3);
    EXPECT_EQ(oob.SlotOfNation(NationFrench), 1);
    EXPECT_EQ(oob.SlotCount(), 4);
    // NationCode is the way back from slot to nation: Russian was the fourth nation to appear and
    // holds slot 3.
    EXPECT_EQ(oob.NationCode(3), NationRussian);
}

TEST(OrderOfBattle, NationNamesFollowTheVariant)
{
    OrderOfBattle oob;
    // The slots are filled once, before the loop. Changing the variant afterwards must change the
    // words without assigning the slots again.
    for (int code : {NationFrench, NationBritish, NationPrussian, NationRussian, NationAustrian, NationSpanish})
        oob.SlotOfNation(code);
    struct Case {
        int variant;
        const char* prussian;
        const char* spanish;
    };
    // Each variant from 1 to 4 renames one nation, in slot 2 or slot 5; the other slots keep their
    // words.
    for (const Case& c :
         {Case{0, "Prussian", "Spanish"}, Case{1, "Prussian", "Swedish"}, Case{2, "Portuguese", "Spanish"},
          Case{3, "Prussian", "Royalist"}, Case{4, "Prussian", "Ottoman"}}) {
        _nationVariant = c.variant;
        EXPECT_STREQ(oob.NationName(1), "French");
        EXPECT_STREQ(oob.NationName(0), "British");
        EXPECT_STREQ(oob.NationName(2), c.prussian) << c.variant;
        EXPECT_STREQ(oob.NationName(3), "Russian");
        EXPECT_STREQ(oob.NationName(4), "Austrian");
        EXPECT_STREQ(oob.NationName(5), c.spanish) << c.variant;
    }
    // The variant is a global that outlives this test. Left at 4, it would give later tests
    // "Ottoman" for the Spanish slot.
    _nationVariant = 0;
    EXPECT_STREQ(oob.NationName(6), "Unknown");
    EXPECT_STREQ(oob.NationName(-1), "Unknown");
    // A slot number within range but not yet given to a nation also has no name.
    OrderOfBattle empty;
    EXPECT_STREQ(empty.NationName(0), "Unknown");
}

class OrderOfBattleTree : public testing::Test {
protected:
    // An empty string from Read means success. A fatal failure here keeps the test body from
    // running on a half-filled tree.
    void SetUp() override { ASSERT_EQ(oobtest::Read(oob, oobtest::FixtureText("demo.oob")), ""); }
    OrderOfBattle oob;
};

TEST_F(OrderOfBattleTree, PathsNameItemsByPosition)
{
    // Positions count from 1, one number per level: "3.3" is the third child of the third
    // top-level item.
    const std::vector<std::pair<const char*, const char*>> found = {
        {"1", "Armee de Demonstration"},
        {"1.2.2.3.2", "Grenadiers a Pied"},
        {"3.3", "HMS Example"},
        {"4", "Supply Wagon"},
        // A leaf answers itself and leaves the rest of the path alone.
        {"1.2.1.3", "Gen. Corps"},
        {"1.1.7.7", "Gen. Exemple"},
    };
    for (const auto& [path, name] : found) {
        const Item* item = oob.FindByPath(path);
        ASSERT_NE(item, nullptr) << path;
        EXPECT_EQ(item->Name(), name) << path;
    }
    // The cavalry brigade 1.3 has three children.
    for (const char* path : {"0", "", "5", "1.3.4", "1.0", "-1", "-1.2", "1.-1", "x", "99999999999"})
        EXPECT_EQ(oob.FindByPath(path), nullptr) << path;
    EXPECT_EQ(oob.FindByPath(nullptr), nullptr);
}

// A path is read as the numbers of a line are: blanks before a position and a sign are
// taken, text after the path ends it; a path read from a stream gives the same item.
TEST_F(OrderOfBattleTree, PathsAreReadAsNumbersAre)
{
    const Item* grenadiers = oob.FindByPath("1.2.2.3.2");
    ASSERT_NE(grenadiers, nullptr);
    // A dot after a leaf is left unread, so "1.2.2.3.2." still finds the grenadiers, while
    // "1.2.2.3." stops at a formation and needs another position. 2147483648 is one more than a
    // 32-bit int holds.
    const std::vector<std::pair<const char*, const Item*>> cases = {
        {" 1.2.2.3.2", grenadiers},   {"+1.2.2.3.2", grenadiers},
        {"1. 2.\t2.3.2", grenadiers}, {"1.2.2.3.2 3", grenadiers},
        {"1.2.2.3.2x", grenadiers},   {"1.2.2.3.2.", grenadiers},
        {"1.2.2.3.02", grenadiers},   {"1..2", nullptr},
        {"1.2.2.3.", nullptr},        {"1.+", nullptr},
        {"1.2147483648", nullptr},    {"\n", nullptr},
    };
    for (const auto& [path, item] : cases) {
        EXPECT_EQ(oob.FindByPath(path), item) << path;
        std::istringstream stream(path);
        EXPECT_EQ(ListResolvePath(oob.Items(), stream), item) << path;
    }
}

TEST_F(OrderOfBattleTree, PathOfEveryItemLeadsBackToIt)
{
    ItemView formations;
    ItemView leaves;
    oob.CollectFormations(formations);
    oob.CollectLeaves(leaves);
    EXPECT_EQ(formations.Count(), 9);
    EXPECT_EQ(leaves.Count(), 22);
    // Items are compared by address, so a path leading to another item of the same name would
    // fail.
    for (const ItemView* list : {&formations, &leaves})
        for (auto* node = list->First(); node; node = node->_next)
            EXPECT_EQ(oob.FindByPath(oob.PathOf(node->_item).Text()), node->_item) << oob.PathOf(node->_item).Text();
    EXPECT_EQ(oob.PathOf(oob.FindByPath("1.2.2.3.2")), "1.2.2.3.2");
    EXPECT_EQ(oob.PathOf(nullptr), "0");
    OrderOfBattle other;
    ASSERT_EQ(oobtest::Read(other, oobtest::FixtureText("demo.oob")), "");
    // The second order was read from the same text, but its items are other objects. PathOf goes
    // by identity and answers "0", a path that FindByPath refuses.
    EXPECT_EQ(oob.PathOf(other.FindByPath("1.1")), "0");
}

TEST_F(OrderOfBattleTree, CollectionsGoDepthFirstInFileOrder)
{
    ItemView formations;
    oob.CollectFormations(formations);
    // A formation stands before the ones inside it, and its whole branch comes before its next
    // sibling.
    EXPECT_EQ(Names(formations), (std::vector<std::string>{"Armee de Demonstration", "1er Corps", "1re Division",
                                                           "1re Brigade", "2e Brigade (Garde)", "Brigade de Cavalerie",
                                                           "Demo Force", "Left Wing", "Line Brigade"}));
    ItemView leaves;
    leaves.Append(nullptr); // each collection clears the list first
    oob.CollectLeaves(leaves);
    const auto names = Names(leaves);
    EXPECT_EQ(names.front(), "Gen. Exemple");
    EXPECT_EQ(names[4], "1er Ligne");
    EXPECT_EQ(names.back(), "Supply Wagon");
}

TEST(OrderOfBattle, FindByWordMatchesWholeWordsWithoutRegardToCase)
{
    OrderOfBattle oob;
    // The words to tell apart: "guard-2" matches because the hyphen ends the word, while "Guards"
    // and "Rearguard" only contain it. Matches are wanted from formations, their children and
    // top-level items alike.
    ASSERT_EQ(oobtest::Read(oob,
                            "2\nFrench B Guard Brigade\n\tBegin\n\tU 500 4 G M 0 1 1st GUARD\n"
                            "\tU 500 4 G M 0 1 Guards\n\tU 500 4 G M 0 1 Rearguard\n"
                            "\tU 500 4 G M 0 1 guard-2\n\tEnd\n"
                            "British S 500 0 Guard Wagons\n"),
              "");
    ItemView found;
    oob.FindByWord("guard", found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Guard Brigade", "1st GUARD", "guard-2", "Guard Wagons"}));
    oob.FindByWord("GUARD", found);
    // The same list is used again, so four and not eight shows that each search replaces the
    // earlier result.
    EXPECT_EQ(found.Count(), 4);
    oob.FindByWord("Brigade", found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Guard Brigade"}));
}

TEST(OrderOfBattle, ClearEmptiesEverything)
{
    OrderOfBattle oob;
    ASSERT_EQ(oobtest::Read(oob, oobtest::FixtureText("demo.oob")), "");
    ASSERT_NE(oob.Supply(1), nullptr);
    // Supply is indexed by nation slot, not by position in the file: slot 1 leads to the second
    // top-level item and slot 0 to the fourth.
    EXPECT_EQ(oob.PathOf(oob.Supply(1)), "2");
    EXPECT_EQ(oob.PathOf(oob.Supply(0)), "4");
    oob.Clear();
    EXPECT_EQ(oob.SlotCount(), 0);
    EXPECT_EQ(oob.Items().size(), 0u);
    // Goes over all slots, so one left filled by the loaded file would show up.
    for (int slot = 0; slot < NationSlotCount; ++slot) {
        EXPECT_EQ(oob.NationCode(slot), -1);
        EXPECT_EQ(oob.Supply(slot), nullptr);
    }
    EXPECT_EQ(oob.FindByPath("1"), nullptr);
}

} // namespace
