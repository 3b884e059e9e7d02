// The battle the game ships in "data/": its scenario loads with its map and order of
// battle, its saved form loads again to the same state, its files are in the forms the
// game writes, and its units are where a player can use them.
#include "../Base/BaseGlobals.h"
#include "Auxiliary.h"
#include "BattleFileTestSupport.h"
#include "Forces.h"
#include "ForcesView.h"
#include "Item.h"
#include "Map.h"
#include "OrderOfBattle.h"
#include "OrderOfBattleFile.h"
#include "ParameterData.h"
#include "ParameterDataFile.h"
#include "Sides.h"
#include "SourceTree.h"
#include "TempHome.h"
#include "WeaponNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The game's home folder as it ships: the source tree's "data".
class BundledBattle : public ::testing::Test {
protected:
    // The earlier home folder is kept before the global is overwritten, because TearDown can only
    // put back what was saved here. DataPath does not go through that global, so the scenario text
    // would be found either way; the override is for code that looks up files below the home
    // folder. When the text is empty, the fatal assertion keeps the test body from running, and
    // GoogleTest still calls TearDown.
    void SetUp() override
    {
        _earlierHome = _GameHomeDirectory;
        _GameHomeDirectory = SourcePath("data");
        shipped = TempHome::ReadFile(DataPath("Scenarios/main.scn"));
        ASSERT_FALSE(shipped.empty()) << "data/Scenarios/main.scn is missing";
    }

    void TearDown() override { _GameHomeDirectory = _earlierHome; }

    static std::string DataPath(const std::string& relative) { return SourcePath("data/" + relative); }

    // Each test parses its own copy of the text, so changes to one Forces do not reach the next. A
    // failed ASSERT_TRUE returns from this helper alone: the calling test carries on with whatever
    // was loaded, and its later failures then follow from the read error printed here.
    void LoadScenario(Forces& forces) const
    {
        std::istringstream in(shipped);
        ASSERT_TRUE(forces.Read(in, true, "Scenarios/main.scn")) << forces.ReadError().Text();
    }

    // Every record on the map with its hex.
    template <typename Visit> static void ForEachRecord(const Forces& forces, Visit visit)
    {
        // Columns are the outer loop and each hex's list is followed from its first node, so a hex
        // with three records calls the visitor three times with the same x and y. The next pointer
        // is read after the visitor returns, so a visitor must not remove the record it is given.
        for (int x = 0; x < forces.Width(); ++x)
            for (int y = 0; y < forces.Height(); ++y)
                for (const XCList<UnitState>::Node* node = forces._hexUnits[x][y].First(); node; node = node->_next)
                    visit(node->_item, x, y);
    }

    std::string shipped;

private:
    std::string _earlierHome;
};

