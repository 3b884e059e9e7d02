// The melee commands of the main window on the bundled battle: a melee declared, joined and
// resolved with its report against the engine's own resolution of the same melee, the odds,
// the map's melee path with a refused unit, which clicks mean melee, and every refusal text.
#include "BattlePlayer.h"
#include "Control.h"
#include "MeleeMenuTestSupport.h"
#include "OptionalRule.h"
#include "RecordTraits.h"

#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <sstream>

namespace {

class MeleeCommands : public PlayWindowTest {
protected:
    MeleeCommands()
    {
        JaegerBesideTheLine(MeleePhase);
        FaceTheJaeger();
    }

    void FaceTheJaeger()
    {
        UnitState& line = Engine()._hexUnits[FrenchLine.x][FrenchLine.y].First()->_item;
        line.facing = Direction::FromAdjacent(FrenchLine.x, FrenchLine.y, BesideTheLine.x, BesideTheLine.y);
    }

    // The engine's own melee of the line's top unit against the Jaeger on a copy of the
    // battle as it stands: the report the window must show.
    std::string EngineMelee()
    {
        std::stringstream saved;
        EXPECT_TRUE(Engine().WriteBattle(saved));
        Control copy;
        EXPECT_TRUE(copy.ReadBattle(saved, false)) << copy.ReadError().Text();
        copy.SetRules(Engine()._rules);
        XCString refusal;
        EXPECT_STREQ(copy.TryBeginMelee(refusal, BesideTheLine.x, BesideTheLine.y).Text(), "");
        const int top[] = {1};
        EXPECT_STREQ(copy.TryAddToMelee(refusal, FrenchLine.x, FrenchLine.y, top, 1).Text(), "");
        XCString report;
        EXPECT_TRUE(copy.Resolve(report));
        return report.Text();
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const ShownBox& box : boxes->Shown()) {
            captions.push_back(box.caption);
        }
        return captions;
    }
};

using Texts = std::vector<std::string>;

TEST_F(MeleeCommands, EachCommandRefusesUnderRemoteControl)
{
    auto remote = MakeShownWindow<RemoteMeleeWindow>();
    const struct {
        unsigned command;
        const char* refusal;
    } cases[] = {
        {MeleeMenu::BeginMelee, "Cannot begin melee when under Remote Control"},
        {MeleeMenu::ClearMeleeId, "Cannot clear melee when under Remote Control"},
        {MeleeMenu::AddToMelee, "Cannot add to melee when under Remote Control"},
        {MeleeMenu::ResolveMelee, "Cannot resolve melee when under Remote Control"},
    };
    for (const auto& c : cases) {
        remote->ShowMessage("");
        remote->Commands().Run(c.command);
        EXPECT_EQ(remote->StatusBar().Text().toStdString(), c.refusal) << c.command;
    }
    EXPECT_EQ(remote->Engine()._melee.defendingHex, HexPos(-1, -1));
}

TEST_F(MeleeCommands, TheEnginesRefusalsAndNothingToClear)
{
    window->ShowMessage("");
    window->Commands().Run(MeleeMenu::ClearMeleeId);
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(boxes->Shown().empty()) << "clearing no melee shows nothing";

    const struct {
        int phase;
        HexPos hex;
        const char* refusal;
    } cases[] = {
        {MovementPhase, BesideTheLine, "Can only initiate melee in Melee Phase"},
        {MeleePhase, FrenchLine, "Cannot melee against own units"},
        {MeleePhase, {1, 1}, "No units in target hex"},
    };
    for (const auto& c : cases) {
        SetTurn(0, c.phase);
        window->SelectHex(c.hex.x, c.hex.y);
        window->Commands().Run(MeleeMenu::BeginMelee);
        EXPECT_EQ(Status(), c.refusal);
    }
    SetTurn(0, MeleePhase);
    window->Commands().Run(MeleeMenu::ResolveMelee);
    EXPECT_EQ(Status(), "No defending hex has been specified");
    window->SelectHex(BesideTheLine.x, BesideTheLine.y);
    window->Commands().Run(MeleeMenu::BeginMelee);
    window->Commands().Run(MeleeMenu::ResolveMelee);
    EXPECT_EQ(Status(), "No attacking units have been selected");
    EXPECT_FALSE(window->IsModified());
}

