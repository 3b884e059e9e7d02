// The description of the parameter data file that its reader and writer share: the
// sections with their fields (label, form of the values, how many, allowed range, where
// in the table they go) and the reading and writing of one field's values.
#pragma once

#include "ParameterData.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ParameterFileFields {

// Bounds that the reader checks itself: odds terms, and the counts of the blocks.
constexpr int MaxFraction = 1000;
constexpr int MaxWeatherEntries = 1000;
constexpr int MaxMeleeColumns = 100;
constexpr int MaxMeleeDie = 100;

constexpr std::string_view WeaponDataHeading = "Weapon Data";
constexpr std::string_view MeleeTableHeading = "Melee Table";
constexpr std::string_view WeatherHeading = "Weather";
// The key lines that begin the blocks, and the melee table's die that precedes them.
constexpr std::string_view WeaponLabel = "Weapon";
constexpr std::string_view MeleeDieLabel = "Die";
constexpr std::string_view ColumnLabel = "Column";
constexpr std::string_view WeatherNameLabel = "Name";

// How the values of a field line are written.
enum class Form {
    Ints,      // whole numbers separated by blanks
    Fractions, // whole numbers, each also written "1/n"
    Ratio,     // one "n/d"
    Odds,      // one "n:d"
    Time,      // one "h:mm"
    Doubles,   // decimal numbers separated by blanks
    Text,      // the rest of the line
    YesNo,     // "Yes" or "No"
    Date,      // "year month day hour minute"
    Flags,     // "None", "No Charges" or an unsigned number
};

struct Field {
    std::string_view label;
    Form form = Form::Ints;
    int* ints = nullptr; // Ints, Fractions; the two numbers of Ratio, Odds, Time
    double* doubles = nullptr;
    XCString* text = nullptr;
    bool* yesNo = nullptr;
    Date* date = nullptr;
    std::uint32_t* flags = nullptr;
    int minCount = 1;   // values the line holds at least
    int maxCount = 1;   // values it holds at most
    int storeCount = 1; // values kept; further ones are checked and passed over
    double min = 0;     // bounds of each value (of the first number of a pair)
    double max = 0;
    bool perNation = false; // one value per nation slot
    bool required = false;  // the default is no usable value
    bool trimZeros = false; // the writer leaves out the zero values at the end
};

// What follows a section heading.
enum class Block {
    Fields,  // field lines of the section
    OneLine, // none: the heading line carries the section's one field
    Weapons, // "Weapon" blocks
    Melee,   // the melee table's "Die" and "Column" blocks
    Weather, // "Name" blocks, one per weather entry
};

struct Section {
    std::string_view heading;
    Block block = Block::Fields;
    std::vector<Field> fields;
};

// Values the file holds in another form than the table's fields: pairs written as one
// token, and values in the listing's terms.
struct ListedValues {
    int dawn[2] = {0, 0};
    int disorderMovement[2] = {0, 0};
    // Dusk as the listing shows it: nightfall less the hours of twilight.
    int dusk[2] = {0, 0};
    // Leader losses as shares of the die, in the table's order: fire wound, fire kill,
    // melee wound, melee kill, melee capture (the table keeps cumulative thresholds).
    std::array<NationValues, 5> leaderShares{};
};

// The sections of the file in the order the writer writes them, bound to table and listed.
std::vector<Section> Sections(ParameterData& table, ListedValues& listed);
// The fields of one block, bound to its weapon, melee column (rows at the die size) or entry.
std::vector<Field> WeaponFields(WeaponTable::Weapon& weapon);
std::vector<Field> ColumnFields(MeleeTable::Column& column);
std::vector<Field> WeatherFields(ParameterData::WeatherEntry& entry);
const Field* FindField(const std::vector<Field>& fields, std::string_view label);

// The listing's values of a table, and the table's values of them (dusk is left to the caller).
ListedValues ListedFrom(const ParameterData& table);
void TableValuesFrom(const ListedValues& listed, ParameterData& table);

// Descriptions of single values, for lines the reader handles itself.
Field Int(std::string_view label, int& value, int min, int max);
Field Pair(std::string_view label, Form form, int* two, int min, int max);

// "" when the values text fits the field (and is stored), else the problem.
std::string ParseValue(const Field& field, std::string_view value, int nationCount);
// "" when token is a whole number from min to max (stored in value), else the problem.
std::string ParseInt(std::string_view token, double min, double max, int& value);
// The values of a field as its line carries them after the label.
void WriteValues(std::ostream& out, const Field& field);
// A row of values the writer leaves out, being all zero.
bool IsEmptyRow(const Field& field);

// How errors name a field: "field \"Max Stacking\" of \"Stacking Parameters\"".
std::string FieldName(std::string_view label, std::string_view heading);

std::string_view Trimmed(std::string_view text);
std::vector<std::string_view> Tokens(std::string_view text);

} // namespace ParameterFileFields
