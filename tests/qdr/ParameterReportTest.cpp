// The parameter data report: its sections and values, the percentages of a zero divisor and the
// report window that F2 opens on the running battle.
#include "OptionsMenu.h"
#include "OrderOfBattle.h"
#include "ParameterData.h"
#include "ParameterDialog.h"
#include "ParameterReport.h"
#include "WindowTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The report is checked as plain text, by looking for whole lines with their tabs and line ends in
// what ParameterReportText makes of a small table. The last test opens the same report through the
// menu command on a running battle and closes it by posting a new-replay event. Values are chosen
// so that the arithmetic shows, with zero divisors to bring out "Undefined".
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ParameterReport, PercentOfAZeroDivisorIsUndefined)
{
    EXPECT_EQ(Percent(6, 24), "25%");
    // A third of a hundred is not whole, and the fraction is dropped from the text.
    EXPECT_EQ(Percent(1, 3), "33%");
    EXPECT_EQ(Percent(5, 0), "Undefined");
}

TEST(ParameterReport, SectionsAndValuesOfATable)
{
    // Only the fields set here differ from a default table, so other expected values, such as the
    // 14 for light cavalry, come from the defaults.
    ParameterData p;
    p._allowance[1] = 12;
    p._ammoLossDenominator = 0;
    p._leaderLossDenominator = 50;
    p._fireWound[0] = 5;
    p._fireKill[0] = 8;
    p._dawnHour = 5;
    p._dawnMinute = 7;
    p._duskHour = 21;
    // Dusk is printed as the dusk hour less the twilight hours: 21 - 2 gives 19:00. Minutes take
    // two digits, so 7 becomes 07 in the dawn time.
    p._twilightHours = 2;
    p._artilleryStackingDivisor = 0;
    OrderOfBattle oob;
    const std::string text = ParameterReportText(p, oob, false);
    EXPECT_TRUE(text.starts_with("General Data\r\n    Title: "));
    EXPECT_TRUE(Has(text, "    Heavy Cavalry Allow: 12\t    Light Cavalry Allow: 14\t"));
    EXPECT_TRUE(Has(text, "    Dawn: 5:07\t    Dusk: 19:00\r\n"));
    EXPECT_TRUE(Has(text, "    Art Max Stacking:\t    Guns: Undefined\t"));
    EXPECT_TRUE(text.ends_with("Weather\r\n    None\r\n"));
    // Every section in its order.
    std::size_t at = 0;
    for (const char* section : {"Time Parameters",
                                "Stacking Parameters",
                                "Extended Line Values",
                                "Fatigue Parameters",
                                "Movement Parameters",
                                "Line Disorder Values",
                                "Fortification Values",
                                "Line Infantry Movement Costs",
                                "Supply Wagon Movement Costs",
                                "Change Facing Costs",
                                "About Face Costs",
                                "Fire Modifiers",
                                "Terrain Combat Modifiers",
                                "Height Values",
                                "Column Fire Modifier",
                                "Artillery Resupply Values",
                                "Artillery Combat Values",
                                "Casualty Calculation Multipliers",
                                "Weapon Data",
                                "Weather"}) {
        // Each search starts where the last section was found, so a section that stands too early
        // in the text is missed and the test fails. The text is thus checked for order as well as
        // presence.
        const std::size_t found = text.find(section, at);
        ASSERT_NE(found, std::string::npos) << section;
        at = found;
    }
}

TEST(ParameterReport, WeatherChancesAsWordsUnderFogOfWar)
{
    ParameterData p;
    ParameterData::WeatherEntry rain;
    rain.name = "Rain";
    rain.chance = 50;
    rain.flags = ParameterData::NoChargesFlag;
    p.Weather().Append(rain);
    OrderOfBattle oob;
    // The last argument stands for fog of war. With it the chance of 50 is told as "Medium";
    // without it the same entry shows the number.
    EXPECT_TRUE(Has(ParameterReportText(p, oob, true), "    Rain (Medium at "));
    const std::string plain = ParameterReportText(p, oob, false);
    EXPECT_TRUE(Has(plain, "    Rain (50% at "));
    EXPECT_TRUE(Has(plain, "    Flags: No Charges\r\n"));
}

class ParameterWindowTest : public ::testing::Test {
protected:
    GameHomeGuard home;
};

TEST_F(ParameterWindowTest, F2ShowsTheBattlesReportAndAReplayClosesIt)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // This is a reference into the running engine. The values are set before the command, so that
    // the report it opens is made from them.
    ParameterData& p = window->Engine()._parameters;
    p._ammoLossDenominator = 0;
    p._leaderLossDenominator = 50;
    p._fireWound[0] = 5;
    p._fireKill[0] = 8;
    window->Commands().Run(OptionsMenu::ParameterData);
    ParameterDialog* dialog = window->ParameterReport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ReportText().startsWith("General Data\n    Title: "));
    const std::string text = dialog->ReportText().toStdString();
    EXPECT_TRUE(Has(text, "Weapon Data"));
    const std::string nation = window->Engine().Oob().NationName(0);
    EXPECT_TRUE(Has(text, nation + " Ammo Loss\n    Infantry: Undefined\t    Artillery: Undefined\n"));
    // The wound value is 5 of 50, or 10%. The kill value includes the wounds below it, so only the
    // difference counts: (8 - 5) / 50 is 6%, not 16%.
    EXPECT_TRUE(Has(text, nation + " Leader Loss Values\n    Fire Wound: 10%\t    Fire Kill: 6%\n"));
    // The event names this window's engine. The dialog is hidden and not destroyed at once, so the
    // pointer can still be asked.
    GameEvents::GameEventsBase::Instance().Post(GameEvents::NewReplay, &window->Engine());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
