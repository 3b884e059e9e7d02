// The new scenario's options of a game between two players on two computers: the
// side played here, whether the other side is hidden by fog of war, the advantage and
// the optional rules.
#pragma once

#include "StartOptionDialog.h"

class QCheckBox;
class QRadioButton;

class NewModemDialog : public StartOptionDialog {
    Q_OBJECT
public:
    explicit NewModemDialog(QWidget* parent);
    ~NewModemDialog() override;

    // After the dialog closed.
    int LocalSide() const { return _localSide; }
    bool FogOfWar() const { return _fogOfWar; }
    int ChosenAdvantage() const { return _advantage; }

protected:
    void done(int result) override;

private:
    int _localSide = 0;
    bool _fogOfWar = false;
    QRadioButton* _french = nullptr;
    QCheckBox* _fog = nullptr;
    int _advantage = 0;
};
