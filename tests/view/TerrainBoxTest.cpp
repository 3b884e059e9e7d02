// The terrain box of the hex information panel: the terrain lines with their rows and
// columns under each condition, and the hex diagram's hexside labels and centre figures.
#include "PanelBattle.h"
#include "TerrainBox.h"

#include "OptionalRule.h"

#include <gtest/gtest.h>

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

namespace {

// The fixtures below look at this one hex, and its neighbours matter only where a unit is put
// beside it. Its column and row are equal, so exchanging the two in a lookup of the hex itself
// would go unnoticed here.
constexpr HexPos TerrainHex{3, 3};
// The left edge is 16 here and 0 in the horizontal area, so expected x values differ by the area's
// origin: a line starts at 16 + 7 = 23 here and at 7 there.
const QRect VerticalArea{16, 0, 160, 128};
const QRect HorizontalArea{0, 0, 160, 128};

// Each test changes the engine, calls Lines() to rebuild the box and compares rows. Colours and
// fonts are then read from the same result, which Lines() leaves in last.
class TerrainLines : public PanelBattle {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp, so it has to be called explicitly, before the
        // values below are set on the engine.
        PanelBattle::SetUp();
        engine.SetContourInterval(10);
        engine.SetBaseElevation(100);
        // Together with the interval and the base this gives the "120ft" of the expectations: 100
        // + 2 * 10.
        engine.SetElevation(TerrainHex.x, TerrainHex.y, 2);
        engine._parameters._terrainCombat[static_cast<std::size_t>(TerrainType::Clear)] = 0;
        engine._parameters._terrainCombat[static_cast<std::size_t>(TerrainType::Forest)] = -25;
    }
    // Row numbers are worked out from the rectangles: the first row starts 12 pixels below the
    // area's top, and rows are 13 pixels high in a vertical panel, 14 in a horizontal one. These
    // figures must agree with TerrainBox::LineRect.
    std::vector<RowText> Lines(bool vertical = true)
    {
        const QRect area = vertical ? VerticalArea : HorizontalArea;
        last = TerrainBox::Lines(engine, TerrainHex, area, vertical);
        return Rows(last, area.top() + 12, vertical ? 13 : 14);
    }
    // Reads the result of the latest Lines() call, so call that first. A text that is not in the
    // box gives an invalid colour, which equals none of the panel colours, so the expectation
    // fails instead of reading through a null result.
    QColor ColourOf(const std::string& text) const { return last.Find(text) ? last.Find(text)->colour : QColor(); }

    BoxContents last;
};

} // namespace

// Places are numbered in pairs: k / 2 is the row, even k the label and odd k the value. Both share
// one rectangle and differ in alignment alone. With k = 5 in a vertical panel the row is 2, and
// the top is 12 + 2 * 13 = 38.
TEST(TerrainLinePlaces, LabelsLeftAndValuesRightOfTheirRow)
{
    struct Case {
        bool vertical;
        int k;
        QRect rect;
        int horizontalAlign;
    };
    const Case cases[] = {
        {true, 0, {23, 12, 108, 13}, Qt::AlignLeft},  {true, 1, {23, 12, 108, 13}, Qt::AlignRight},
        {true, 5, {23, 38, 108, 13}, Qt::AlignRight}, {false, 0, {7, 12, 108, 14}, Qt::AlignLeft},
        {false, 4, {7, 40, 108, 14}, Qt::AlignLeft},  {false, 7, {7, 54, 108, 14}, Qt::AlignRight},
    };
    for (const Case& c : cases) {
        const QRect area = c.vertical ? VerticalArea : HorizontalArea;
        EXPECT_EQ(TerrainBox::LineRect(area, c.k, c.vertical), c.rect) << c.k;
        // The mask drops the vertical alignment flags, which this test leaves open.
        EXPECT_EQ(TerrainBox::LineAlignment(c.k) & Qt::AlignHorizontal_Mask, c.horizontalAlign) << c.k;
    }
}