// Chosen from the menu with the mouse, as a player does, a refusal stays in the status bar
// once the menu has closed.
TEST_F(MeleeCommands, BeginMeleeFromTheMenuSaysWhyItRefuses)
{
    window->SelectHex(FrenchLine.x, FrenchLine.y);
    ClickMenu(*window, {"Melee", "Begin Melee"});
    EXPECT_EQ(Status(), "Cannot melee against own units");
    EXPECT_EQ(Engine()._melee.defendingHex, HexPos(-1, -1));

    // The pointer passes a button on its way back to the map.
    const QList<QToolButton*> buttons = window->findChildren<QToolButton*>();
    const auto prompted = std::find_if(buttons.begin(), buttons.end(), [](const QToolButton* b) {
        return b->isVisible() && !b->statusTip().isEmpty();
    });
    ASSERT_NE(prompted, buttons.end());
    QTest::mouseMove(*prompted);
    QCoreApplication::processEvents();
    QTest::mouseMove(window->View().viewport(), window->View().viewport()->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), "Cannot melee against own units");
}

TEST_F(MeleeCommands, ADeclaredMeleeJoinedAndResolvedWithItsReport)
{
    const std::string expected = EngineMelee();
    ASSERT_FALSE(expected.empty());
    const int before = TopOf(BesideTheLine).strength;

    window->SelectHex(BesideTheLine.x, BesideTheLine.y);
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Engine()._melee.defendingHex, BesideTheLine);
    ASSERT_EQ(Captions(), (Texts{"Melee Odds"}));
    int code = 0;
    EXPECT_EQ(boxes->Shown()[0].text, Engine().MeleeOdds(code).Text());

    SelectUnits(FrenchLine, {0});
    QTest::keyClick(window.get(), Qt::Key_J, Qt::ControlModifier);
    XCString refusal;
    EXPECT_STREQ(Engine().ResolveRefusal(refusal).Text(), "") << "the unit was committed: " << Status();
    EXPECT_TRUE(window->IsModified());

    window->Commands().Run(MeleeMenu::ShowMeleeOdds);
    window->Commands().Run(MeleeMenu::ResolveMelee);
    ASSERT_EQ(Captions(), (Texts{"Melee Odds", "Melee Odds", "Melee Results"})) << Status();
    EXPECT_EQ(boxes->Shown()[2].text, expected);
    EXPECT_EQ(Engine()._melee.defendingHex, HexPos(-1, -1)) << "the melee is over";
    EXPECT_EQ(window->View().CurrentHex(), BesideTheLine) << "its hex is the hot spot";
    const auto& defenders = Engine().HexUnits(BesideTheLine.x, BesideTheLine.y);
    EXPECT_TRUE(!defenders.First() || defenders.First()->_item.strength != before ||
                Record::HasFlags(TopOf(FrenchLine), UnitFlag::Meleed))
        << "the melee changed the battle";
}

TEST_F(MeleeCommands, OnMapResultsWriteTheReportAtTheDefendingHex)
{
    Engine()._numbersOnly = true;
    window->BeginMeleeAt(BesideTheLine.x, BesideTheLine.y);
    SelectUnits(FrenchLine, {0});
    window->Commands().Run(MeleeMenu::AddToMelee);
    const std::size_t shown = boxes->Shown().size();
    window->Commands().Run(MeleeMenu::ResolveMelee);
    EXPECT_EQ(boxes->Shown().size(), shown) << "no box";
    EXPECT_NE(std::string(window->View().OnMapText().Text()), "");
    EXPECT_EQ(window->View().OnMapTextHex(), BesideTheLine);
}

