// The bid response dialog.
#include "RespondDialog.h"

#include "TwoLevelForm.h"

#include <QLineEdit>

// Builds the answer form for a proposed level: the level sits in a read-only field, so the player
// can accept or decline it but not edit it.
RespondDialog::RespondDialog(const std::string& current, const std::string& proposed, QWidget* parent) : QDialog(parent)
{
    setObjectName("RespondDialog");
    setWindowTitle("Bid Response Dialog");
    auto* level = new QLineEdit(QString::fromStdString(proposed), this);
    level->setObjectName("102");
    level->setReadOnly(true);
    LayOutTwoLevels(*this, current, level, "Accept", "Decline", "9.27");
}