TEST_F(TerrainLines, GroundAndElevationInFeet)
{
    // Each entry is row, column, text, with column 0 for the label and 1 for the value.
    EXPECT_EQ(Lines(), (std::vector<RowText>{{0, 0, "Clear"}, {0, 1, "0%"}, {1, 0, "Elevation"}, {1, 1, "120ft"}}));
    engine.SetTerrain(TerrainHex.x, TerrainHex.y, TerrainType::Forest);
    EXPECT_EQ(
        Lines(false),
        (std::vector<RowText>{
            {0, 0, "Forest"}, {0, 1, "-25%"}, {1, 0, "Elevation"}, {1, 1, "120ft"}, {2, 0, "Line/Cav Disorder"}}));
    EXPECT_EQ(ColourOf("Line/Cav Disorder"), panel::Highlight);
    EXPECT_EQ(last.Find("Forest")->style, TextStyle::Shadowed);
    EXPECT_EQ(last.Find("Forest")->font, PanelFont::Terrain);
}

TEST_F(TerrainLines, FrozenWaterIsIceWithTheModifierOfClear)
{
    engine.SetTerrain(TerrainHex.x, TerrainHex.y, TerrainType::Water);
    // Water gets a modifier unlike that of Clear, so the "0%" under ice can only come from the
    // entry of Clear. With the season set to snow the same hex gives 50% again.
    engine._parameters._terrainCombat[static_cast<std::size_t>(TerrainType::Water)] = 50;
    engine._season = SeasonFrozen;
    EXPECT_EQ(Lines(), (std::vector<RowText>{{0, 0, "Ice"}, {0, 1, "0%"}, {1, 0, "Elevation"}, {1, 1, "120ft"}}));
    engine._season = SeasonSnow;
    EXPECT_EQ(Texts(TerrainBox::Lines(engine, TerrainHex, VerticalArea, true))[1], "50%");
}

TEST_F(TerrainLines, BridgeCapacityOrUnknown)
{
    // A capacity of 0 that is known is shown as "0" and highlights the line; it is not treated as
    // unknown.
    engine.SetBridge(TerrainHex.x, TerrainHex.y, Bridge{DirectionSet(Direction::Up), 0});
    EXPECT_EQ(Lines(), (std::vector<RowText>{{0, 0, "Bridge"}, {0, 1, "0"}, {1, 0, "Elevation"}, {1, 1, "120ft"}}));
    EXPECT_EQ(ColourOf("Bridge"), panel::Highlight);
    EXPECT_EQ(ColourOf("0"), panel::Highlight);
    EXPECT_EQ(ColourOf("Elevation"), panel::White);

    engine.SetBridge(TerrainHex.x, TerrainHex.y, Bridge{DirectionSet(Direction::Up), 300});
    engine.SetFogOfWar(0, true);
    engine.SetFogOfWar(1, true);
    EXPECT_EQ(std::get<2>(Lines()[1]), "??");
    EXPECT_EQ(ColourOf("Bridge"), panel::White);
    // A side without fog of war that has combat units beside the bridge knows it.
    engine.SetFogOfWar(1, false);
    EXPECT_EQ(std::get<2>(Lines()[1]), "??");
    // The bridge is on the Up side, so the unit goes to (3, 2), the hex across it. Lifting the fog
    // of side 1 was not enough on its own: the capacity appears once the unit stands there too.
    Put("Foot Regiment", TerrainHex.x, TerrainHex.y - 1);
    EXPECT_EQ(std::get<2>(Lines()[1]), "300");
}

