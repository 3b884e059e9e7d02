// The boxes of the panel's stack list: strengths and every status line under fog of war,
// quality letters, leader ratings, banners in their slots, symbol and portrait cells, the
// names, the detail views and the unidentified-stack box.
#include "PanelBattle.h"
#include "UnitBox.h"
#include "UnitDetails.h"

#include <gtest/gtest.h>

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

namespace {

// Box() passes this hex to UnitBox::Normal whatever unit it is given, so tests put their unit here
// first. With y = 3 there is room for an enemy two rows up, at y = 1.
constexpr HexPos UnitHex{3, 3};

// Googletest builds a new fixture for each test, so fog, terrain and flags set in one test do not
// reach the next. Within a test they stay in force until they are set back.
class UnitBoxes : public PanelBattle {
protected:
    // The contents are worked out anew on each call and returned by value. After a change to the
    // unit, the engine or the view a test has to call this again, since a box taken earlier still
    // holds the old texts.
    BoxContents Box(const UnitState& unit) { return UnitBox::Normal(engine, view, UnitHex, unit, Frame()); }
    // The status lines of a unit box by their row (o = 6 + 14 row).
    std::vector<std::string> StatusLines(const BoxContents& box)
    {
        // The left edge of 102 keeps out names and banners, which start at 2 or 3, and the
        // formation label at 120. The remainder test accepts tops of 6, 20, 34, 48 and so on.
        std::vector<std::string> lines;
        for (const PanelText& t : box.texts)
            if (t.rect.left() == 102 && (t.rect.top() - 6) % 14 == 0 && t.rect.height() == 18) {
                // The number of lines collected so far is the row expected next, so a gap or a
                // wrong order is reported here. With two lines found the next top must be 6 + 14 *
                // 2 = 34, and a text at 48 would fail.
                EXPECT_EQ(t.rect.top(), 6 + 14 * static_cast<int>(lines.size())) << t.text;
                lines.push_back(t.text);
            }
        return lines;
    }
    // Row 0 holds the strength. at() throws when the box has no status line, which fails the test
    // instead of reading past the end.
    std::string Strength(const UnitState& unit) { return StatusLines(Box(unit)).at(0); }
};

} // namespace

TEST(QualityLetters, FromGToAWithPlusesAbove)
{
    // 0 to 6 run through the single letters from G to A, and each step above 6 adds a plus: 8 is
    // two above 6 and gives "A++".
    const std::pair<int, std::string> cases[] = {{0, "G"}, {1, "F"}, {4, "C"}, {6, "A"}, {7, "A+"}, {8, "A++"}};
    for (const auto& [q, letters] : cases)
        EXPECT_EQ(QualityLetters(q), letters) << q;
}

TEST_F(UnitBoxes, StrengthUnderFogOfWar)
{
    struct Case {
        const char* item;
        int strength;
        TerrainType terrain;
        unsigned flags;
        const char* text;
    };
    // Each X stands for one figure, so the length of the number is still told. On clear ground the
    // first figure is readable: 450 gives "4XX", but "XXX" in a village. A single figure stays
    // hidden even in the open, as with 5. Guns in the forest are counted exactly unless the
    // battery has the Travel flag.
    const Case cases[] = {
        {"1er Ligne", 40, TerrainType::Forest, 0, "XX Men"},
        {"1er Ligne", 40, TerrainType::Clear, 0, "4X Men"},
        {"1er Ligne", 5, TerrainType::Clear, 0, "X Men"},
        {"1er Ligne", 9, TerrainType::Forest, 0, "X Men"},
        {"1er Ligne", 450, TerrainType::Clear, 0, "4XX Men"},
        {"1er Ligne", 450, TerrainType::Village, 0, "XXX Men"},
        {"1er Ligne", 1500, TerrainType::Clear, 0, "1XXX Men"},
        {"1er Ligne", 1500, TerrainType::Orchard, 0, "XXXX Men"},
        {"Batterie a pied", 8, TerrainType::Forest, 0, "8 Guns"},
        {"Batterie a pied", 8, TerrainType::Forest, UnitFlag::Travel, "X Guns"},
    };
    engine.SetFogOfWar(0, true);
    for (const Case& c : cases) {
        // The terrain has to be set before the box is built, because the same 40 men read "4X" on
        // clear ground and "XX" in the forest.
        engine.SetTerrain(UnitHex.x, UnitHex.y, c.terrain);
        UnitState& unit = PutExactly(c.item, UnitHex.x, UnitHex.y, c.flags);
        unit.strength = c.strength;
        EXPECT_EQ(Strength(unit), c.text) << c.strength;
        // Taking the unit out again leaves the hex empty for the next case; otherwise the units of
        // earlier cases would pile up in the stack. The temporary vector lives until the end of
        // the call, so its data pointer is valid throughout.
        engine.RemoveUnits(UnitHex.x, UnitHex.y, std::vector<int>{1}.data(), 1);
    }
}

