// The turn timer's dialog: the minutes of a network game's turn, 0 for none.
#pragma once

#include "EntryDialog.h"

class TimerDialog : public EntryDialog {
    Q_OBJECT
public:
    static constexpr int LongestTurn = 1440;

    TimerDialog(int minutes, QWidget* parent);

    // The leading decimal number of the text, held to 0 ... LongestTurn; 0 when
    // there is none.
    static int MinutesOf(const std::string& text);
    int Minutes() const { return MinutesOf(Answer()); }
};
