// The dialog of the automatic defensive fire ranges of the side to move: Min,
// Med or Max for its infantry and for its artillery.
#pragma once

#include <QDialog>

class QButtonGroup;
class QRadioButton;

class ADFDialog : public QDialog {
    Q_OBJECT
public:
    // Ranges 0 Min, 1 Med, 2 Max; another value checks no button.
    ADFDialog(int infantry, int artillery, QWidget* parent);

    // The chosen range; the given one when no button is checked.
    int Infantry() const;
    int Artillery() const;
    // The button of the radio number 101..106.
    QRadioButton* Button(int id) const;

private:
    QButtonGroup* _infantry;
    QButtonGroup* _artillery;
    int _infantryGiven;
    int _artilleryGiven;
};