TEST_F(UnitBoxes, AnEnemyInSightWithinThreeHexesMakesOutTheFirstFigure)
{
    engine.SetFogOfWar(0, true);
    // Forest with fog would by itself give "XX Men" for 40 men, so a readable 4 can come only from
    // the enemy placed below.
    engine.SetTerrain(UnitHex.x, UnitHex.y, TerrainType::Forest);
    UnitState& unit = Put("1er Ligne", UnitHex.x, UnitHex.y);
    unit.strength = 40;
    Put("Foot Regiment", UnitHex.x, UnitHex.y - 2);
    // This is the precondition of the test: the enemy two hexes up must count as in sight within
    // the limit of 3. Without it a wrong label could not be told from a wrong placement.
    ASSERT_TRUE(engine.UnitOfSideInSight(UnitHex.x, UnitHex.y, 0, 3));
    // The unit is fetched again from the first place of the stack, so the check does not rely on
    // the earlier reference after the second Put.
    EXPECT_EQ(Strength(At(UnitHex.x, UnitHex.y, 1)), "4X Men");
}

TEST_F(UnitBoxes, StatusLinesInTheirRowsWithAndWithoutFog)
{
    // The maximum fatigue is fixed here because the colour of the fatigue line is checked below:
    // 350 out of 900 is expected in the second colour, index 1.
    engine._parameters._maxFatigue = 900;
    engine.SetTurnPosition(1, MovementPhase, 1, 10);
    UnitState& unit = Put("1er Ligne", UnitHex.x, UnitHex.y);
    // 450 men are expected to show as 75%, which fits a full strength of 600.
    unit.strength = 450;
    unit.fatigue = 350;
    const BoxContents box = Box(unit);
    const auto lines = StatusLines(box);
    // The lines are read by index from here on, so the test stops if fewer than five were found.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "450 Men");
    EXPECT_EQ(lines[1], "Strength 75%");
    EXPECT_EQ(lines[2], "Quality C");
    // Searching backwards from position 0 can match only at the start of the text, so this tests
    // the prefix and leaves the movement figure open.
    EXPECT_EQ(lines[3].rfind("Movement ", 0), 0u);
    EXPECT_EQ(lines[4], "Fatigue 350");
    EXPECT_EQ(box.Find("450 Men")->colour, panel::Highlight);
    EXPECT_EQ(box.Find("Fatigue 350")->colour, panel::FatigueColours[1]);
    // The formation label depends on whether the unit can extend its line, so either word is
    // accepted, but at the same place.
    EXPECT_EQ(box.Find("Line") ? box.Find("Line")->rect : box.Find("Shortened")->rect, QRect(120, 106, 70, 18));

    engine.SetFogOfWar(0, true);
    const auto fogged = StatusLines(Box(unit));
    // Strength keeps its first figure while the four lines below lose their values altogether. All
    // five rows stay in place, so the box does not betray by a missing line what is hidden.
    EXPECT_EQ(fogged, (std::vector<std::string>{"4XX Men", "Strength ?", "Quality ?", "Movement ?", "Fatigue ?"}));
    // Under fog the label must read "Line"; "Shortened", which is accepted above, would tell more
    // than the enemy may know.
    EXPECT_EQ(Box(unit).Find("Line")->rect, QRect(120, 106, 70, 18));
}

