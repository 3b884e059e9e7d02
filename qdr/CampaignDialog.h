// The control mode of the campaign player's side, asked when a campaign battle's
// scenario opens, with the optional rules.
#pragma once

#include "StartOptionDialog.h"

class QButtonGroup;

class CampaignDialog : public StartOptionDialog {
    Q_OBJECT
public:
    explicit CampaignDialog(QWidget* parent);
    ~CampaignDialog() override;

    // After the dialog closed: 0 manual, 1 command control, 2 automatic.
    int Mode() const { return _mode; }

protected:
    void done(int result) override;

private:
    int _mode = 0;
    QButtonGroup* _modes = nullptr;
};