TEST_F(BundledBattle, ScenarioLoadsWithItsMapAndOrderOfBattle)
{
    ForcesView<Forces> forces;
    LoadScenario(forces);

    EXPECT_EQ(forces._loadedVersion, 14);
    EXPECT_STREQ(forces._title.Text(), "The Vaudrenne at Mirevaux, 12 June 1813");
    EXPECT_EQ(forces.Width(), 60);
    EXPECT_EQ(forces.Height(), 40);
    // The cast makes the lookup of Version start in Map, so the number compared is the map's own
    // and not the battle's, which is checked above as 14.
    EXPECT_EQ(static_cast<const Map&>(forces).Version(), Map::ScrambledVersion);
    EXPECT_EQ(forces.Date::Hour(), 8);
    EXPECT_EQ(forces._side, 0);
    EXPECT_EQ(forces._phase, 0);
    EXPECT_EQ(forces._turn, 1);
    EXPECT_EQ(forces._lastTurn, 34);
    EXPECT_EQ(forces._weather, 1);

    // Fatal, because the names of slots 0 to 2 are asked for next and need three slots to exist.
    ASSERT_EQ(forces._oob.SlotCount(), 3);
    EXPECT_STREQ(forces._oob.NationName(0), "Austrian");
    EXPECT_STREQ(forces._oob.NationName(1), "French");
    EXPECT_STREQ(forces._oob.NationName(2), "Prussian");

    // Records are counted by side and not by nation, so nations that SideOfSlot puts on the same
    // side add up in one entry. A side without records reads as 0 through operator[] and fails the
    // comparison.
    std::map<int, int> recordsBySide;
    ForEachRecord(forces,
                  [&](const UnitState& record, int, int) { ++recordsBySide[SideOfSlot(record.item->NationSlot())]; });
    EXPECT_EQ(recordsBySide[0], 22);
    EXPECT_EQ(recordsBySide[1], 21);

    EXPECT_EQ(forces._schedule.Count(), 3);
    // Fatal, because First() is dereferenced on the next line and an empty list has no node to
    // give.
    ASSERT_EQ(forces._releases.Count(), 1);
    EXPECT_STREQ(forces._releases.First()->_item.organisation->Name().Text(), "Kavallerie-Brigade Halvering");
    EXPECT_EQ(forces.AIScriptCount(), 2);

    int objectives = 0;
    std::set<int> supplySides;
    int bridges = 0;
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y) {
            // The comparison adds 1 for a hex with a positive value, so this counts objective
            // hexes and does not sum their points.
            objectives += forces._objectiveHexes[x][y].value > 0;
            // A value of 0 or more is the side that the source supplies, and negative hexes are
            // passed over. The set drops repeats, so the check below asks that both sides have a
            // source, not how many.
            if (forces._supplySources[x][y] >= 0)
                supplySides.insert(forces._supplySources[x][y]);
            // A hex counts once however many of its hexsides carry a bridge.
            if (forces._bridges[x][y].hexsides.Bits() != Direction::None) {
                ++bridges;
                EXPECT_EQ(forces.Terrain(x, y), TerrainType::Water) << "bridge at " << x << ", " << y;
            }
        }
    EXPECT_EQ(objectives, 9);
    EXPECT_EQ(supplySides, (std::set<int>{0, 1}));
    EXPECT_EQ(bridges, 2);
}

TEST_F(BundledBattle, SavedFormLoadsAgainToTheSameState)
{
    ForcesView<Forces> forces;
    LoadScenario(forces);
    const std::string saved = battletest::Written(forces);
    // The shipped file is exactly what the game writes for it, closed by the lines the
    // file selection shows: the designer and a description.
    ASSERT_EQ(shipped.substr(0, saved.size()), saved);
    // The assertion above must come first: it proves that the shipped text is at least as long as
    // the saved one, and substr throws when its start lies past the end.
    const std::string closing = shipped.substr(saved.size());
    EXPECT_EQ(closing.substr(0, closing.find('\n')), "Kelvane Design Team");
    // More than one line end means the designer's line and at least one line of description.
    EXPECT_GT(std::count(closing.begin(), closing.end(), '\n'), 1);
    EXPECT_EQ(closing.back(), '\n');

    // A second, fresh Forces is used so that nothing left from the first load can hide a value
    // missing from the text. Equal text stands for equal state, which covers what the game writes
    // out and nothing beyond it.
    ForcesView<Forces> again;
    ASSERT_TRUE(battletest::ReadText(again, saved)) << again.ReadError().Text();
    EXPECT_EQ(battletest::Written(again), saved);
}

TEST_F(BundledBattle, DataFilesAreInTheFormsTheGameWrites)
{
    // Each of the three files is read, written to a string and compared with the whole file, so a
    // difference in spacing, order or line ends fails as much as a wrong value.
    FileError error;
    Map map;
    ASSERT_TRUE(map.LoadMapFile(DataPath("Maps/main.map"), error)) << error;
    std::ostringstream mapText;
    std::string writeError;
    ASSERT_TRUE(map.WriteMapFile(mapText, writeError)) << writeError;
    EXPECT_EQ(mapText.str(), TempHome::ReadFile(DataPath("Maps/main.map")));

    OrderOfBattle oob;
    ASSERT_TRUE(ReadOrderOfBattlePath(DataPath("OOBs/main.oob"), oob, error)) << error;
    std::ostringstream oobText;
    ASSERT_TRUE(oob.Write(oobText));
    EXPECT_EQ(oobText.str(), TempHome::ReadFile(DataPath("OOBs/main.oob")));

    ParameterData table;
    // The table is set up for the number of nations in the order of battle before it is read, so
    // the order of battle has to be loaded first.
    table.Reset(oob.SlotCount());
    // Binary mode keeps the line ends as they stand in the file; text mode would change them on
    // Windows.
    std::ifstream parameters(DataPath("Data/main.par"), std::ios::binary);
    ASSERT_TRUE(ParameterDataFile::Read(parameters, "main.par", table, error)) << error;
    std::ostringstream parameterText;
    ASSERT_TRUE(ParameterDataFile::Write(parameterText, table));
    EXPECT_EQ(parameterText.str(), TempHome::ReadFile(DataPath("Data/main.par")));
}

