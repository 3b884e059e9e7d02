// The texts of the Info menu's dialogs and boxes.
#include "InfoRowTexts.h"

#include "ForcesRecords.h"
#include "Item.h"
#include "MapLabel.h"
#include "ReinfRowTexts.h"
#include "Sides.h"

#include "CompoundItem.h"

namespace {

// Turns records and plain numbers into display strings, keeping nothing between calls. Numbers are
// padded to a fixed width and tabs divide the columns of a row. Some functions build on others:
// the casualty row takes its letter from FateText, the strength row its indent from AncestorCount,
// and VictoryOutcomeText words the number that VictoryOutcome yields.
std::string HexCoordinates(int x, int y) { return "(" + RightAligned(x, 2) + ", " + RightAligned(y, 2) + ")"; }

} // namespace

std::string ObjectiveRowText(int x, int y, int value, int holderSide, bool holderFogged)
{
    std::string text = std::string(SideName(holderSide)) + "\t" + HexCoordinates(x, y) + " \tvalue = ";
    if (value >= 0) {
        return text + RightAligned(value, 3);
    }
    // Fog hides the number only where a side holds the objective; with holder -1 it is shown even
    // when holderFogged is set.
    if (holderFogged && holderSide >= 0) {
        return text + "?? X";
    }
    // The offset of one lets a value of zero be stored as a negative too: -1 shows as 0 and -51 as
    // 50.
    return text + RightAligned(-static_cast<long>(value) - 1, 3) + " X";
}

std::string SourceRowText(int x, int y, int side) { return std::string(SideName(side)) + "\t" + HexCoordinates(x, y); }

std::string LocationRowText(const MapLabel& label)
{
    return std::string(label.text.Text()) + " (" + std::to_string(static_cast<int>(label.position.x)) + ", " +
           std::to_string(static_cast<int>(label.position.y)) + ")";
}

std::string FateText(int fate)
{
    switch (fate) {
    case 0: return "KILLED";
    case 1: return "WOUNDED";
    case 2: return "CAPTURED";
    default: return "";
    }
}

std::string CasualtyRowText(const LeaderCasualty& casualty, bool withPoints, int points)
{
    // An unknown fate gives an empty text, of which substr(0, 1) is still valid; the row then
    // starts with the points or the dash.
    std::string text = FateText(casualty.fate).substr(0, 1);
    if (withPoints) {
        text += " (" + std::to_string(points) + "VP)";
    }
    return text + "-" + casualty.unit.DisplayName().Text();
}

int AncestorCount(const FormationStrength& formation)
{
    int count = 0;
    // Counting starts at the parent, so a top formation gives 0, as does a record without a
    // formation.
    for (const Item* parent = formation.formation ? formation.formation->Parent() : nullptr; parent;
         parent = parent->Parent()) {
        ++count;
    }
    return count;
}

std::string StrengthRowText(const FormationStrength& formation)
{
    std::string text(static_cast<std::size_t>(AncestorCount(formation)), '\t');
    text += RightAligned(formation.strength, 6) + "\t";
    if (formation.formation) {
        text += formation.formation->Name().Text();
    }
    // The test of the total strength also keeps the division below from dividing by zero.
    if (formation.disorderedStrength != 0 && formation.strength != 0) {
        const long long good = formation.strength - formation.disorderedStrength;
        // The share is cut, not rounded: strength 1000 with 335 disordered gives 66500 / 1000 =
        // 66.
        text += " [" + std::to_string(good * 100 / formation.strength) + "%]";
    }
    return text;
}

std::string StrengthTotalText(long total) { return RightAligned(total, 6) + " Total"; }

int VictoryOutcome(long total, const int levels[4])
{
    // The levels must ascend. With -100, -50, 50 and 100, a total of -100 gives 0, -50 gives 1, 0
    // gives 2, 50 gives 3 and 100 gives 4.
    if (total <= levels[0]) {
        return 0;
    }
    if (total <= levels[1]) {
        return 1;
    }
    if (total >= levels[3]) {
        return 4;
    }
    return total >= levels[2] ? 3 : 2;
}

std::string VictoryOutcomeText(int outcome, const char* firstSideName)
{
    static constexpr const char* Words[] = {" Major Defeat", " Minor Defeat", "", " Minor Victory", " Major Victory"};
    // A draw leaves here, so the empty middle word only keeps the indices in step.
    if (outcome == 2 || outcome < 0 || outcome > 4) {
        return "Draw";
    }
    return std::string(firstSideName) + Words[outcome];
}

std::string WeatherForecastText(const std::vector<WeatherForecastEntry>& entries, int current, const Date& now,
                                bool chanceAsWord)
{
    const int count = static_cast<int>(entries.size());
    // current counts from 1; 0 stands for clear weather before the first entry.
    const bool known = current >= 1 && current <= count;
    std::string text = "Current Weather: ";
    if (current == 0) {
        text += "Clear";
    } else if (known) {
        text += entries[static_cast<std::size_t>(current - 1)].name;
    }
    text += "\r\n\r\nForecast: ";
    if (current >= count) {
        return text + "Unchanged";
    }
    for (int n = current + 1; n <= count; ++n) {
        const WeatherForecastEntry& entry = entries[static_cast<std::size_t>(n - 1)];
        // The first later entry in table order that has not begun wins, even if one further on has
        // an earlier date.
        if (now < entry.from) {
            text +=
                chanceAsWord ? ChanceWord(entry.chance, "Medium") + " probability" : std::to_string(entry.chance) + "%";
            XCString date;
            return text + " change to " + entry.name + " by " + entry.from.ShortText(date).Text();
        }
    }
    return text;
}

std::string MusicText(const std::string& playing)
{
    if (playing.empty()) {
        return "No background music is playing";
    }
    // Cuts four characters, so "march.mid" reads "march"; a shorter name leaves nothing after the
    // colon.
    return "Background music playing is: " + playing.substr(0, playing.size() < 4 ? 0 : playing.size() - 4);
}
