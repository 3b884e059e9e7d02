// The cells the unit layers choose: 2D symbols by kind, facing and formation, 3D figures and
// bases, casualty bands, division colours and the strength labels' forms under fog of war.
#include "UnitViewSupport.h"

#include <gtest/gtest.h>

namespace {

// The tests expect fixed cell numbers for whichever item is found first, so light and emplaced
// guns are kept out.
bool FootArtillery(const Item& i)
{
    return i.Kind() == KindUnit && i.Arm() == ArmArtillery && !i.IsLight() && !i.IsEmplaced();
}
// Dragoons are wanted because they can be shown both ways: as cavalry with the Travel flag and on
// foot without it.
bool Dragoons(const Item& i)
{
    return i.Kind() == KindUnit && i.Arm() == ArmCavalry && i.IsDragoon() && !i.IsMilitia();
}
bool Wagon(const Item& i) { return i.Kind() == KindSupply; }
bool Leader(const Item& i) { return i.Kind() == KindLeader; }
// Guards are left out so that the light infantry cells are tested on an item that is light and
// nothing more.
bool LightInfantry(const Item& i)
{
    return i.Kind() == KindUnit && i.Arm() == ArmInfantry && !i.IsGuard() && i.IsLight();
}
bool HorseArtillery(const Item& i) { return i.Kind() == KindUnit && i.Arm() == ArmHorseArtillery; }

// One row of the symbol table. The item is looked up by a test function rather than by name, so
// the cases do not depend on which units the battle holds, only on there being one of the kind.
struct SymbolCase {
    const char* what;
    bool (*accept)(const Item&);
    unsigned flags;
    Direction facing;
    bool details;
    int cell;
};

class UnitCells : public testing::Test {
protected:
    BundledEngine battle;
};

TEST_F(UnitCells, TwoDimensionalSymbolsFollowKindFacingAndFormation)
{
    // A facing is added to the first cell of its formation, from Up = 0 to Up-Left = 5. Line
    // infantry starts at 48, so Down gives 51; its column starts at 54 and gives 57. Square,
    // skirmishers, rout and uncrewed guns have one cell each, 42 to 45. Without details light
    // infantry falls back to the line's cells: 156 + 1 becomes 48 + 1. A facing of None uses the
    // first cell.
    const SymbolCase cases[] = {
        {"line infantry facing Down", PlainInfantry, 0, Direction::Down, true, 51},
        {"infantry in column facing Down", PlainInfantry, UnitFlag::Travel, Direction::Down, true, 57},
        {"infantry in square", PlainInfantry, UnitFlag::Square, Direction::UpLeft, true, 42},
        {"skirmisher detachment", PlainInfantry, UnitFlag::Skirmishers | UnitFlag::Travel, Direction::Up, true, 43},
        {"routed infantry", PlainInfantry, UnitFlag::Routed, Direction::Up, true, 44},
        {"light infantry facing Up-Right", LightInfantry, 0, Direction::UpRight, true, 157},
        {"light infantry without details", LightInfantry, 0, Direction::UpRight, false, 49},
        {"uncrewed gun", FootArtillery, UnitFlag::Uncrewed, Direction::Up, true, 45},
        {"foot artillery facing Down-Right", FootArtillery, 0, Direction::DownRight, true, 242},
        {"limbered foot artillery facing Up-Right", FootArtillery, UnitFlag::Travel, Direction::UpRight, true, 247},
        {"limbered foot artillery without details", FootArtillery, UnitFlag::Travel, Direction::UpRight, false, 79},
        {"horse artillery facing Down", HorseArtillery, 0, Direction::Down, true, 255},
        {"mounted dragoons facing Up-Left", Dragoons, UnitFlag::Travel, Direction::UpLeft, true, 239},
        {"mounted dragoons without details", Dragoons, UnitFlag::Travel, Direction::UpLeft, false, 71},
        {"supply wagon", Wagon, UnitFlag::Routed, Direction::Up, true, 85},
        {"routed leader", Leader, UnitFlag::Routed, Direction::Up, true, 44},
        {"infantry facing None", PlainInfantry, 0, Direction::None, true, 48},
    };
    for (const SymbolCase& c : cases) {
        Item* item = battle.FindItem(c.accept);
        // A missing kind ends the whole test here, before the null item could be used.
        ASSERT_NE(item, nullptr) << c.what;
        // The state is built afresh around the item, so flags and facing of one case do not carry
        // over and the battle's own units are left alone.
        UnitState unit(item);
        unit.flags = c.flags;
        unit.facing = c.facing;
        EXPECT_EQ(MapCopy::SymbolCell(unit, c.details), c.cell) << c.what;
    }
}

TEST_F(UnitCells, LeadersShowTheLevelTheyCommandOnlyWithDetails)
{
    // The parent is tested for null before its kind is asked, since the search may meet leaders
    // without one.
    Item* divisionLeader = battle.FindItem([](const Item& i) {
        return i.Kind() == KindLeader && i.IsCommander() && i.Parent() && i.Parent()->Kind() == KindDivision;
    });
    ASSERT_NE(divisionLeader, nullptr);
    const UnitState leader(divisionLeader);
    ASSERT_TRUE(leader.IsCommandingLeader());
    EXPECT_EQ(MapCopy::SymbolCell(leader, true), 279);
    // Without details the level must not show, so a different cell is expected for the very same
    // leader.
    EXPECT_EQ(MapCopy::SymbolCell(leader, false), 281);
}

TEST_F(UnitCells, FigureCellsByRecord)
{
    auto view = MakeUnitView(battle.engine, 4);
    // The synthetic sheets have 3, 7 and 10 rows: the last gun row, the routed rows from
    // the bottom for six nation slots.
    EXPECT_EQ(view->UncrewedRow(), 2);
    // Six slots need three rows here because two nations share a row of 13 cells, while the
    // skirmisher sheet gives each slot a row of its own.
    EXPECT_EQ(view->RoutedInfantryRow(), 7 - 3);
    EXPECT_EQ(view->RoutedSkirmisherRow(), 10 - 6);
    struct Case {
        const char* what;
        bool (*accept)(const Item&);
        unsigned flags;
        Direction facing;
        int sheet;
        int cell; // with k the item's icon, n its nation code, q its slot
        int k, n, q;
    };
    Item* line = battle.FindItem(PlainInfantry);
    Item* dragoons = battle.FindItem(Dragoons);
    Item* gun = battle.FindItem(FootArtillery);
    Item* leaderItem = battle.FindItem(Leader);
    ASSERT_TRUE(line && dragoons && gun && leaderItem);
    // The expected cells are worked out from the icon, slot and code of the items found, so the
    // cases hold whatever items the battle supplies.
    const int k = line->Icon(), q = line->NationSlot(), n = line->NationCode();
    const int ck = dragoons->Icon(), cq = dragoons->NationSlot();
    const int gk = gun->Icon(), gn = gun->NationCode();
    // An infantry row has 13 cells: 0 to 5 for the line, 6 to 11 for the column and 12 for the
    // square. Routed infantry packs two slots into a row, and q / 2 skips the unused thirteenth
    // cell: slot 3 facing Down-Left gives 4 + 52 + 18 + 1 = 75, which is row 5, cell 10. Mounted
    // cavalry comes after six routed rows, and limbered guns start one row down.
    const struct {
        const char* what;
        Item* item;
        unsigned flags;
        Direction facing;
        SheetCell expected;
    } cases[] = {
        {"infantry line facing Down", line, 0, Direction::Down, {2, 13 * k + 3}},
        {"infantry column facing Up-Right", line, UnitFlag::Travel, Direction::UpRight, {2, 13 * k + 7}},
        {"infantry square", line, UnitFlag::Square, Direction::Down, {2, 13 * k + 12}},
        {"routed infantry facing Down-Left",
         line,
         UnitFlag::Routed,
         Direction::DownLeft,
         {2, 4 + 13 * 4 + 6 * q + q / 2}},
        {"skirmishers facing Up-Left", line, UnitFlag::Skirmishers, Direction::UpLeft, {4, 5 + 6 * k}},
        {"routed skirmishers facing Up",
         line,
         UnitFlag::Skirmishers | UnitFlag::Routed,
         Direction::Up,
         {4, 6 * (4 + q)}},
        {"mounted cavalry facing Up-Right", dragoons, UnitFlag::Travel, Direction::UpRight, {1, 1 + 6 * (6 + ck)}},
        {"dismounted cavalry facing Down", dragoons, 0, Direction::Down, {2, 13 * ck + 3}},
        {"routed cavalry facing Down", dragoons, UnitFlag::Routed, Direction::Down, {1, 3 + 6 * cq}},
        {"unlimbered gun facing Up-Right", gun, 0, Direction::UpRight, {0, 1 + 6 * gk}},
        {"limbered gun facing Down", gun, UnitFlag::Travel, Direction::Down, {3, 3 + 6 * gn + 6}},
        {"uncrewed gun facing Down", gun, UnitFlag::Uncrewed, Direction::Down, {0, 3 + 6 * 2}},
        {"leader facing None uses its first picture",
         leaderItem,
         0,
         Direction::None,
         {5, 6 * leaderItem->NationCode()}},
        {"line facing None uses its first picture", line, 0, Direction::None, {2, 13 * k}},
    };
    for (const auto& c : cases) {
        UnitState unit(c.item);
        unit.flags = c.flags;
        unit.facing = c.facing;
        EXPECT_EQ(view->FigureCell(unit), c.expected) << c.what;
    }
    // Without details, under fog of war, the figure tells only the arm and formation.
    UnitState hidden(line);
    hidden.facing = Direction::Down;
    // The icon no longer counts: the cell comes from row 0 for any infantry, with the facing
    // added. The column adds its usual 6.
    EXPECT_EQ(view->FigureCell(hidden, false), (SheetCell{2, 3}));
    hidden.flags = UnitFlag::Travel;
    EXPECT_EQ(view->FigureCell(hidden, false), (SheetCell{2, 6 + 3}));
    (void)n;
}

TEST_F(UnitCells, BaseCellsByNationSelectionAndHighlight)
{
    auto view = MakeUnitView(battle.engine, 3);
    Item* line = battle.FindItem(PlainInfantry);
    ASSERT_NE(line, nullptr);
    const int n = line->NationCode();
    UnitState unit(line);
    // Opposite facings share a base, so three cells serve six directions.
    unit.facing = Direction::DownLeft; // f = 4 mod 3 = 1
    // Nations go in pairs, and each pair takes a block of 10 rows with three cells to a row. For n
    // = 3 the row is 3 + 8 + 2 = 13 and the cell 13 * 3 + 1 = 40. The variants below add whole
    // rows: 6 is two rows, 12 is four and 90 is thirty, so the facing is kept.
    const int plain = (n + 8 * (n / 2) + 2) * 3 + 1;
    EXPECT_EQ(view->BaseCell(unit, 0, false), (SheetCell{2, plain}));
    EXPECT_EQ(view->BaseCell(unit, 0, true), (SheetCell{2, plain + 6}));
    EXPECT_EQ(view->BaseCell(unit, 1, false), (SheetCell{2, plain + 12}));
    EXPECT_EQ(view->BaseCell(unit, 2, false), (SheetCell{2, plain + 90}));
    unit.flags = UnitFlag::Square;
    // A square has no facing, so its sheet has one cell where the other has a row of three, and
    // the number is the row itself.
    EXPECT_EQ(view->BaseCell(unit, 0, true), (SheetCell{3, n + 8 * (n / 2) + 4}));
    unit.flags = 0;
    view->SetUnitBases(false);
    // With the bases off the nation drops out and just the facing is left, here 1.
    EXPECT_EQ(view->BaseCell(unit, 1, false), (SheetCell{2, 1}));
    // The second colour without bases has a cell of its own, apart from every nation's.
    EXPECT_EQ(view->BaseCell(unit, 2, false), (SheetCell{2, 3 + 1}));
    // The bases are turned on again so that the next checks show the effect of hiding the units
    // alone.
    view->SetUnitBases(true);
    view->ToggleUnits();
    // Units off: every base is a marker in the first highlight colour, as without bases.
    EXPECT_EQ(view->BaseCell(unit, 0, false), (SheetCell{2, 1}));
    EXPECT_EQ(view->BaseCell(unit, 2, false), (SheetCell{2, 4}));
}

TEST(UnitCellTables, CasualtyBandsByLosses)
{
    // The cells fit 24 * code plus the band: 36 up to 200 losses, 42 up to 400 and 44 above. The
    // hex then picks a variant, which fits x + y modulo 6 in the first band and modulo 2 in the
    // second: 1 loss at 2, 3 gives 24 + 36 + 5 = 65. No losses give -1, which is no cell.
    const struct {
        int losses, code, x, y, cell;
    } cases[] = {
        {0, 1, 0, 0, -1},
        {1, 1, 2, 3, 24 + 36 + 5},
        {200, 0, 1, 0, 36 + 1},
        {201, 2, 0, 1, 48 + 42 + 1},
        {400, 2, 1, 1, 48 + 42 + 0},
        {401, 3, 0, 0, 72 + 44},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomDraw::CarnageCell(c.code, c.losses, c.x, c.y), c.cell) << c.losses << " lost";
    }
}

