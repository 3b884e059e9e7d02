// The termination bid dialog: the battle's current victory level and the level
// the player proposes to end it at ("No Bid" or one of the five levels).
#pragma once

#include <QComboBox>
#include <QDialog>

#include <string>
#include <vector>

class BidDialog : public QDialog {
    Q_OBJECT
public:
    // levels: the texts of levels 0 to 4; bid -1 selects "No Bid".
    BidDialog(const std::string& current, const std::vector<std::string>& levels, int bid, QWidget* parent);

    // The chosen level, -1 for "No Bid".
    int ChosenBid() const { return _levels->currentIndex() - 1; }
    QComboBox* Levels() const { return _levels; }

private:
    QComboBox* _levels;
};
