// Order-of-battle items: the factory by code word, what each kind answers, the type
// letters of units, the display words and the tests of the tree.
#include "CompoundItem.h"
#include "Item.h"
#include "ItemReader.h"
#include "ItemWords.h"
#include "OobTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One item line as the order-of-battle reader reads it, as a French item of slot 1.
std::unique_ptr<Item> MakeItem(const std::string& line)
{
    // The code word and the rest of the line go through one reader: Word takes the code, Create
    // picks the kind from it, and the item's own Read then continues where the code ended. For "S
    // 500 2 Parc", Create sees "S" and Read starts at 500.
    std::istringstream in(line);
    ItemReader reader(in, "item");
    std::string code;
    EXPECT_TRUE(reader.Word(code));
    std::unique_ptr<Item> item(Item::Create(NationFrench, 1, code.c_str(), nullptr, false));
    EXPECT_NE(item, nullptr) << line;
    // EXPECT_NE records a failure but does not stop the function, so an unknown code word must be
    // kept from the call below. The caller then gets null, which is why the table tests assert on
    // the result before using it.
    if (item) {
        EXPECT_TRUE(item->Read(reader)) << reader.Error().Text();
    }
    return item;
}

TEST(Item, CreateKnowsExactlyTheNineCodeWords)
{
    const std::vector<std::pair<const char*, int>> known = {{"A", KindArmy},     {"W", KindWing},    {"C", KindCorps},
                                                            {"D", KindDivision}, {"B", KindBrigade}, {"L", KindLeader},
                                                            {"U", KindUnit},     {"S", KindSupply},  {"G", KindShip}};
    for (const auto& [code, kind] : known) {
        std::unique_ptr<Item> item(Item::Create(NationBritish, 0, code, nullptr, false));
        ASSERT_NE(item, nullptr) << code;
        EXPECT_EQ(item->Kind(), kind) << code;
        EXPECT_EQ(item->Number(), 0);
        EXPECT_EQ(item->Name(), "");
    }
    // Near misses of the known codes: the wrong case, a code with a letter too many and no code at
    // all. Begin and End mark out a formation's children and must not make items either.
    for (const char* code : {"X", "a", "AA", "", "Begin", "End"})
        EXPECT_EQ(Item::Create(NationBritish, 0, code, nullptr, false), nullptr) << code;
}

// The answers expected after reading one line. A kind without a certain value still has to answer:
// 0 for a number, a blank for the weapon and ArmNone for the arm.
struct KindAnswers {
    const char* line;
    int strength, quality;
    char weapon;
    ArmType arm;
    int icon;
    bool gun, mapPiece;
};

TEST(Item, EachKindAnswersItsOwnValues)
{
    // In "U 8 4 A C 0 10 Batterie" the strength is 8, the quality 4, the type letter A, the weapon
    // C and the icon 10. The same place in a line can mean something else for another kind: the 2
    // of "S 500 2 Parc" is the item's number, checked after the loop, while its quality stays 0.
    const KindAnswers cases[] = {
        {"B Brigade\nBegin\nEnd\n", 0, 0, ' ', ArmNone, 0, false, false},
        {"L 4 3 7 Gen. Exemple", 4, 3, ' ', ArmNone, 0, false, true},
        {"S 500 2 Parc", 500, 0, ' ', ArmNone, 0, false, false},
        {"G 24 3 N 1 2 HMS Example", 24, 3, 'N', ArmNone, 2, true, false},
        {"U 600 4 I M 0 5 1er Ligne", 600, 4, 'M', ArmInfantry, 5, false, true},
        {"U 8 4 A C 0 10 Batterie", 8, 4, 'C', ArmArtillery, 10, true, true},
        {"U 6 4 C C 0 11 Batterie a cheval", 6, 4, 'C', ArmHorseArtillery, 11, true, true},
    };
    for (const KindAnswers& c : cases) {
        const auto item = MakeItem(c.line);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Strength(), c.strength) << c.line;
        EXPECT_EQ(item->Quality(), c.quality) << c.line;
        EXPECT_EQ(item->Weapon(), c.weapon) << c.line;
        EXPECT_EQ(item->Arm(), c.arm) << c.line;
        EXPECT_EQ(item->Icon(), c.icon) << c.line;
        EXPECT_EQ(item->IsGun(), c.gun) << c.line;
        EXPECT_EQ(item->IsMapPiece(), c.mapPiece) << c.line;
        // Holds for the brigade too, because its Begin and End enclose no children and the
        // commander is the first child.
        EXPECT_EQ(item->Commander(), nullptr) << c.line;
    }
    EXPECT_EQ(MakeItem("S 500 2 Parc")->Number(), 2);
    EXPECT_EQ(MakeItem("L 4 3 7 Gen. Exemple")->Name(), "Gen. Exemple");
}