TEST(UnitCellTables, DivisionColoursComeFromTheNameHash)
{
    // A null division is accepted and gets a dark grey of its own.
    EXPECT_EQ(ForcesDraw::DivisionColour(nullptr), QColor(51, 51, 51));
    // A small division that sets its name directly, because its Read takes nothing in. The colour
    // can then be tested without loading a battle.
    struct Named : Item {
        explicit Named(const char* name) : Item(0, 1, nullptr, false) { _name = name; }
        ItemKind Kind() const override { return KindDivision; }
        bool Read(ItemReader&) override { return false; }
        void Write(std::ostream&, int) const override {}
    };
    // h = XOR over (c + 36 s): computed by hand for two names.
    const Named first("1st Division"), guard("Guard");
    EXPECT_EQ(ForcesDraw::DivisionColour(&first), QColor(0, 153, 255));
    EXPECT_EQ(ForcesDraw::DivisionColour(&guard), QColor(51, 51, 153));
}

TEST(UnitCellTables, StrengthLabelsUnderFog)
{
    // The pairs 9 and 10, 99 and 100 lie where the number gains a figure. With hideTens the first
    // figure goes too, so 150 gives "XXX". Four limbered guns show as "4+" under fog, while
    // unlimbered ones are told exactly. Nothing at all gives an empty label without fog, but
    // limbered with no men or guns still gives "X" under it.
    const struct {
        int men, guns;
        bool limbered, fog, hideTens;
        const char* text;
    } cases[] = {
        {9, 0, false, true, false, "X"},         {10, 0, false, true, false, "1X"},
        {99, 0, false, true, false, "9X"},       {100, 0, false, true, false, "1XX"},
        {1000, 0, false, true, false, "1XXX"},   {150, 0, false, true, true, "XXX"},
        {40, 0, false, true, true, "XX"},        {0, 4, true, true, false, "4+"},
        {0, 0, true, true, false, "X"},          {640, 8, false, false, false, "640 / 8"},
        {600, 4, false, true, false, "6XX / 4"}, {0, 0, false, false, false, ""},
    };
    for (const auto& c : cases) {
        // The text is turned into a standard string so that it is compared by content and printed
        // readably on failure.
        EXPECT_EQ(ForcesDraw::StrengthText(c.men, c.guns, c.limbered, c.fog, c.hideTens).toStdString(), c.text)
            << c.men << " men, " << c.guns << " guns";
    }
}

} // namespace