TEST_F(MeleeCommands, WhichClicksMeanMelee)
{
    SelectUnits(FrenchLine, {0});
    const struct {
        HexPos target;
        bool melee;
    } cases[] = {
        {BesideTheLine, true}, // a shown enemy next to the line
        {{25, 21}, false},     // not adjacent
        {{22, 20}, false},     // adjacent, no enemy there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window->IsMeleeTarget(FrenchLine.x, FrenchLine.y, c.target.x, c.target.y), c.melee)
            << c.target.x << "," << c.target.y;
    }
    // The defending hex of the melee being set up is a melee target whatever it holds.
    Engine()._melee.defendingHex = {22, 20};
    EXPECT_TRUE(window->IsMeleeTarget(FrenchLine.x, FrenchLine.y, 22, 20));
    Engine()._melee.defendingHex = {-1, -1};
}

TEST_F(MeleeCommands, AClickOnTheEnemyBeginsAndJoinsTheMeleeWithItsOdds)
{
    SelectUnits(FrenchLine, {0});
    RightClick(BesideTheLine);
    window->MeleeFromMap();
    EXPECT_EQ(Engine()._melee.defendingHex, BesideTheLine);
    ASSERT_EQ(Captions(), (Texts{"Melee Status"}));
    int code = 0;
    EXPECT_EQ(boxes->Shown()[0].text, Engine().MeleeOdds(code).Text());
    EXPECT_TRUE(window->IsModified());
    XCString refusal;
    EXPECT_STREQ(Engine().ResolveRefusal(refusal).Text(), "") << "an attacker is committed";
}

TEST_F(MeleeCommands, ARefusedUnitInTheMapsMeleePath)
{
    // A gun on top of the line: it may not attack, the line may.
    UnitState gun;
    for (int x = 0; x < Engine().Width() && !gun.item; ++x) {
        for (int y = 0; y < Engine().Height() && !gun.item; ++y) {
            for (const auto* node = Engine().HexUnits(x, y).First(); node; node = node->_next) {
                if (Record::IsGun(node->_item) && Engine().SideOfHex(x, y) == 0) {
                    gun = node->_item;
                    break;
                }
            }
        }
    }
    ASSERT_TRUE(gun.item);
    Engine().PlaceUnit(gun, FrenchLine.x, FrenchLine.y, false);
    XCString alone;
    {
        // What the engine says of the gun alone, on a melee set up and dropped again.
        XCString refusal;
        ASSERT_STREQ(Engine().TryBeginMelee(refusal, BesideTheLine.x, BesideTheLine.y).Text(), "");
        const int top[] = {1};
        Engine().TryAddToMelee(alone, FrenchLine.x, FrenchLine.y, top, 1);
        Engine().ClearMelee();
    }
    ASSERT_GT(alone.Length(), 0);

    // Begun by this click: the refusal is listed and the melee cleared again.
    SelectUnits(FrenchLine, {0, 1});
    RightClick(BesideTheLine);
    window->MeleeFromMap();
    ASSERT_EQ(Captions(), (Texts{"Melee Status"}));
    EXPECT_EQ(boxes->Shown()[0].text, std::string(alone.Text()) + "\n");
    EXPECT_EQ(Engine()._melee.defendingHex, HexPos(-1, -1));
    EXPECT_FALSE(window->IsModified());

    // Defined before: the line that was accepted stays committed and counts as joined.
    window->BeginMeleeAt(BesideTheLine.x, BesideTheLine.y);
    SelectUnits(FrenchLine, {0, 1});
    RightClick(BesideTheLine);
    window->MeleeFromMap();
    EXPECT_EQ(boxes->Shown().back().text, std::string(alone.Text()) + "\n");
    EXPECT_EQ(Engine()._melee.defendingHex, BesideTheLine);
    EXPECT_TRUE(window->IsModified());
    XCString refusal;
    EXPECT_STREQ(Engine().ResolveRefusal(refusal).Text(), "");

    // Nothing selected.
    window->ShowMessage("");
    SelectUnits(FrenchLine, {});
    window->MeleeFromMap();
    EXPECT_EQ(boxes->Shown().back().text, "No attacking units have been selected");
}

} // namespace