// One type letter with what it implies. The flags text has nine places in the order given below,
// each with its letter when the flag is set and a dash when not: F is "--gt-----", guard and
// two-rank line.
struct TypeCase {
    char letter;
    ArmType arm;
    // light, militia, guard, two-rank, restricted, skirmisher, pioneer, dragoon, emplaced
    const char* flags;
    bool lightCavalry;
};

TEST(UnitItem, TypeLettersSetArmAndFlags)
{
    const TypeCase cases[] = {
        {'I', ArmInfantry, "---------", false},  {'G', ArmInfantry, "--g------", false},
        {'F', ArmInfantry, "--gt-----", false},  {'T', ArmInfantry, "---t-----", false},
        {'V', ArmInfantry, "l--------", false},  {'U', ArmInfantry, "l--t-----", false},
        {'M', ArmInfantry, "-m-------", false},  {'R', ArmInfantry, "----r----", false},
        {'S', ArmInfantry, "-----s---", false},  {'P', ArmInfantry, "------p--", false},
        {'A', ArmArtillery, "---------", false}, {'B', ArmArtillery, "l--------", false},
        {'E', ArmArtillery, "--------e", false}, {'C', ArmHorseArtillery, "---------", false},
        {'H', ArmCavalry, "---------", false},   {'L', ArmCavalry, "l--------", true},
        {'K', ArmCavalry, "lm-------", true},    {'D', ArmCavalry, "-------d-", false},
    };
    for (const TypeCase& c : cases) {
        // The weapon is M for every letter, guns and cavalry included, so the arm and the flags
        // checked here can come from the type letter alone.
        const auto item = MakeItem(std::string("U 100 3 ") + c.letter + " M 0 1 Unit");
        ASSERT_NE(item, nullptr);
        // The braces list single characters, which makes a text of nine. Their order must stay
        // that of the flags in TypeCase, or a right answer would be compared with the wrong place.
        const std::string flags = {
            item->IsLight() ? 'l' : '-',       item->IsMilitia() ? 'm' : '-',    item->IsGuard() ? 'g' : '-',
            item->IsTwoRankLine() ? 't' : '-', item->IsRestricted() ? 'r' : '-', item->IsSkirmisher() ? 's' : '-',
            item->IsPioneer() ? 'p' : '-',     item->IsDragoon() ? 'd' : '-',    item->IsEmplaced() ? 'e' : '-'};
        EXPECT_EQ(item->Arm(), c.arm) << c.letter;
        EXPECT_EQ(flags, c.flags) << c.letter;
        EXPECT_EQ(item->IsLightCavalry(), c.lightCavalry) << c.letter;
        EXPECT_FALSE(item->IsFanatical()) << c.letter;
    }
}

TEST(ItemWords, UnitKindNames)
{
    // The name depends on more than the type letter. Light cavalry with weapon L is a Lancer but
    // has no special name with S, while type K stays Cossack even with weapon L, so that type has
    // to win over the weapon. Plain infantry, leaders and supply give an empty text, not null.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"U 300 4 L L 0 1 Lancers", "Lancer"},
        {"U 300 4 L S 0 1 Hussars", ""},
        {"U 300 4 D S 0 1 Dragoons", "Dragoon"},
        {"U 300 4 H S 0 1 Cuirassiers", "Heavy"},
        {"U 300 4 K L 0 1 Cossacks", "Cossack"},
        {"U 500 5 G M 0 1 Grenadiers", "Guard"},
        {"U 500 4 I M 0 1 Line", ""},
        {"U 500 4 V M 0 1 Legere", "Light"},
        {"U 500 4 M M 0 1 Landwehr", "Militia"},
        {"U 8 4 C C 0 1 Horse Battery", "Horse Artillery"},
        {"U 8 4 B C 0 1 Light Battery", "Light"},
        {"U 8 4 A C 0 1 Foot Battery", "Heavy"},
        {"L 3 3 0 Gen. X", ""},
        {"S 500 0 Parc", ""},
    };
    for (const auto& [line, name] : cases)
        EXPECT_STREQ(UnitKindName(MakeItem(line).get()), name) << line;
}

