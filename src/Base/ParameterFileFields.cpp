// The sections and fields of the parameter data file, and the parsing and writing of
// the values of one field line.
#include "ParameterFileFields.h"
#include "TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace ParameterFileFields {

namespace {

// Bounds of the values; wide enough for any battle, narrow enough that the rules'
// products of them stay within int.
constexpr int MaxValue = 1000000;
// Modifiers that may be negative are given the range from minus this bound to plus this bound;
// those that may not start at 0.
constexpr int MaxModifier = 1000;
constexpr int MaxCost = 1000;
constexpr int MaxHexes = 1000;
constexpr int MaxAllowance = 1000;
constexpr int MaxCounters = 1000;
constexpr int MaxHeight = 10000;
constexpr int MaxTwilightHours = 12;
constexpr int MaxTurnMinutes = 1440;
constexpr int MaxMeleeResult = 1000000;
constexpr double MaxMultiplier = 1000000.0;
constexpr double MaxFatigueFactor = 100.0;

// Binds a field to count ints lying side by side from values on. Setting all three counts alike
// means a line must hold exactly count values and each one is stored. The field keeps only the
// pointer, so the ints must stay where they are for as long as the field is used.
Field IntRow(std::string_view label, int* values, int count, int min, int max)
{
    Field field;
    field.label = label;
    field.ints = values;
    field.minCount = field.maxCount = field.storeCount = count;
    field.min = min;
    field.max = max;
    return field;
}

// The count comes from the array's size, so a line must give a value for every element; a shorter
// or longer one is refused by ParseValue.
template <std::size_t N> Field IntArray(std::string_view label, std::array<int, N>& values, int min, int max)
{
    return IntRow(label, values.data(), static_cast<int>(N), min, max);
}

// One value per nation slot in use; a line may go on up to the sixth slot.
Field Nations(std::string_view label, NationValues& values, int nationCount, int min, int max)
{
    // storeCount stays at nationCount while maxCount goes up to the slot count. With two nations a
    // line of four values is accepted: ParseNumbers checks the range of all four but stores the
    // first two, and WriteValues later writes only those two.
    Field field = IntRow(label, values.data(), nationCount, min, max);
    field.maxCount = NationSlotCount;
    field.perNation = true;
    return field;
}

// The ints of such a field hold the denominators alone. WriteValues puts "1/" before each, and
// ParseNumbers takes it off again when it is there, so "1/6" and "6" both store 6. The range of
// the field therefore applies to the denominator.
Field AsFractions(Field field)
{
    field.form = Form::Fractions;
    return field;
}

Field Real(std::string_view label, double& value, double min, double max)
{
    return {.label = label, .form = Form::Doubles, .doubles = &value, .min = min, .max = max};
}

// ParseValue handles this form before it splits the value into words, so the text keeps its inner
// blanks and may be empty.
Field Text(std::string_view label, XCString& text) { return {.label = label, .form = Form::Text, .text = &text}; }

Field YesNo(std::string_view label, bool& value) { return {.label = label, .form = Form::YesNo, .yesNo = &value}; }

// Sets a mark on the field and checks nothing; ParseValue does not look at it. Day Turn shows the
// need for it: its default of 0 lies below its minimum of 1, so the default cannot stand in for a
// value the file leaves out.
Field Required(Field field)
{
    field.required = true;
    return field;
}

std::string RangeText(double min, double max)
{
    // With the usual six digits the bound 1000000 would appear in the message as 1e+06; 15 digits
    // show it in full. The classic locale keeps out digit grouping.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(15);
    text << "the allowed range " << min << " to " << max;
    return text.str();
}

// The value as the writer writes it: six significant digits.
double AsWritten(double value)
{
    // The classic locale gives a decimal point, which std::from_chars needs, as it ignores
    // locales. 0.12345678 becomes "0.123457" and comes back as 0.123457. This matches WriteValues
    // only while the stream there has the default precision of six, so a change of precision must
    // be made in both places.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    const std::string written = text.str();
    double rounded = value;
    std::from_chars(written.data(), written.data() + written.size(), rounded);
    return rounded;
}

// Takes the value with the digits the writer keeps, so that a table read from a file is
// written and read again unchanged.
std::string ParseDouble(std::string_view token, double min, double max, double& value)
{
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    // Comparing end with the end of the token refuses numbers with something after them, such as
    // "4.0x". A leading plus sign is refused too, because std::from_chars does not take one. A
    // number too large for a double has its own error code and passes on to the range message
    // below.
    if (token.empty() || error == std::errc::invalid_argument || end != token.data() + token.size())
        return Quoted(token) + " is not a number";
    // std::from_chars accepts "nan" and "inf". Both comparisons are false for a NaN, so without
    // the isfinite test it would be stored.
    if (error == std::errc::result_out_of_range || !std::isfinite(parsed) || parsed < min || parsed > max)
        return Quoted(token) + " is outside " + RangeText(min, max);
    // The range is tested before the rounding. Bounds such as 0, 100 and 1000000 are exact in six
    // digits, so rounding cannot carry a value past them; a bound with more digits would lose
    // that.
    value = AsWritten(parsed);
    return {};
}

std::string CountProblem(const Field& field, std::size_t given, int nationCount)
{
    const std::string holds = "the line holds " + std::to_string(given) + (given == 1 ? " value" : " values");
    // A nation row gets its own message because its lower limit depends on the battle: nationCount
    // values are needed, and more are allowed up to the slot count.
    if (field.perNation)
        return holds + "; it takes one per nation slot of the battle: at least " + std::to_string(nationCount) +
               " and at most " + std::to_string(NationSlotCount);
    if (field.minCount == field.maxCount)
        return holds + "; it takes " + std::to_string(field.minCount);
    return holds + "; it takes " + std::to_string(field.minCount) + " to " + std::to_string(field.maxCount);
}

// Parses "a<separator>b" into two ints.
std::string ParsePair(std::string_view token, char separator, const Field& field, double secondMin, double secondMax,
                      int pair[2])
{
    // The split is at the first separator, so in "6:30:10" the second part is "30:10", which
    // ParseInt refuses as no whole number.
    const std::size_t at = token.find(separator);
    const std::string form = field.form == Form::Time ? "hour:minute" : std::string("n") + separator + "d";
    if (at == std::string_view::npos)
        return Quoted(token) + " is not of the form " + form;
    int first = 0;
    int second = 0;
    // The first number is held to the field's own range and the second to the limits passed in,
    // since hours and minutes, or numerator and denominator, differ in range. For Dawn, "24:00"
    // fails on the 24, which is outside 0 to 23, and the message adds the whole token.
    std::string problem = ParseInt(token.substr(0, at), field.min, field.max, first);
    if (problem.empty())
        problem = ParseInt(token.substr(at + 1), secondMin, secondMax, second);
    if (!problem.empty())
        return problem + " (in " + Quoted(token) + ")";
    // Stored only once both halves have passed, so a bad second number does not leave half a pair
    // behind.
    pair[0] = first;
    pair[1] = second;
    return {};
}

// Indexed by MoverClass in AddMovementSections, so the order must be that of the enum; a swap
// would put one class's costs under another's heading.
constexpr std::string_view MoverHeadings[MoverClassCount] = {"Line Infantry Movement Costs",
                                                             "Column Infantry Movement Costs", "Cavalry Movement Costs",
                                                             "Artillery Movement Costs", "Supply Wagon Movement Costs"};

void AddGeneralSections(std::vector<Section>& sections, ParameterData& t, ListedValues& listed)
{
    const int n = t.NationCount();
    sections.push_back({"General Data",
                        Block::Fields,
                        {Text("Title", t._title), Int("First Side", t._firstSide, 0, 1),
                         Int("Bridge Damage Value", t._bridgeDamageValue, 0, MaxValue),
                         Int("Cavalry Charge Factor", t._cavalryChargeFactor, 0, MaxCost),
                         Int("Cavalry Charge Multiple", t._cavalryChargeMultiple, 0, MaxCost)}});
    // Dawn and Dusk are bound to listed and not to the table, because hour and minute must lie
    // side by side for Pair and because the file's dusk is not the hour the table holds.
    sections.push_back({"Time Parameters",
                        Block::Fields,
                        {Pair("Dawn", Form::Time, listed.dawn, 0, 23), Pair("Dusk", Form::Time, listed.dusk, 0, 23),
                         Required(Int("Day Turn", t._dayTurnMinutes, 1, MaxTurnMinutes)),
                         Required(Int("Night Turn", t._nightTurnMinutes, 1, MaxTurnMinutes)),
                         Int("Hours of Twilight", t._twilightHours, 0, MaxTwilightHours),
                         Int("Twilight Visibility", t._twilightVisibility, 0, MaxHexes)}});
    // The least value of every field here is 1, which keeps zero out of the stored divisors and
    // denominators. The two fractions default to 0, outside that range, and so are required.
    sections.push_back(
        {"Stacking Parameters",
         Block::Fields,
         {Int("Max Stacking", t._maxStacking, 1, MaxValue), Int("Max Counters", t._maxCounters, 1, MaxCounters),
          Int("Strength Point", t._strengthPoint, 1, MaxValue),
          Int("Artillery Stacking Factor", t._artilleryStackingDivisor, 1, MaxValue),
          Int("Artillery Counter Factor", t._artilleryCounterDivisor, 1, MaxCounters),
          Int("Cavalry Stacking Factor", t._cavalryStackingDivisor, 1, MaxValue),
          Int("Cavalry Counter Factor", t._cavalryCounterDivisor, 1, MaxCounters),
          Required(AsFractions(Int("Skirmisher Fraction", t._skirmisherFraction, 1, MaxFraction))),
          Required(AsFractions(Int("Squadron Fraction", t._squadronFraction, 1, MaxFraction)))}});
    // The two infantry values default to 0, below the minimum of 1, and must come from the file;
    // the artillery value has a usable default of 10.
    sections.push_back({"Extended Line Values",
                        Block::Fields,
                        {Required(Int("2-Line Infantry", t._extendedLineValue[ExtendedTwoRankLine], 1, MaxValue)),
                         Required(Int("3-Line Infantry", t._extendedLineValue[ExtendedThreeRankLine], 1, MaxValue)),
                         Int("Artillery", t._extendedLineValue[ExtendedArtillery], 1, MaxValue)}});
    sections.push_back({"Command Distances",
                        Block::Fields,
                        {Nations("Brigade", t._commandDistance[CommandBrigade], n, 0, MaxHexes),
                         Nations("Division", t._commandDistance[CommandDivision], n, 0, MaxHexes),
                         Nations("Corps", t._commandDistance[CommandCorps], n, 0, MaxHexes),
                         Nations("Wing", t._commandDistance[CommandWing], n, 0, MaxHexes),
                         Nations("Army", t._commandDistance[CommandArmy], n, 0, MaxHexes)}});
    sections.push_back({"Fatigue Parameters",
                        Block::Fields,
                        {Int("Max Fatigue", t._maxFatigue, 0, MaxValue), Int("Day Recovery", t._dayRecovery, 0, 100),
                         Int("Night Recovery", t._nightRecovery, 0, 100),
                         Real("Random Fatigue Factor", t._randomFatigueFactor, 0.0, MaxFatigueFactor)}});
}

void AddMovementSections(std::vector<Section>& sections, ParameterData& t, ListedValues& listed)
{
    const int n = t.NationCount();
    sections.push_back(
        {"Movement Parameters",
         Block::Fields,
         {Int("Infantry Allow", t._allowance[AllowInfantry], 1, MaxAllowance),
          Int("Heavy Cavalry Allow", t._allowance[AllowHeavyCavalry], 1, MaxAllowance),
          Int("Artillery Allow", t._allowance[AllowArtillery], 1, MaxAllowance),
          Int("Supply Allow", t._allowance[AllowSupplyWagon], 1, MaxAllowance),
          Int("Bridge Movement Cost", t._bridgeMoveCost, 0, MaxCost), Int("Rear Move", t._rearMove, 0, MaxCost),
          Pair("Disorder Movement", Form::Ratio, listed.disorderMovement, 0, MaxCost)}});
    // The single field carries the section's own heading as its label; the two strings must be
    // kept the same.
    sections.push_back(
        {"Line Disorder Values", Block::OneLine, {Nations("Line Disorder Values", t._lineDisorder, n, 0, 100)}});
    sections.push_back({"Fortification Values",
                        Block::Fields,
                        {Int("Abatis Movement", t._abatisMovement, 0, MaxCost),
                         Int("Abatis Fire", t._abatisFire, -MaxModifier, MaxModifier),
                         Int("Trench Movement", t._trenchMovement, 0, MaxCost),
                         Int("Trench Fire", t._trenchFire, -MaxModifier, MaxModifier),
                         Int("Breastworks Construction Chance", t._breastworksChance, 0, 100),
                         Int("Breastworks Crossing Cost", t._breastworksCrossingCost, 0, MaxCost),
                         Int("Breastworks Fire Modifier", t._breastworksFireModifier, -MaxModifier, MaxModifier)}});
    // Adds one section per mover class, all with the same three labels. Only the heading tells
    // them apart, so a field has to be looked up within its own section.
    for (int mover = 0; mover < MoverClassCount; ++mover)
        sections.push_back({MoverHeadings[mover],
                            Block::Fields,
                            {IntArray("Terrain", t._terrainMoveCost[mover], 0, MaxCost),
                             IntArray("Hexside", t._hexsideMoveCost[mover], 0, MaxCost),
                             Int("Elevation", t._elevationMoveCost[mover], 0, MaxCost)}});
    sections.push_back({"Change Facing Costs",
                        Block::Fields,
                        {Int("Infantry", t._facingCost[FacingInfantry], 0, MaxCost),
                         Int("Cavalry", t._facingCost[FacingCavalry], 0, MaxCost),
                         Int("Artillery", t._facingCost[FacingArtillery], 0, MaxCost)}});
    sections.push_back({"About Face Costs",
                        Block::Fields,
                        {Int("Infantry", t._aboutFaceCost[FacingInfantry], 0, MaxCost),
                         Int("Cavalry", t._aboutFaceCost[FacingCavalry], 0, MaxCost),
                         Int("Artillery", t._aboutFaceCost[FacingArtillery], 0, MaxCost)}});
}

void AddCombatSections(std::vector<Section>& sections, ParameterData& t, ListedValues& listed)
{
    const int n = t.NationCount();
    sections.push_back(
        {"Ammo Loss",
         Block::Fields,
         {Int("Die", t._ammoLossDenominator, 0, MaxValue), Nations("Infantry", t._infantryAmmoLoss, n, 0, MaxValue),
          Nations("Artillery", t._artilleryAmmoLoss, n, 0, MaxValue)}});
    sections.push_back({"Fire Modifiers",
                        Block::Fields,
                        {Int("Enfiladed", t._enfiladedFire, -MaxModifier, MaxModifier),
                         Int("Cavalry", t._cavalryFire, -MaxModifier, MaxModifier),
                         Int("Fanaticism Value", t._fanaticismValue, -MaxModifier, MaxModifier)}});
    // One array serves two lines: the terrain types fill its first TerrainTypeCount elements and
    // the hexside layers the rest. The offset and the two counts must go on adding up to
    // TerrainCombatCount, or the second row would run past the array.
    sections.push_back(
        {"Terrain Combat Modifiers",
         Block::Fields,
         {IntRow("Terrain", t._terrainCombat.data(), TerrainTypeCount, -MaxModifier, MaxModifier),
          IntRow("Hexside", t._terrainCombat.data() + TerrainTypeCount, HexsideLayerCount, -MaxModifier, MaxModifier),
          Int("Elevation", t._elevationCombat, -MaxModifier, MaxModifier)}});
    // The five rows are bound to the separate shares in listed, whereas the table keeps running
    // totals. After reading, the table has the new values only once TableValuesFrom has added them
    // up.
    sections.push_back({"Leader Loss Values",
                        Block::Fields,
                        {Int("Die", t._leaderLossDenominator, 0, MaxValue),
                         Nations("Fire Wound", listed.leaderShares[0], n, 0, MaxValue),
                         Nations("Fire Kill", listed.leaderShares[1], n, 0, MaxValue),
                         Nations("Melee Wound", listed.leaderShares[2], n, 0, MaxValue),
                         Nations("Melee Kill", listed.leaderShares[3], n, 0, MaxValue),
                         Nations("Melee Capture", listed.leaderShares[4], n, 0, MaxValue)}});
    sections.push_back({"Height Values",
                        Block::Fields,
                        {IntArray("Terrain", t._terrainHeight, 0, MaxHeight), Int("Man", t._manHeight, 0, MaxHeight)}});
    sections.push_back({"Column Fire Modifier",
                        Block::OneLine,
                        {AsFractions(Nations("Column Fire Modifier", t._columnFire, n, 1, MaxFraction))}});
    sections.push_back({"Artillery Resupply Values",
                        Block::OneLine,
                        {Nations("Artillery Resupply Values", t._artilleryResupply, n, 0, MaxValue)}});
    sections.push_back(
        {"Artillery Combat Values",
         Block::Fields,
         {Int("Melee", t._artilleryMeleeValue, 0, MaxValue), Int("Fire", t._artilleryFireValue, 0, MaxValue)}});
    sections.push_back(
        {"Casualty Calculation Multipliers",
         Block::Fields,
         {Real("Fire Low", t._fireLow, 0.0, MaxMultiplier), Real("Fire High", t._fireHigh, 0.0, MaxMultiplier),
          Real("Attack Low", t._attackLow, 0.0, MaxMultiplier), Real("Attack High", t._attackHigh, 0.0, MaxMultiplier),
          Real("Defense Low", t._defenseLow, 0.0, MaxMultiplier),
          Real("Defense High", t._defenseHigh, 0.0, MaxMultiplier)}});
}

// The names must match the whole value, capitals and the single blank included, so the text has to
// come in already trimmed. Otherwise a decimal unsigned number is taken with whatever bits it has;
// "-1" is refused.
std::string ParseFlags(std::string_view value, std::uint32_t& flags)
{
    if (value == "None") {
        flags = 0;
        return {};
    }
    if (value == "No Charges") {
        flags = ParameterData::NoChargesFlag;
        return {};
    }
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return Quoted(value) + " is not \"None\", \"No Charges\" or an unsigned number";
    flags = parsed;
    return {};
}

std::string ParseDate(std::string_view value, Date& date)
{
    std::istringstream in{std::string(value)};
    in.imbue(std::locale::classic());
    Date read;
    read.Read(in);
    std::string rest;
    // A date followed by another word is refused. The test of fail must come before the second
    // extraction, which itself fails when nothing is left, and that is the good case.
    if (in.fail() || (in >> rest))
        return Quoted(value) + " is not a date \"year month day hour minute\" of the calendar";
    date = read;
    return {};
}

// Whole or decimal numbers, the first storeCount of them kept.
std::string ParseNumbers(const Field& field, const std::vector<std::string_view>& tokens)
{
    // Values are stored as they pass, so when the third of four is bad the first two have already
    // replaced the old ones. If fewer values than storeCount are given, the remaining elements
    // keep what they held.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string_view token = tokens[i];
        // A bare "1/" leaves an empty token, which ParseInt refuses as no whole number.
        if (field.form == Form::Fractions && token.substr(0, 2) == "1/")
            token.remove_prefix(2);
        // Values past storeCount are still parsed, so a bad number in an unused nation slot is an
        // error as well.
        const bool kept = static_cast<int>(i) < field.storeCount;
        std::string problem;
        if (field.form == Form::Doubles) {
            double parsed = 0.0;
            problem = ParseDouble(token, field.min, field.max, parsed);
            if (problem.empty() && kept)
                field.doubles[i] = parsed;
        } else {
            int parsed = 0;
            problem = ParseInt(token, field.min, field.max, parsed);
            if (problem.empty() && kept)
                field.ints[i] = parsed;
        }
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace

// Turns the table's values into those the file shows; TableValuesFrom goes the other way.
ListedValues ListedFrom(const ParameterData& table)
{
    ListedValues listed;
    listed.dawn[0] = table._dawnHour;
    listed.dawn[1] = table._dawnMinute;
    listed.disorderMovement[0] = table._disorderMoveNumerator;
    listed.disorderMovement[1] = table._disorderMoveDenominator;
    // The file's dusk is the start of twilight: with the defaults, nightfall at 18 less 1 hour of
    // twilight gives 17:00. Reading it back means adding the hours of twilight again.
    listed.dusk[0] = table._duskHour - table._twilightHours;
    listed.dusk[1] = table._duskMinute;
    for (int slot = 0; slot < NationSlotCount; ++slot) {
        // The table's thresholds are cumulative and the file's values are not. Melee thresholds of
        // 5, 8 and 12 for wound, kill and capture are listed as 5, 3 and 4. Fire and melee each
        // start their own sum.
        listed.leaderShares[0][slot] = table._fireWound[slot];
        listed.leaderShares[1][slot] = table._fireKill[slot] - table._fireWound[slot];
        listed.leaderShares[2][slot] = table._meleeWound[slot];
        listed.leaderShares[3][slot] = table._meleeKill[slot] - table._meleeWound[slot];
        listed.leaderShares[4][slot] = table._meleeCapture[slot] - table._meleeKill[slot];
    }
    return listed;
}

// Everything but dusk, which stands only when the file gives it.
void TableValuesFrom(const ListedValues& listed, ParameterData& table)
{
    table._dawnHour = listed.dawn[0];
    table._dawnMinute = listed.dawn[1];
    table._disorderMoveNumerator = listed.disorderMovement[0];
    table._disorderMoveDenominator = listed.disorderMovement[1];
    // Only the slots in use are set, as ParseNumbers stores no others; the rest of the table's
    // slots stay as they were.
    for (int slot = 0; slot < table.NationCount(); ++slot) {
        // Each threshold builds on the one just set, so wound must come before kill and kill
        // before capture. Shares of 5, 3 and 4 give 5, 8 and 12 again. With shares of at most
        // 1000000 the sums stay well within int.
        table._fireWound[slot] = listed.leaderShares[0][slot];
        table._fireKill[slot] = table._fireWound[slot] + listed.leaderShares[1][slot];
        table._meleeWound[slot] = listed.leaderShares[2][slot];
        table._meleeKill[slot] = table._meleeWound[slot] + listed.leaderShares[3][slot];
        table._meleeCapture[slot] = table._meleeKill[slot] + listed.leaderShares[4][slot];
    }
}

Field Int(std::string_view label, int& value, int min, int max) { return IntRow(label, &value, 1, min, max); }

// One word such as "6:00" fills two ints, so the token count is 1 while storeCount stays 2. Blanks
// around the separator make three words and are refused. min and max hold for the first number
// only; ParseValue picks the limits of the second by the form.
Field Pair(std::string_view label, Form form, int* two, int min, int max)
{
    Field field = IntRow(label, two, 2, min, max);
    field.form = form;
    field.minCount = field.maxCount = 1;
    return field;
}

// Builds the sections over the caller's table and listed values. The fields point into both, so
// these must outlive the result and must not be moved. The nation count is taken now, and a later
// change would leave the nation rows at their old length. For writing, listed must hold the result
// of ListedFrom; after reading, TableValuesFrom must carry it back.
std::vector<Section> Sections(ParameterData& table, ListedValues& listed)
{
    std::vector<Section> sections;
    AddGeneralSections(sections, table, listed);
    AddMovementSections(sections, table, listed);
    AddCombatSections(sections, table, listed);
    // The last three sections have no fields of their own, as theirs are bound to one weapon,
    // melee column or weather entry at a time by the functions below.
    sections.push_back({WeaponDataHeading, Block::Weapons, {}});
    sections.push_back({MeleeTableHeading, Block::Melee, {}});
    sections.push_back({WeatherHeading, Block::Weather, {}});
    return sections;
}

std::vector<Field> WeaponFields(WeaponTable::Weapon& weapon)
{
    // A line may give fewer values than MaxRange. With trimZeros the writer leaves off the zeros
    // at the end, so the reader depends on the remaining values of the weapon being zero
    // beforehand to get the same row back.
    const Field values{.label = "Fire Values",
                       .form = Form::Doubles,
                       .doubles = weapon.values.data(),
                       .maxCount = WeaponTable::MaxRange,
                       .storeCount = WeaponTable::MaxRange,
                       .max = MaxMultiplier,
                       .trimZeros = true};
    return {YesNo("Bayonet", weapon.bayonet), YesNo("Can Fire Indirect", weapon.fireIndirect),
            YesNo("Fires Mounted", weapon.firesMounted), values};
}

// Binds the two result rows of the column at their present size, the die size.
std::vector<Field> ColumnFields(MeleeTable::Column& column)
{
    // The defender row sets the length for both, so attackerResults must be at least as long.
    // Resizing either row afterwards can leave the fields with stale pointers, so the size has to
    // be settled first.
    const int die = static_cast<int>(column.defenderResults.size());
    return {Required(IntRow("Defender", column.defenderResults.data(), die, -MaxMeleeResult, MaxMeleeResult)),
            Required(IntRow("Attacker", column.attackerResults.data(), die, -MaxMeleeResult, MaxMeleeResult))};
}

// Of the numbers here only Attack Mod may be negative.
std::vector<Field> WeatherFields(ParameterData::WeatherEntry& entry)
{
    const Field from{.label = "From", .form = Form::Date, .date = &entry.from};
    const Field flags{.label = "Flags", .form = Form::Flags, .flags = &entry.flags};
    return {from,
            Int("Chance", entry.chance, 0, 100),
            Int("Visibility", entry.visibility, 0, MaxHexes),
            Int("Move Cost", entry.moveCost, 0, MaxModifier),
            Int("Artillery Mod", entry.artilleryFire, 0, MaxModifier),
            Int("Fire Mod", entry.fire, 0, MaxModifier),
            Int("Attack Mod", entry.attackModifier, -MaxModifier, MaxModifier),
            flags};
}

// Compares labels exactly, capitals included, and gives nullptr when none fits. "Terrain",
// "Artillery" and others occur in several sections, so pass the fields of one section only. The
// result points into the vector and lasts no longer than it does.
const Field* FindField(const std::vector<Field>& fields, std::string_view label)
{
    const auto found = std::find_if(fields.begin(), fields.end(), [label](const Field& f) { return f.label == label; });
    return found == fields.end() ? nullptr : &*found;
}

std::string FieldName(std::string_view label, std::string_view heading)
{
    return "field " + Quoted(label) + " of " + Quoted(heading);
}

// The result is a view into the same characters, empty when the text holds nothing but blanks and
// tabs.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// Runs of blanks and tabs count as one break, so no token is empty: " 5  6 " gives "5" and "6".
// The tokens are views into text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlankOrTab(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsBlankOrTab(text[at]))
            ++at;
        if (at > start)
            tokens.push_back(text.substr(start, at - start));
    }
    return tokens;
}

