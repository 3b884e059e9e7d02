// The row texts of the reinforcement dialogs.
#include "ReinfRowTexts.h"

#include "ForcesRecords.h"
#include "Item.h"
#include "Sides.h"

#include <cstdio>

namespace {

// Builds the rows of the reinforcement dialogs as plain strings from the records passed in. Each
// dated row starts with the shared overdue mark, date and chance and ends with the side and the
// name of a unit or organisation; an arrival has no date, so its row starts with the side. The hex
// and name pieces bring their own leading blank, so callers join them without separators. Nothing
// is kept between calls: the current date and the choice between word and number are arguments.
std::string OverdueMark(const Date& date, const Date& now) { return date < now ? "* " : ""; }

std::string DatedChance(const Date& date, const Date& now, int chance, bool chanceAsWord)
{
    return OverdueMark(date, now) + date.Text().Text() + " (" + ChanceText(chance, chanceAsWord) + ")";
}

// A blank, the side's name, a blank and the first unit's name, ", ..." after it for more.
std::string GroupNameText(const UnitGroup& group)
{
    std::string text = std::string(" ") + SideName(group.Side()) + " ";
    // An empty group adds no name, so the text is then just the side's name between two blanks.
    if (const auto* first = group.units.First()) {
        text += first->_item.DisplayName().Text();
        if (first->_next) {
            text += ", ...";
        }
    }
    return text;
}

std::string OrganisationText(const Item* organisation)
{
    // An entry without an organisation still gets a row, with the name that SideName gives for -1.
    if (!organisation) {
        return std::string(" ") + SideName(-1) + " ";
    }
    return std::string(" ") + SideName(SideOfSlot(organisation->NationSlot())) + " " + organisation->Name().Text();
}

} // namespace

std::string RightAligned(long value, int width)
{
    char text[32];
    // The width is a minimum: 12345 in width 3 keeps all five digits. snprintf stops at 31
    // characters, so a large width cannot overrun the buffer.
    std::snprintf(text, sizeof text, "%*ld", width, value);
    return text;
}

std::string AtHexText(const HexPos& hex)
{
    return " at (" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")";
}

std::string ChanceWord(int chance, const char* mediumWord)
{
    // Both bounds are exclusive: 67 is "High", 66 and 34 give the medium word, 33 is "Low".
    if (chance > 66) {
        return "High";
    }
    return chance > 33 ? mediumWord : "Low";
}

std::string ChanceText(int chance, bool asWord)
{
    return asWord ? ChanceWord(chance, "Med.") : std::to_string(chance) + "%";
}

std::string ScheduleRowText(const Reinforcement& reinforcement, const Date& now, bool chanceAsWord)
{
    // The bonus counts before the word is chosen: 60 with a bonus of 10 reads "70%" or "High",
    // though 60 alone would be "Med.".
    std::string text =
        DatedChance(reinforcement.arrival, now, reinforcement.chance + reinforcement.bonus, chanceAsWord);
    text += AtHexText(reinforcement.group.hex);
    int shown = 0;
    for (const auto* entry = reinforcement.entries.First(); entry; entry = entry->_next) {
        // Tested before an entry is added, so exactly three entries end without dots and a fourth
        // adds only the dots.
        if (shown == 3) {
            text += "...";
            break;
        }
        text += AtHexText(entry->_item.hex) + "/" + std::to_string(entry->_item.percent) + "%";
        ++shown;
    }
    return text + GroupNameText(reinforcement.group);
}

std::string ArrivedRowText(const UnitGroup& group)
{
    std::string text = GroupNameText(group);
    // The group text begins with the blank that stands between fields of the other rows.
    return text.substr(1) + AtHexText(group.hex);
}

std::string ReleaseRowText(const Release& release, const Date& now, bool chanceAsWord)
{
    std::string text = DatedChance(release.date, now, release.chance, chanceAsWord);
    if (release.flags & ReleaseFlag::Fix) {
        text += " FIXES";
    }
    return text + OrganisationText(release.organisation);
}

std::string WithdrawalRowText(const Withdrawal& withdrawal, const Date& now, bool chanceAsWord)
{
    return DatedChance(withdrawal.date, now, withdrawal.chance, chanceAsWord) +
           OrganisationText(withdrawal.organisation);
}
