// The extended line's flank dialog.
#include "FlankDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// One field holds both the facing and the answer: until a flank is chosen it is the facing. After
// Cancel, Flank() therefore still returns the facing, and the caller has to check the dialog's
// result.
FlankDialog::FlankDialog(QWidget* parent, Direction facing)
    : CSmartDialog("FlankDialog", parent, 0.5f, 0.5f, RememberPosition), _direction(facing)
{
    setWindowTitle("Flank Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select flank for deployment:", this));
    auto* buttons = new QHBoxLayout;
    QPushButton* left = Button(this, "Left Flank", LeftFlankButton);
    QPushButton* right = Button(this, "Right Flank", RightFlankButton);
    QPushButton* cancel = Button(this, "Cancel", 2);
    buttons->addWidget(left);
    buttons->addWidget(right);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The flank is worked out at the click. With hexsides numbered clockwise from 0, facing 2
    // gives 1 on the left and 4 on the right.
    connect(left, &QPushButton::clicked, this, [this] { Choose(LeftOf(_direction)); });
    connect(right, &QPushButton::clicked, this, [this] { Choose(RightOf(_direction)); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FlankDialog::Choose(Direction flank)
{
    // Stored before accept() closes the dialog, so that the answer is ready for whoever reacts to
    // the closing.
    _direction = flank;
    accept();
}