TEST_F(UnitBoxes, ActionLineByPhaseForTheSideToMove)
{
    UnitState& unit = Put("1er Ligne", UnitHex.x, UnitHex.y);
    struct Case {
        int side;
        int phase;
        unsigned flags;
        const char* text;
    };
    // In the second case both flags are set and firing wins in the fire phase. Firing is also
    // still reported in the movement phase. The melee cases are tried with either side to move and
    // give the same words.
    const Case cases[] = {
        {0, DefensiveFirePhase, UnitFlag::Fired, "Has Fired"},
        {0, OffensiveFirePhase, UnitFlag::Meleed | UnitFlag::Fired, "Has Fired"},
        {0, MeleePhase, UnitFlag::Committed, "Attacking"},
        {0, MeleePhase, UnitFlag::Meleed, "Has Meleed"},
        {1, MeleePhase, UnitFlag::Meleed, "Has Meleed"},
        {1, MeleePhase, UnitFlag::Committed, "Attacking"},
        {1, OffensiveFirePhase, UnitFlag::Fired, "Has Fired"},
        {0, MovementPhase, UnitFlag::Fired, "Has Fired"},
    };
    for (const Case& c : cases) {
        engine.SetTurnPosition(c.side, c.phase, 1, 10);
        // The flags are assigned as a whole, so nothing is left over from the case before.
        unit.flags = c.flags;
        const BoxContents box = Box(unit);
        // Row 3 is the one that otherwise tells the movement; the action takes its place instead
        // of adding a line.
        EXPECT_EQ(StatusLines(box).at(3), c.text) << c.side << " " << c.phase;
        EXPECT_EQ(box.Find(c.text)->colour, panel::Highlight);
    }
}

TEST_F(UnitBoxes, BannersFillFourSlotsInOrder)
{
    UnitState& unit = Put("Batterie a pied", UnitHex.x, UnitHex.y);
    // The box is built on each call, so the lambda sees the flags and fog of that moment. Outlined
    // text is what marks a banner among the other texts.
    const auto banners = [&] {
        std::vector<std::pair<std::string, int>> found;
        for (const PanelText& t : Box(unit).texts)
            if (t.style == TextStyle::Outlined)
                found.emplace_back(t.text, t.rect.top());
        return found;
    };
    unit.flags = UnitFlag::Routed | UnitFlag::Uncrewed | UnitFlag::OutOfAmmunition | UnitFlag::Isolated;
    // The slots are filled at 25, 41 and 57 going down, 16 apart, and the fourth goes above them
    // at 9. The order of the list therefore matters, not the height.
    EXPECT_EQ(banners(), (std::vector<std::pair<std::string, int>>{
                             {" ROUTED ", 25}, {" UNCREWED ", 41}, {" NO AMMO ", 57}, {" ISOLATED ", 9}}));
    const BoxContents box = Box(unit);
    EXPECT_EQ(box.Find(" ROUTED ")->colour, panel::Red);
    EXPECT_EQ(box.Find(" UNCREWED ")->colour, panel::Orange);
    EXPECT_EQ(box.Find(" ROUTED ")->rect, QRect(3, 25, 98, 20));
    EXPECT_TRUE(box.Find(" ROUTED ")->opaque);

    // Six conditions, four slots: the last two are not shown.
    unit.flags = UnitFlag::Disordered | UnitFlag::Charging | UnitFlag::Uncrewed | UnitFlag::LowAmmunition |
                 UnitFlag::Fixed | UnitFlag::Isolated;
    // Fixed and Isolated come last in the order and drop out once the four slots are taken,
    // although Isolated had a slot in the case above.
    EXPECT_EQ(banners(), (std::vector<std::pair<std::string, int>>{
                             {" DISORDERED ", 25}, {" CHARGING ", 41}, {" UNCREWED ", 57}, {" LOW AMMO ", 9}}));
    // Charging together with Meleed makes the one banner " CHARGED ", so four flags fill three
    // slots and the one at 9 stays empty.
    unit.flags = UnitFlag::RepairingBridge | UnitFlag::Charging | UnitFlag::Meleed | UnitFlag::Fixed;
    EXPECT_EQ(banners(),
              (std::vector<std::pair<std::string, int>>{{" REPAIRING ", 25}, {" CHARGED ", 41}, {" FIXED ", 57}}));
    // Under fog of war ammunition and fixing are not told.
    engine.SetFogOfWar(0, true);
    unit.flags = UnitFlag::OutOfAmmunition | UnitFlag::Fixed | UnitFlag::Isolated;
    // A condition hidden by fog takes up no slot: Isolated moves up to the first one at 25, so no
    // gap hints at the others.
    EXPECT_EQ(banners(), (std::vector<std::pair<std::string, int>>{{" ISOLATED ", 25}}));
    view.altLabels = true;
    EXPECT_FALSE(Box(unit).Find(" ISOLATED ")->opaque);
}