// "" when token is a whole number from min to max (stored in value), else the problem.
std::string ParseInt(std::string_view token, double min, double max, int& value)
{
    int parsed = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    // "12.5" stops at the point and is refused here, as is "+5". "3000000000" is a whole number
    // too large for int, so it gets past this test and is reported as out of range.
    if (token.empty() || error == std::errc::invalid_argument || end != token.data() + token.size())
        return Quoted(token) + " is not a whole number";
    // The limits are doubles because they come from Field, which serves both kinds of number;
    // every int is exact as a double, so the comparison is too.
    if (error == std::errc::result_out_of_range || parsed < min || parsed > max)
        return Quoted(token) + " is outside " + RangeText(min, max);
    value = parsed;
    return {};
}

// "" when the value text fits the field (and is stored), else the problem.
std::string ParseValue(const Field& field, std::string_view value, int nationCount)
{
    // These three forms need the value whole, since a title, "No Charges" and a date can all
    // contain blanks. They must be dealt with before the split into words and the count check.
    switch (field.form) {
    case Form::Text: *field.text = std::string(value).c_str(); return {};
    case Form::Flags: return ParseFlags(value, *field.flags);
    case Form::Date: return ParseDate(value, *field.date);
    default: break;
    }
    const std::vector<std::string_view> tokens = Tokens(value);
    if (tokens.empty())
        return "the value is missing";
    // From here on there is at least one token and the count fits the field, so the cases below
    // can use tokens[0] without a test.
    if (static_cast<int>(tokens.size()) < field.minCount || static_cast<int>(tokens.size()) > field.maxCount)
        return CountProblem(field, tokens.size(), nationCount);
    switch (field.form) {
    case Form::YesNo:
        if (tokens[0] != "Yes" && tokens[0] != "No")
            return Quoted(tokens[0]) + " is neither \"Yes\" nor \"No\"";
        *field.yesNo = tokens[0] == "Yes";
        return {};
    // The second number of a ratio or odds starts at 1, so a zero denominator is never stored.
    case Form::Ratio: return ParsePair(tokens[0], '/', field, 1, field.max, field.ints);
    case Form::Odds: return ParsePair(tokens[0], ':', field, 1, field.max, field.ints);
    case Form::Time: return ParsePair(tokens[0], ':', field, 0, 59, field.ints);
    default: return ParseNumbers(field, tokens);
    }
}