TEST_F(BundledBattle, MapHoldsEveryTerrainType)
{
    ForcesView<Forces> forces;
    LoadScenario(forces);
    // The set keeps one entry per type, so its size reaches TerrainTypeCount only when no type is
    // absent. A type added to the game fails here until the shipped map uses it.
    std::set<TerrainType> terrains;
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y)
            terrains.insert(forces.Terrain(x, y));
    EXPECT_EQ(terrains.size(), static_cast<std::size_t>(TerrainTypeCount));
}

TEST_F(BundledBattle, EveryWeaponIsNamedAndEveryFirearmHasARange)
{
    ForcesView<Forces> forces;
    LoadScenario(forces);
    ParameterData table;
    table.Reset(forces._oob.SlotCount());
    std::ifstream parameters(DataPath("Data/main.par"), std::ios::binary);
    FileError error;
    ASSERT_TRUE(ParameterDataFile::Read(parameters, "main.par", table, error)) << error;

    ItemView leaves;
    forces._oob.CollectLeaves(leaves);
    for (const ItemView::Node* node = leaves.First(); node; node = node->_next) {
        const Item* item = node->_item;
        if (item->Kind() != KindUnit)
            continue;
        EXPECT_STRNE(WeaponNameOf(item->Weapon()).Text(), "") << item->Name().Text();
        // Cavalry leaves the loop after the name check: its weapon needs a name but no range.
        if (item->Arm() == ArmCavalry)
            continue;
        // Both start at 0, so a weapon for which the table sets no range fails the check below.
        int medium = 0;
        int maximum = 0;
        table.WeaponRanges(item->Weapon(), medium, maximum);
        EXPECT_GT(maximum, 0) << item->Name().Text() << " cannot fire";
    }
}

TEST_F(BundledBattle, EveryUnitIsOnTheMapOrScheduledOnce)
{
    ForcesView<Forces> forces;
    LoadScenario(forces);
    // Counts how often each item turns up, first on the map and then in the schedule. An item in
    // both places, or twice in one, reaches 2.
    std::map<const Item*, int> seen;
    ForEachRecord(forces, [&](const UnitState& record, int x, int y) {
        ++seen[record.item];
        const TerrainType terrain = forces.Terrain(x, y);
        EXPECT_TRUE(terrain != TerrainType::Water && terrain != TerrainType::Blocked)
            << record.item->Name().Text() << " stands in impassable ground at " << x << ", " << y;
        // Checked for each record, so in a hex with units of both sides at least one of them
        // disagrees with the single side the hex reports.
        EXPECT_EQ(forces.SideOfHex(x, y), SideOfSlot(record.item->NationSlot()))
            << "both sides share the hex " << x << ", " << y;
    });
    for (const XCList<Reinforcement>::Node* node = forces._schedule.First(); node; node = node->_next)
        for (const XCList<UnitState>::Node* unit = node->_item.group.units.First(); unit; unit = unit->_next)
            ++seen[unit->_item.item];

    ItemView leaves;
    forces._oob.CollectLeaves(leaves);
    for (const ItemView::Node* node = leaves.First(); node; node = node->_next) {
        const Item* item = node->_item;
        // The nations' own supply items stand for captured wagons, not for wagons in the field.
        if (item->Kind() == KindSupply && !item->Parent())
            continue;
        // An item found nowhere is inserted here with 0, so a forgotten unit fails just as a
        // doubled one does.
        EXPECT_EQ(seen[item], 1) << item->Name().Text();
    }
}

} // namespace
