// The victory count of the battle as it stands: each side's losses and the points they
// are worth, the first side's objective points, the four victory levels, the total and
// the outcome. With leader casualties counting ("VictoryLeader") it has a leaders row.
#pragma once

#include "CSmartDialog.h"

class Control;
class QLabel;

class VictoryDialog : public CSmartDialog {
    Q_OBJECT
public:
    VictoryDialog(const Control& engine, bool leaders, QWidget* parent);
    ~VictoryDialog() override;

    // The text of a control by its number ("" when the dialog has no such control).
    QString ControlText(int id) const;

    bool OnInitDialog() override;

private:
    // The value columns span: one for a loss figure, WholeRow for a value of its own row.
    static constexpr int WholeRow = 5;
    QLabel* AddValue(int id, int row, int column, int columns = 1);

    const Control& _engine;
    bool _leaders;
};