TEST_F(TerrainLines, SpottedAmmunitionObjectivesSourcesAndFortifications)
{
    Put("1er Ligne", TerrainHex.x, TerrainHex.y);
    engine.SetArtilleryAmmo(FrenchSlot, 40);
    // The objective is worth 3 points and has no holder (-1); its line still appears, with the
    // points and no nation.
    engine.SetObjective(TerrainHex.x, TerrainHex.y, {3, -1, false});
    engine.SetSupplySource(TerrainHex.x, TerrainHex.y, 0);
    engine.SetFortification(TerrainHex.x, TerrainHex.y, FortificationBits::Abatis);
    engine._parameters._abatisFire = -20;
    EXPECT_EQ(Lines(), (std::vector<RowText>{{0, 0, "Clear"},
                                             {0, 1, "0%"},
                                             {1, 0, "Elevation"},
                                             {1, 1, "120ft"},
                                             {2, 0, "Ammo"},
                                             {2, 1, "40"},
                                             {3, 0, "Objective"},
                                             {3, 1, "3Pts"},
                                             {4, 0, "Source"},
                                             {4, 1, "French"},
                                             {5, 0, "Abatis"},
                                             {5, 1, "-20"}}));
    EXPECT_EQ(ColourOf("Objective"), panel::Highlight);
    EXPECT_EQ(ColourOf("Source"), panel::White);
    EXPECT_EQ(ColourOf("Abatis"), panel::Highlight);

    // Seen by the enemy at level 1 under fog of war: "Spotted" first, the ammunition hidden.
    engine.SetFogOfWar(0, true);
    // Indexed by the spotting side, then column and row. The added "Spotted" line has no value and
    // pushes every other line down one row.
    engine._spotted[1][TerrainHex.x][TerrainHex.y] = 1;
    engine.ClearFortification(TerrainHex.x, TerrainHex.y, FortificationBits::Abatis);
    engine.SetFortification(TerrainHex.x, TerrainHex.y, FortificationBits::Trench);
    // A fire modifier of 0 leaves the value out, so the trench has a label only, unlike the abatis
    // with its "-20".
    engine._parameters._trenchFire = 0;
    EXPECT_EQ(Lines(), (std::vector<RowText>{{0, 0, "Spotted"},
                                             {1, 0, "Clear"},
                                             {1, 1, "0%"},
                                             {2, 0, "Elevation"},
                                             {2, 1, "120ft"},
                                             {3, 0, "Ammo"},
                                             {3, 1, "?"},
                                             {4, 0, "Objective"},
                                             {4, 1, "3Pts"},
                                             {5, 0, "Source"},
                                             {5, 1, "French"},
                                             {6, 0, "Trench"}}));
    EXPECT_EQ(ColourOf("Spotted"), panel::Highlight);
}

// A negative point value makes the objective an exit, and the number shown is one less than its
// magnitude: -5 gives "4".
TEST_F(TerrainLines, ExitHexesByHolder)
{
    struct Case {
        int holder;
        bool holderFog;
        std::string label;
        std::string value;
    };
    const Case cases[] = {
        {BritishSlot, false, "British Exit", "4"},
        {FrenchSlot, false, "French Exit", "4"},
        {BritishSlot, true, "British Exit", "?"},
        // Held by nobody: no nation to name, and nothing to tell.
        {-1, false, "Unknown Exit", "?"},
    };
    for (const Case& c : cases) {
        engine.SetObjective(TerrainHex.x, TerrainHex.y, {-5, c.holder, false});
        // The flag is applied to side 1 alone. Every pass sets both the objective and the fog
        // again, so nothing carries over from the case before.
        engine.SetFogOfWar(1, c.holderFog);
        const auto rows = Lines();
        // Must stop the test on failure, since the next lines index rows 4 and 5.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[4], RowText(2, 0, c.label));
        EXPECT_EQ(rows[5], RowText(2, 1, c.value));
        EXPECT_EQ(ColourOf(c.label), panel::Highlight);
    }
}

TEST_F(TerrainLines, AllDisorderUnderTheColumnRestriction)
{
    engine.SetTerrain(TerrainHex.x, TerrainHex.y, TerrainType::Marsh);
    // Both calls must hold for the test to mean anything: the marsh disorders either way, yet the
    // label stays "Line/Cav Disorder" until the rule is switched on.
    ASSERT_TRUE(engine.IsDisorderTerrain(TerrainHex.x, TerrainHex.y, true));
    ASSERT_TRUE(engine.IsDisorderTerrain(TerrainHex.x, TerrainHex.y, false));
    EXPECT_EQ(std::get<2>(Lines().back()), "Line/Cav Disorder");
    // Adds the one bit and keeps the optional rules already set.
    engine._rules |= OptionalRule::ColumnMovementRestriction;
    EXPECT_EQ(Lines().back(), RowText(2, 0, "All Disorder"));
}

