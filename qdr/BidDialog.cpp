// The termination bid dialog.
#include "BidDialog.h"

#include "TwoLevelForm.h"

// Offers the levels in a combo box whose index is the level plus one, "No Bid" at index 0 standing
// for -1.
BidDialog::BidDialog(const std::string& current, const std::vector<std::string>& levels, int bid, QWidget* parent)
    : QDialog(parent), _levels(new QComboBox(this))
{
    setObjectName("BidDialog");
    setWindowTitle("Termination Bid Dialog");
    _levels->setObjectName("102");
    _levels->addItem("No Bid");
    for (const std::string& level : levels)
        _levels->addItem(QString::fromStdString(level));
    // With five levels, bid 4 selects index 5; 5 or -2 selects "No Bid".
    _levels->setCurrentIndex(bid >= -1 && bid + 1 < _levels->count() ? bid + 1 : 0);
    LayOutTwoLevels(*this, current, _levels, "OK", "Cancel", "9.26");
}
