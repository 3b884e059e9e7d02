// The AI selection dialog.
#include "ChooseDialog.h"

#include "Startup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Offers four choices for each of two sides and turns them into a control mode and a fog flag when
// the dialog closes. The index of a text here is also its radio's id in the button group, so the
// order of the texts fixes what done stores. GetChoices and ChosenAdvantage read those stored
// values, which stay at their defaults until done has run.
constexpr const char* ModeTexts[] = {"Manual", "Command Control", "Automatic", "Automatic with FOW"};
// The first radio of each side's group: 102 for the French, 107 for the other side.
constexpr int FirstRadio[] = {102, 107};

} // namespace

ChooseDialog::ChooseDialog(QWidget* parent) : StartOptionDialog("ChooseDialog", "AI Selection Dialog", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    const QString titles[] = {"French AI", QString::fromStdString(_secondSideName + " A/I")};
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(titles[side], this);
        // The box is named one below its first radio: 101 and 106.
        box->setObjectName(QString::number(FirstRadio[side] - 1));
        auto* column = new QVBoxLayout(box);
        _sides[side] = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            auto* radio = new QRadioButton(ModeTexts[i], box);
            radio->setObjectName(QString::number(FirstRadio[side] + i));
            _sides[side]->addButton(radio, i);
            column->addWidget(radio);
        }
        // Keeps checkedId from returning -1 in done.
        _sides[side]->button(0)->setChecked(true);
        groups->addWidget(box);
    }
    layout->addLayout(groups);
    AddAdvantageSlider(*layout, 111, 113);
    AddButtons(*layout, 112, "9.3");
}

ChooseDialog::~ChooseDialog() = default;

void ChooseDialog::GetChoices(int modes[2], bool fog[2]) const
{
    for (int side = 0; side < 2; ++side) {
        modes[side] = _modes[side];
        fog[side] = _fog[side];
    }
}

void ChooseDialog::done(int result)
{
    for (int side = 0; side < 2; ++side) {
        const int choice = _sides[side]->checkedId();
        // The fourth choice is no mode of its own: 3 gives mode 2 with fog, 2 gives mode 2 without
        // it.
        _fog[side] = choice == 3;
        _modes[side] = choice == 3 ? 2 : choice;
    }
    _advantage = Advantage();
    StartOptionDialog::done(result);
}