namespace {

// The offset is measured from the area's top left corner, which makes the labels of both panel
// layouts comparable although their areas start at different x.
struct Label {
    std::string text;
    QPoint offset;
    friend bool operator==(const Label&, const Label&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Label.
// It makes a failed comparison print texts and offsets.
void PrintTo(const Label& l, std::ostream* os)
{
    *os << l.text << " at (" << l.offset.x() << ", " << l.offset.y() << ")";
}

} // namespace

class HexDiagram : public PanelBattle {
protected:
    // Returns the hexside labels in the order the box holds them and checks on the way that the
    // hexagon sits at the area's centre.
    std::vector<Label> Labels(bool vertical)
    {
        const QRect area = vertical ? VerticalArea : HorizontalArea;
        const BoxContents box = TerrainBox::Diagram(engine, TerrainHex, area, vertical);
        std::vector<Label> labels;
        // The last text is the centre figure, which Centre() reads, so it is left out. Writing i +
        // 1 on the left avoids the unsigned wrap of size() - 1 on an empty box.
        for (std::size_t i = 0; i + 1 < box.texts.size(); ++i)
            labels.push_back({box.texts[i].text, box.texts[i].rect.topLeft() - area.topLeft()});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(box.hexagon, area.center());
        return labels;
    }
    std::string Centre() { return Texts(TerrainBox::Diagram(engine, TerrainHex, VerticalArea, true)).back(); }
};

TEST_F(HexDiagram, RoadsOutsideHedgesInsideAndNamesJoined)
{
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::Up, HexsideLayer::Road);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::Up, HexsideLayer::Hedge);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::DownRight, HexsideLayer::Pike);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::Down, HexsideLayer::Hedge);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::UpLeft, HexsideLayer::Stream);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::UpLeft, HexsideLayer::Embank);
    // Two names on one label: the second after "/", the label 15 pixels to the right.
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::DownLeft, HexsideLayer::Wall);
    engine.SetHexside(TerrainHex.x, TerrainHex.y, Direction::DownLeft, HexsideLayer::Embank);
    // Order counts in this comparison: first the outer labels clockwise from Up, then the inner
    // ones likewise. A name is not tied to one ring: Hedge is inside at -36 on the Up side, which
    // also has a road, but outside at 48 on the Down side, where it is alone.
    EXPECT_EQ(Labels(false), (std::vector<Label>{{"Road", {0, -48}},
                                                 {"Pike", {34, 24}},
                                                 {"Hedge", {0, 48}},
                                                 {"Embank", {-34, -24}},
                                                 {"Hedge", {0, -36}},
                                                 {"Wall/Embank", {-19 + 15, 12}},
                                                 {"Stream", {-19, -12}}}));
    // A vertical panel moves the Up labels down and the Down labels up.
    EXPECT_EQ(Labels(true), (std::vector<Label>{{"Road", {0, -46}},
                                                {"Pike", {34, 24}},
                                                {"Hedge", {0, 46}},
                                                {"Embank", {-34, -24}},
                                                {"Hedge", {0, -35}},
                                                {"Wall/Embank", {-19 + 15, 12}},
                                                {"Stream", {-19, -12}}}));
}

TEST_F(HexDiagram, CentreFiguresUnderFogOfWar)
{
    Put("Foot Regiment", TerrainHex.x, TerrainHex.y);
    engine.SetTurnPosition(0, MovementPhase, 1, 10);
    // Taken from the engine instead of written as numbers, so the test checks which figures are
    // shown and how they are joined, not how strength or threat is computed.
    const std::string known = std::to_string(engine.HexStackStrength(TerrainHex.x, TerrainHex.y)) + " / " +
                              std::to_string(engine.EnemyThreat(TerrainHex.x, TerrainHex.y, 0, false));
    EXPECT_EQ(Centre(), known);
    engine.SetFogOfWar(1, true);
    EXPECT_EQ(Centre(), "? / ?");
    // An opposing unit in the hex below reveals the threat but not the strength. The threat is
    // asked for again afterwards, since the new unit can change it.
    Put("1er Ligne", TerrainHex.x, TerrainHex.y + 1);
    EXPECT_EQ(Centre(), "? / " + std::to_string(engine.EnemyThreat(TerrainHex.x, TerrainHex.y, 0, false)));
    // Side 1 is still under fog from above, so now both sides are, and neither figure is given.
    engine.SetFogOfWar(0, true);
    EXPECT_EQ(Centre(), "N / A");
}