TEST_F(UnitBoxes, SymbolCellsByFormationAndFacing)
{
    UnitState& unit = Put("1er Ligne", UnitHex.x, UnitHex.y);
    // A unit that can extend its line has its plain line symbols from cell 102, another from 108.
    // Down-Left adds 4, so the last case expects 106 or 112.
    const int line = engine.CanExtendLine(unit) ? 102 : 108;
    struct Case {
        unsigned flags;
        Direction facing;
        bool fog;
        int cell;
    };
    // Facings count from Up = 0 clockwise to Up-Left = 5 and are added to the first cell of a
    // formation: Travel starts at 114, so Down-Right gives 116. Square and skirmishers have one
    // cell for all facings tried. Travel goes before Square. A detachment's parent is drawn as
    // skirmishers under fog, but in its own formation without it.
    const Case cases[] = {
        {UnitFlag::Skirmishers, Direction::Up, false, 89},
        {UnitFlag::Skirmishers | UnitFlag::DetachmentParent, Direction::Up, true, 89},
        {UnitFlag::Skirmishers | UnitFlag::DetachmentParent | UnitFlag::Travel, Direction::DownRight, false, 116},
        {UnitFlag::Travel, Direction::Up, false, 114},
        {UnitFlag::Travel | UnitFlag::Square, Direction::UpLeft, false, 119},
        {UnitFlag::Square, Direction::Down, false, 88},
        {UnitFlag::ExtendedLine, Direction::Down, false, 99},
        {0, Direction::DownLeft, false, line + 4},
    };
    for (const Case& c : cases) {
        unit.flags = c.flags;
        unit.facing = c.facing;
        EXPECT_EQ(UnitBox::SymbolCell(engine, unit, c.fog), c.cell) << c.flags;
    }
    unit.flags = 0;
    unit.facing = Direction::Up;
    EXPECT_EQ(Box(unit).symbol->at, QPoint(95, 98));
    // A leader's symbol sits at another place than a unit's, and its cell is the one a column
    // facing Up has.
    EXPECT_EQ(Box(Put("Col. Premier", UnitHex.x, UnitHex.y)).symbol->at, QPoint(80, 60));
    EXPECT_EQ(Box(Put("Col. Premier", UnitHex.x, UnitHex.y)).symbol->cell, 114);
}

TEST_F(UnitBoxes, NamesFormationAndMarks)
{
    UnitState& unit = Put("1er Ligne", UnitHex.x, UnitHex.y, UnitFlag::Detached);
    BoxContents box = Box(unit);
    ASSERT_TRUE(box.Find("1er Ligne"));
    EXPECT_EQ(box.Find("1er Ligne")->rect, QRect(2, 86, 98, 20));
    EXPECT_EQ(box.Find("1er Ligne")->colour, panel::White);
    EXPECT_EQ(box.Find("1re Brigade")->rect, QRect(2, 106, 98, 20));
    EXPECT_EQ(box.Find("Detached")->rect, QRect(2, 119, 98, 20));
    // These settings light up the unit's own name but not its brigade's. They stay in force to the
    // end of the test, where the second leader relies on them.
    view.highlightMode = HexInfoMapView::OrganisationHighlight;
    view.highlightResult = 1;
    box = Box(unit);
    EXPECT_EQ(box.Find("1er Ligne")->colour, panel::Highlight);
    EXPECT_EQ(box.Find("1re Brigade")->colour, panel::White);
    // Under fog of war, out of the enemy's reach: nothing but "Unknown".
    engine.SetFogOfWar(0, true);
    box = Box(unit);
    EXPECT_FALSE(box.Find("1er Ligne"));
    // "Unknown" takes the very rectangle of the unit's name.
    EXPECT_EQ(box.Find("Unknown")->rect, QRect(2, 86, 98, 20));
    // The second leader of a brigade does not command: its formation in the highlight.
    engine.SetFogOfWar(0, false);
    const BoxContents second = Box(Put("Maj. Second", UnitHex.x, UnitHex.y));
    EXPECT_EQ(second.Find("1re Brigade")->colour, panel::Highlight);
}

