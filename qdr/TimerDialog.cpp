// The turn timer's dialog.
#include "TimerDialog.h"

#include <cctype>

// Asks for the turn's length as text, starting from the present number of minutes, and turns the
// answer into a bounded number.
TimerDialog::TimerDialog(int minutes, QWidget* parent)
    : EntryDialog("TimerDialog", "Timer Dialog", "Enter timeout value in minutes", 8, parent)
{
    SetText(std::to_string(minutes));
}

int TimerDialog::MinutesOf(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long long minutes = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        minutes = minutes * 10 + (text[at] - '0');
        // Checked after each digit, so a long number cannot overflow: "99999" stops at 9999 and
        // gives 1440.
        if (minutes > LongestTurn)
            return LongestTurn;
    }
    return static_cast<int>(minutes);
}
