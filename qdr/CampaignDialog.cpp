// The campaign dialog.
#include "CampaignDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds three exclusive radio buttons whose group ids, 0 to 2, are also the mode values, and
// stores the checked id when the dialog closes.
CampaignDialog::CampaignDialog(QWidget* parent) : StartOptionDialog("CampaignDialog", "Campaign Dialog", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("AI", this);
    box->setObjectName("101");
    auto* column = new QVBoxLayout(box);
    _modes = new QButtonGroup(this);
    const char* texts[] = {"Manual", "Commander Control", "Automatic"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        radio->setObjectName(QString::number(102 + i));
        _modes->addButton(radio, i);
        column->addWidget(radio);
    }
    // With one button checked from the start, checkedId cannot return -1.
    _modes->button(0)->setChecked(true);
    layout->addWidget(box);
    AddButtons(*layout, 105, "9.29");
}

CampaignDialog::~CampaignDialog() = default;

void CampaignDialog::done(int result)
{
    // Stored for every result, a cancelled dialog included, before the base class finishes
    // closing.
    _mode = _modes->checkedId();
    StartOptionDialog::done(result);
}