TEST_F(UnitBoxes, LeaderPortraitsAndCommandLetter)
{
    UnitState& leader = Put("Col. Premier", UnitHex.x, UnitHex.y);
    BoxContents box = Box(leader);
    ASSERT_FALSE(box.blits.empty());
    EXPECT_EQ(box.blits[0].picture, LeadersSheet);
    // With integer division this is 64 - 23 = 41 across and 42 - 29 = 13 down.
    EXPECT_EQ(box.blits[0].at, QPoint(128 / 2 - 23, 128 / 3 - 29));
    EXPECT_EQ(box.Find("B")->rect, QRect(90, 25, 20, 20));
    struct Case {
        int number;
        unsigned flags;
        bool fog;
        int side;
        InfoPicture sheet;
        int cell;
    };
    // A named leader's number is its cell. The anonymous cells fit 12 * side + 1 + number modulo
    // 11, with the remainder kept positive: 13 gives 1 + 2 = 3, -3 gives 1 + 8 = 9, and 0 on side
    // 1 gives 13. Under fog the first cell of the side is used, 0 or 12, whatever the number.
    const Case cases[] = {
        {5, 0, false, 0, LeadersSheet, 5},
        {13, UnitFlag::AnonymousLeader, false, 0, AnonSheet, 3},
        {-3, UnitFlag::AnonymousLeader, false, 0, AnonSheet, 9},
        {0, UnitFlag::AnonymousLeader, false, 1, AnonSheet, 13},
        {5, 0, true, 0, AnonSheet, 0},
        {5, UnitFlag::AnonymousLeader, true, 1, AnonSheet, 12},
    };
    for (const Case& c : cases) {
        // The British leader stands out of the French units' reach.
        const HexPos at{UnitHex.x + 3 * c.side, UnitHex.y};
        UnitState& l = Put(c.side == 0 ? "Col. Premier" : "Col. Test", at.x, at.y);
        // The number belongs to the item, not to the unit's state, so it must be set before the
        // box is built.
        l.item->SetNumber(c.number);
        l.flags |= c.flags;
        engine.SetFogOfWar(c.side, c.fog);
        const BoxContents b = UnitBox::Normal(engine, view, at, l, Frame());
        EXPECT_EQ(b.blits[0].picture, c.sheet) << c.number;
        EXPECT_EQ(b.blits[0].cell, c.cell) << c.number;
        EXPECT_EQ(b.blits[0].source, PortraitCells.Cell(c.cell));
        engine.SetFogOfWar(c.side, false);
    }
    leader.flags |= UnitFlag::Disordered | UnitFlag::Fixed;
    box = Box(leader);
    EXPECT_EQ(box.Find("B")->colour, panel::Highlight);
    // The fixing banner stands in the first slot, so the leader's disorder has not taken one, as
    // it would for a unit.
    EXPECT_EQ(box.Find(" FIXED ")->rect, QRect(3, 25, 98, 20));
}

