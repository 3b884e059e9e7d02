// The AI selection asked when a scenario opens in single play: how each side is
// controlled (manual, command control, automatic, automatic with fog of war), the
// advantage between the sides and the optional rules.
#pragma once

#include "StartOptionDialog.h"

class QButtonGroup;

class ChooseDialog : public StartOptionDialog {
    Q_OBJECT
public:
    explicit ChooseDialog(QWidget* parent);
    ~ChooseDialog() override;

    // After the dialog closed: each side's control mode (0 manual, 1 command control,
    // 2 automatic) and fog-of-war flag.
    void GetChoices(int modes[2], bool fog[2]) const;
    int ChosenAdvantage() const { return _advantage; }

protected:
    void done(int result) override;

private:
    QButtonGroup* _sides[2] = {};
    int _modes[2] = {0, 0};
    bool _fog[2] = {false, false};
    int _advantage = 0;
};
