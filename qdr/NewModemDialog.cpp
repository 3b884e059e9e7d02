// The new scenario dialog of two-computer games.
#include "NewModemDialog.h"

#include "Startup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the controls for the local side, fog of war, advantage and optional rules, and copies the
// choices into plain members when the dialog closes. The caller runs the dialog first and reads
// the getters afterwards; until then they return their defaults.
NewModemDialog::NewModemDialog(QWidget* parent) : StartOptionDialog("NewModemDialog", "New Scenario Dialog", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* sides = new QGroupBox("Local Side", this);
    sides->setObjectName("104");
    auto* column = new QVBoxLayout(sides);
    _french = new QRadioButton("French", sides);
    _french->setObjectName("101");
    auto* second = new QRadioButton(QString::fromStdString(_secondSideName), sides);
    second->setObjectName("102");
    column->addWidget(_french);
    column->addWidget(second);
    // One button starts checked and the two exclude each other, so an unchecked French button
    // means the second side.
    _french->setChecked(true);
    layout->addWidget(sides);
    auto* fogBox = new QGroupBox(this);
    fogBox->setObjectName("105");
    auto* fogColumn = new QVBoxLayout(fogBox);
    _fog = new QCheckBox("Fog-of-War", fogBox);
    _fog->setObjectName("103");
    fogColumn->addWidget(_fog);
    layout->addWidget(fogBox);
    AddAdvantageSlider(*layout, 106, 108);
    AddButtons(*layout, 107, "9.4");
}

NewModemDialog::~NewModemDialog() = default;

void NewModemDialog::done(int result)
{
    // Stored whatever the result, a cancelled dialog included.
    _localSide = _french->isChecked() ? 0 : 1;
    _fogOfWar = _fog->isChecked();
    _advantage = Advantage();
    StartOptionDialog::done(result);
}
