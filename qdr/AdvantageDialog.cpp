// The dialog that sets the battle's advantage.
#include "AdvantageDialog.h"

#include "GameDialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

// Shows the advantage as a slider between the two sides and turns its position back into a value.
// The caller passes in the current value and reads Value() after OK; the dialog itself changes
// nothing in the battle.
AdvantageDialog::AdvantageDialog(int value, const std::string& secondSideName, QWidget* parent) : QDialog(parent)
{
    setObjectName("AdvantageDialog");
    setWindowTitle("Advantage Dialog");
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName("101");
    // Must come before setValue, which clamps to the range in force: a value of -30 stands at
    // position 130, beyond a new slider's default maximum of 99.
    _slider->setRange(0, 200);
    _slider->setTickInterval(10);
    _slider->setTickPosition(QSlider::TicksBelow);
    _slider->setValue(SliderPosition(value));
    auto* second = new QLabel(QString::fromStdString(secondSideName), this);
    second->setObjectName("102");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("French", this), 0, 0, Qt::AlignLeft);
    grid->addWidget(second, 0, 2, Qt::AlignRight);
    grid->addWidget(_slider, 1, 0, 1, 3);
    grid->addWidget(new QLabel("100", this), 2, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel("0", this), 2, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel("100", this), 2, 2, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Advantage", this));
    layout->addLayout(grid);
    layout->addLayout(MakeGameDialogButtons(*this, true, "9.19"));
}

// The inverse of SliderPosition: a value of 30 is placed at 70 and read back as 100 - 70 = 30.
int AdvantageDialog::Value() const { return ValueAt(_slider->value()); }