TEST_F(UnitBoxes, LeaderDetailsWithRatings)
{
    UnitState& leader = Put("Col. Premier", UnitHex.x, UnitHex.y);
    const auto details = [&] {
        std::vector<std::pair<std::string, QRect>> lines;
        for (const PanelText& t : UnitDetails::Details(engine, UnitHex, leader, Frame()).texts)
            if (t.font == PanelFont::Detail)
                lines.emplace_back(t.text, t.rect);
        return lines;
    };
    // The movement is asked from the function that the box itself offers, so the test checks the
    // text and its place without fixing the allowance.
    const int movement = UnitBox::RemainingMovement(engine, leader);
    EXPECT_EQ(details(), (std::vector<std::pair<std::string, QRect>>{
                             {"Command: Brigade", {6, 82, 122, 18}},
                             {"Rating E", {6, 93, 122, 18}},
                             {"Leadership D", {6, 104, 122, 18}},
                             {"Movement " + std::to_string(movement), {6, 115, 122, 18}}}));
    leader.strength = 1;
    leader.flags |= UnitFlag::Meleed;
    // The lowered rating comes first and the full one follows in brackets. By the quality letters
    // this is a drop of one step, from 2 (E) to 1 (F).
    EXPECT_EQ(details()[1].first, "Rating F [E]");
    EXPECT_EQ(details()[3].first, "Has Meleed");
    EXPECT_TRUE(
        UnitDetails::Details(engine, UnitHex, Put("Maj. Second", UnitHex.x, UnitHex.y), Frame()).Find("Command: None"));
}

TEST_F(UnitBoxes, UnitDetailsFormationChainAndParticulars)
{
    const BoxContents box = UnitDetails::Details(engine, UnitHex, Put("1er Ligne", UnitHex.x, UnitHex.y), Frame());
    std::vector<std::pair<std::string, int>> chain;
    for (const PanelText& t : box.texts)
        if (t.font == PanelFont::Name)
            chain.emplace_back(t.text, t.rect.top());
    // The chain runs from the unit up to its corps, 20 pixels a step, and the order of the texts
    // is checked along with their tops.
    EXPECT_EQ(chain, (std::vector<std::pair<std::string, int>>{
                         {"1er Ligne", 4}, {"1re Brigade", 24}, {"1re Division", 44}, {"Ier Corps", 64}}));
    EXPECT_EQ(box.Find("Infantry")->rect, QRect(102, 6, 88, 18));
    // This line is found by its index, after four names and the arm, so a text added before it
    // would shift it.
    EXPECT_EQ(box.texts[5].rect, QRect(102, 20, 88, 18));
    EXPECT_EQ(box.texts[5].text.rfind("Ranks ", 0), 0u);
    // Name strips from the top while three more would fit below.
    EXPECT_EQ(box.blits.size(), 4u);
    // The last strip starts 2 pixels above the corps name at 64.
    EXPECT_EQ(box.blits.back().at, QPoint(2, 62));
}

TEST_F(UnitBoxes, UnidentifiedStackPictureBySide)
{
    const std::tuple<const char*, int, int> cases[] = {{"1er Ligne", FrenchSlot, 1}, {"Foot Regiment", BritishSlot, 0}};
    for (const auto& [name, slot, cell] : cases) {
        Put(name, UnitHex.x, UnitHex.y);
        // The frame starts 128 down, so this also checks that every part is moved along: the
        // picture's 3 becomes 131 and the status line's 6 becomes 134.
        const BoxContents box = UnitBox::Unknown(engine, UnitHex, Frame({0, 128}));
        // The background strip is picked by nation code, not by slot, and each row of the sheet is
        // 128 high.
        const int row = engine._oob.NationCode(slot);
        EXPECT_EQ(box.blits[0].source, QRect(0, row * 128, 190, 128));
        EXPECT_EQ(box.blits[1].picture, UnknownSheet);
        EXPECT_EQ(box.blits[1].cell, cell) << name;
        EXPECT_EQ(box.blits[1].at, QPoint(10, 131));
        // The word stands once in the name's place and once in the first status row. Both texts
        // are equal, so they are told apart by index below.
        EXPECT_EQ(Texts(box), (std::vector<std::string>{"Unknown", "Unknown"}));
        EXPECT_EQ(box.texts[0].rect, QRect(3, 128 + 86, 98, 20));
        EXPECT_EQ(box.texts[1].rect, QRect(102, 134, 88, 18));
        engine.RemoveUnits(UnitHex.x, UnitHex.y, std::vector<int>{1}.data(), 1);
    }
}
