// The texts of the Info menu's dialogs and boxes (objectives, supply sources, map
// locations, leader casualties, formation strengths, the victory outcome, the weather
// forecast and the music playing), as plain functions of the records they show.
#pragma once

#include "Date.h"

#include <string>
#include <vector>

struct FormationStrength;
struct LeaderCasualty;
struct MapLabel;

// The holder's side name, "\t(x, y) \tvalue = " and the value in three places; a negative
// value v as -v - 1 and " X", or "?? X" when the holder's side is hidden by fog of war.
// holderSide -1 (no holder) reads "Unknown" and shows the value.
std::string ObjectiveRowText(int x, int y, int value, int holderSide, bool holderFogged);
// The side's name and "\t(x, y)".
std::string SourceRowText(int x, int y, int side);
// The label's text and " (x, y)" with its position cut to whole hexes.
std::string LocationRowText(const MapLabel& label);
// "K", "W" or "C" by fate, " (n VP)" when leader casualties count, "-" and the name.
std::string CasualtyRowText(const LeaderCasualty& casualty, bool withPoints, int points);
// "KILLED", "WOUNDED", "CAPTURED"; "" for another fate.
std::string FateText(int fate);
// A tab per ancestor, the strength in six places, a tab, the name, and " [p%]" with the
// share in good order when some of it is disordered or routed.
std::string StrengthRowText(const FormationStrength& formation);
// The strength in six places and " Total".
std::string StrengthTotalText(long total);
// The number of formations above the item.
int AncestorCount(const FormationStrength& formation);

// The outcome of a victory total against the four levels, from the first side's point of
// view: 0 major defeat, 1 minor defeat, 2 draw, 3 minor victory, 4 major victory.
int VictoryOutcome(long total, const int levels[4]);
// "<side> Major Defeat" ... "Draw" ... "<side> Major Victory".
std::string VictoryOutcomeText(int outcome, const char* firstSideName);

// One weather entry of the parameter table as the forecast reads it.
struct WeatherForecastEntry {
    std::string name;
    Date from;
    int chance = 0;
};
// "Current Weather: <name or Clear>\r\n\r\nForecast: " and the change to come: for the
// entries after the current one, the first that starts after now; "Unchanged" when the
// current entry is the last or beyond it.
std::string WeatherForecastText(const std::vector<WeatherForecastEntry>& entries, int current, const Date& now,
                                bool chanceAsWord);
// "No background music is playing" or "Background music playing is: " and the name
// without its extension.
std::string MusicText(const std::string& playing);
