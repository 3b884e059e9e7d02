// The target dialog: the units of the target hex that a fire may aim at, up to the one in
// front toward the firer; the player picks one, or cancels the fire.
#pragma once

#include "CSmartDialog.h"
#include "HexPos.h"

#include <vector>

class Control;
class QPushButton;
class TargetList;

class TargetDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The selection holds the firers' 1-based stacking positions in the firer hex.
    TargetDialog(Control& engine, const std::vector<int>& selection, const HexPos& firer, const HexPos& target,
                 QWidget* parent);
    ~TargetDialog() override;

    // The 1-based number of the chosen target among the hex's units that are no leaders; 0
    // when the dialog was cancelled or closed with no row selected. 1 while it is open.
    int Result() const { return _result; }

    TargetList& List() const { return *_list; }
    QPushButton* OkButton() const { return _ok; }
    QPushButton* CancelButton() const { return _cancel; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    TargetList* _list;
    QPushButton* _ok;
    QPushButton* _cancel;
    QPushButton* _help;
    int _result = 1;
};