// Writes the value alone, without label or line end, in a form ParseValue accepts. The numbers go
// out with the stream's own locale and precision, which therefore have to be the classic locale
// and six digits.
void WriteValues(std::ostream& out, const Field& field)
{
    switch (field.form) {
    case Form::Text: out << field.text->Text(); return;
    case Form::YesNo: out << (*field.yesNo ? "Yes" : "No"); return;
    case Form::Date: field.date->Write(out); return;
    case Form::Flags:
        if (*field.flags == 0)
            out << "None";
        else if (*field.flags == ParameterData::NoChargesFlag)
            out << "No Charges";
        else
            out << *field.flags;
        return;
    case Form::Ratio: out << field.ints[0] << '/' << field.ints[1]; return;
    case Form::Odds: out << field.ints[0] << ':' << field.ints[1]; return;
    // Minutes below 10 get a leading zero, so 6 and 5 are written as "6:05".
    case Form::Time: out << field.ints[0] << ':' << (field.ints[1] < 10 ? "0" : "") << field.ints[1]; return;
    default: break;
    }
    for (int i = 0; i < field.storeCount; ++i) {
        // Stops as soon as all values from i on are zero, which keeps zeros in the middle: 0 4 0 2
        // 0 0 is written as "0 4 0 2". The test comes before the blank is written, so none is left
        // at the end.
        if (field.form == Form::Doubles && field.trimZeros &&
            std::all_of(field.doubles + i, field.doubles + field.storeCount, [](double v) { return v == 0.0; }))
            return;
        out << (i > 0 ? " " : "");
        if (field.form == Form::Fractions)
            out << "1/";
        if (field.form == Form::Doubles)
            out << field.doubles[i];
        else
            out << field.ints[i];
    }
}

// True when WriteValues would write nothing for the field. A line with such an empty value could
// not be read back, because ParseValue reports the value as missing.
bool IsEmptyRow(const Field& field)
{
    return field.form == Form::Doubles && field.trimZeros &&
           std::all_of(field.doubles, field.doubles + field.storeCount, [](double v) { return v == 0.0; });
}

} // namespace ParameterFileFields
