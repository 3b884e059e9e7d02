// The shared parts of the start-option dialogs.
#include "StartOptionDialog.h"

#include "Auxiliary.h"
#include "GameOptions.h"
#include "RuleDialog.h"
#include "Startup.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

// The mask is a copy of the option. "Rules..." changes only this copy, and whoever opened the
// dialog takes the outcome from Rules().
StartOptionDialog::StartOptionDialog(const char* name, const char* caption, QWidget* parent)
    : QDialog(parent), _rules(GameOptions::Rules.Get())
{
    setObjectName(name);
    setWindowTitle(caption);
}

// Finds a button by its object name, which is its id in decimal: "1" for OK, "9" for Help and the
// rulesId for "Rules...". The result is null when no button has that name.
QAbstractButton* StartOptionDialog::Button(int id) const { return findChild<QAbstractButton*>(QString::number(id)); }

void StartOptionDialog::AddButtons(QBoxLayout& layout, int rulesId, const char* destination)
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("1");
    ok->setDefault(true);
    // A button with the action role doesn't make the box emit accepted, so the dialog stays open
    // while the rules are edited.
    QPushButton* rules = buttons->addButton("Rules...", QDialogButtonBox::ActionRole);
    rules->setObjectName(QString::number(rulesId));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName("9");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(rules, &QPushButton::clicked, this, &StartOptionDialog::OnRules);
    // The lambda keeps the pointer and not a copy of the text, so destination must outlive the
    // dialog, as a string literal does.
    connect(help, &QPushButton::clicked, this, [destination] { OpenManual("user.pdf", destination); });
    layout.addWidget(buttons);
}

void StartOptionDialog::AddAdvantageSlider(QBoxLayout& layout, int sliderId, int labelId)
{
    // The dialog is the slider's parent and deletes it; _slider is only a pointer to it and is
    // null until this method has run.
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(QString::number(sliderId));
    _slider->setRange(0, 200);
    _slider->setTickInterval(10);
    _slider->setTickPosition(QSlider::TicksBelow);
    _slider->setValue(100);
    auto* second = new QLabel(QString::fromStdString(_secondSideName), this);
    second->setObjectName(QString::number(labelId));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("French", this), 0, 0, Qt::AlignLeft);
    grid->addWidget(second, 0, 2, Qt::AlignRight);
    // The slider spans all three columns, so that the labels 100, 0 and 100 below stand at its
    // left end, middle and right end.
    grid->addWidget(_slider, 1, 0, 1, 3);
    grid->addWidget(new QLabel("100", this), 2, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel("0", this), 2, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel("100", this), 2, 2, Qt::AlignRight);
    layout.addLayout(grid);
}

// Turns the slider's 0 to 200 into +100 to -100: position 0 gives 100, the initial 100 gives 0 and
// 150 gives -50. AddAdvantageSlider must have been called before.
int StartOptionDialog::Advantage() const { return 100 - _slider->value(); }

void StartOptionDialog::OnRules()
{
    RuleDialog dialog("RuleDialog", this, _rules, false);
    // The edited mask is taken over only on acceptance; any other way out keeps the previous one.
    if (dialog.exec() == QDialog::Accepted) {
        _rules = dialog.Mask();
    }
}