TEST(ItemWords, NounsAndArms)
{
    const auto infantry = MakeItem("U 500 4 I M 0 1 Line");
    const auto guns = MakeItem("U 8 4 C C 0 1 Horse Battery");
    const auto wagons = MakeItem("S 500 0 Parc");
    const auto ship = MakeItem("G 24 3 N 0 2 HMS Example");
    const auto cavalry = MakeItem("U 300 4 H S 0 1 Cuirassiers");
    // Only a count of 1 takes the singular; 0 takes the plural, as in "0 Men". The noun follows
    // the kind of item, so a ship is counted in guns like a battery.
    EXPECT_STREQ(UnitNoun(infantry.get(), 1), "Man");
    EXPECT_STREQ(UnitNoun(infantry.get(), 0), "Men");
    EXPECT_STREQ(UnitNoun(guns.get(), 1), "Gun");
    EXPECT_STREQ(UnitNoun(ship.get(), 2), "Guns");
    EXPECT_STREQ(UnitNoun(wagons.get(), 1), "Supply");
    EXPECT_STREQ(UnitNoun(wagons.get(), 500), "Supplies");
    EXPECT_STREQ(ArmName(infantry.get()), "Infantry");
    EXPECT_STREQ(ArmName(guns.get()), "Artillery");
    EXPECT_STREQ(ArmName(cavalry.get()), "Cavalry");
    EXPECT_STREQ(ArmName(wagons.get()), "Wagons");
    EXPECT_STREQ(ArmName(ship.get()), "Ship");
    EXPECT_STREQ(ArmName(MakeItem("L 3 3 0 Gen. X").get()), "Unknown");
}

// Reads the demo order of battle afresh for each test. A failed ASSERT in SetUp keeps the test
// body from running, so the bodies can look up paths without checking first that the file was
// read.
class ItemTree : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(oobtest::Read(oob, oobtest::FixtureText("demo.oob")), ""); }
    Item* At(const char* path) { return oob.FindByPath(path); }
    OrderOfBattle oob;
};

TEST_F(ItemTree, CommanderIsTheFirstChildWhateverItIs)
{
    Item* army = At("1");
    EXPECT_EQ(army->Commander(), At("1.1"));
    EXPECT_TRUE(army->HasLeader());
    EXPECT_TRUE(At("1.1")->IsCommander());
    EXPECT_FALSE(At("1.1")->IsSecondChild());
    EXPECT_TRUE(At("1.2")->IsSecondChild());
    EXPECT_FALSE(At("1")->IsCommander()); // a top-level item has no formation

    // A brigade led by a unit, with its leader further down.
    OrderOfBattle led;
    // TwoNations wraps these two lines in a formation reached by path 1. The unit comes first and
    // is therefore the commander, although a leader follows. HasLeader asks a different question
    // and still answers yes, so neither answer can stand in for the other.
    ASSERT_EQ(oobtest::Read(led, oobtest::TwoNations("\tU 500 4 I M 0 1 Line\n\tL 2 2 0 Col. Late\n")), "");
    Item* brigade = led.FindByPath("1");
    EXPECT_EQ(brigade->Commander(), led.FindByPath("1.1"));
    EXPECT_EQ(brigade->Commander()->Kind(), KindUnit);
    EXPECT_TRUE(brigade->HasLeader());
}

TEST_F(ItemTree, ContainsFollowsTheChainOfParents)
{
    // The question runs from the possible container to the item. An item contains itself, a deeper
    // item does not contain its formation, and null is contained in nothing.
    EXPECT_TRUE(At("1")->Contains(At("1.2.2.2.3")));
    EXPECT_TRUE(At("1.2.2")->Contains(At("1.2.2")));
    EXPECT_FALSE(At("1.2.2.2")->Contains(At("1.2.2.3.2")));
    EXPECT_FALSE(At("1.2.2.2.3")->Contains(At("1.2.2.2")));
    EXPECT_FALSE(At("1")->Contains(At("3.1")));
    EXPECT_FALSE(At("1")->Contains(nullptr));
}

TEST_F(ItemTree, LeadersAreCollectedBySide)
{
    ItemView french;
    oob.CollectLeaders(0, french);
    std::vector<std::string> names;
    for (auto* node = french.First(); node; node = node->_next)
        names.push_back(node->_item->Name().Text());
    // The whole list is compared, so the order of collection counts as well as the choice of
    // leaders. Side 0 gives the French ones and side 1 the allied ones, while -1 matches no side
    // and leaves the view empty.
    EXPECT_EQ(names, (std::vector<std::string>{"Gen. Exemple", "Gen. Corps", "Gen. Division", "Col. Premier",
                                               "Col. Second", "Gen. Cavalier"}));
    ItemView allied;
    oob.CollectLeaders(1, allied);
    EXPECT_EQ(allied.Count(), 3);
    EXPECT_EQ(allied.First()->_item->Name(), "Gen. Sample");
    ItemView none;
    oob.CollectLeaders(-1, none);
    EXPECT_EQ(none.Count(), 0);
}

} // namespace
