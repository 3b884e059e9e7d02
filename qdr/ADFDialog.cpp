// The dialog of the automatic defensive fire ranges.
#include "ADFDialog.h"

#include "GameDialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by the range value itself, which is also the button's id within its group.
constexpr const char* RangeNames[] = {"Min", "Med", "Max"};

// The three buttons of one arm in the row, numbered from firstId.
QButtonGroup* AddRangeRow(QDialog& dialog, QGridLayout& grid, int row, const char* label, int firstId, int range)
{
    // The group draws nothing; it makes the three buttons exclusive among themselves, so the two
    // rows are chosen independently. The dialog owns it.
    auto* group = new QButtonGroup(&dialog);
    grid.addWidget(new QLabel(label, &dialog), row, 0);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(RangeNames[i], &dialog);
        button->setObjectName(QString::number(firstId + i));
        group->addButton(button, i);
        grid.addWidget(button, row, i + 1);
    }
    // The group's ids are 0 to 2, so a range such as 3 finds no button and the row stays
    // unchecked.
    if (QAbstractButton* chosen = group->button(range)) {
        chosen->setChecked(true);
    }
    return group;
}

// checkedId is -1 when nothing is checked; the value the dialog was opened with then comes back
// unchanged.
int ChosenRange(const QButtonGroup& group, int given)
{
    const int chosen = group.checkedId();
    return chosen >= 0 ? chosen : given;
}

} // namespace

ADFDialog::ADFDialog(int infantry, int artillery, QWidget* parent)
    : QDialog(parent), _infantryGiven(infantry), _artilleryGiven(artillery)
{
    setObjectName("ADFDialog");
    setWindowTitle("Auto DF Dialog");
    auto* grid = new QGridLayout;
    // The rows take the numbers 101 to 103 and 104 to 106; Button relies on this numbering.
    _infantry = AddRangeRow(*this, *grid, 0, "Infantry", 101, infantry);
    _artillery = AddRangeRow(*this, *grid, 1, "Artillery", 104, artillery);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Auto Defensive Fire Values", this));
    layout->addLayout(grid);
    layout->addLayout(MakeGameDialogButtons(*this, true, "8.8"));
}

int ADFDialog::Infantry() const { return ChosenRange(*_infantry, _infantryGiven); }

int ADFDialog::Artillery() const { return ChosenRange(*_artillery, _artilleryGiven); }

QRadioButton* ADFDialog::Button(int id) const
{
    // Number 105 is above 103, so it belongs to the artillery row, and (105 - 101) % 3 = 1 picks
    // its Med button.
    QButtonGroup* group = id <= 103 ? _infantry : _artillery;
    return qobject_cast<QRadioButton*>(group->button((id - 101) % 3));
}
