// The row texts of the reinforcement dialogs (scheduled reinforcements, arrived groups,
// releases and withdrawals) and the small text pieces the info dialogs share with them,
// as plain functions of the records. Names are the order of battle's Latin-1 bytes.
#pragma once

#include "Date.h"
#include "HexPos.h"

#include <string>

struct Reinforcement;
struct Release;
struct UnitGroup;
struct Withdrawal;

// The number right-aligned in width places ("%*d").
std::string RightAligned(long value, int width);
// " at (x, y)".
std::string AtHexText(const HexPos& hex);
// "High" above 66, mediumWord above 33, else "Low".
std::string ChanceWord(int chance, const char* mediumWord);
// The chance as a word when the other side plays with fog of war ("Med." for the middle),
// else the number and "%".
std::string ChanceText(int chance, bool asWord);

// "* " when overdue, the arrival date, " (" chance with bonus ")", the entry hex, up to
// three alternative entries (a fourth ends them with "..."), the side and the first unit's
// name, ", ..." for a group of more units.
std::string ScheduleRowText(const Reinforcement& reinforcement, const Date& now, bool chanceAsWord);
// The side and the first unit's name, ", ..." for more units, and the group's hex.
std::string ArrivedRowText(const UnitGroup& group);
// "* " when overdue, the date, " (" chance ")", " FIXES" when the organisation is fixed,
// the side and the organisation's name.
std::string ReleaseRowText(const Release& release, const Date& now, bool chanceAsWord);
std::string WithdrawalRowText(const Withdrawal& withdrawal, const Date& now, bool chanceAsWord);
