// The button row of the game's small dialogs.
#include "GameDialogButtons.h"

#include "Auxiliary.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <string>

namespace {

QPushButton* AddButton(QHBoxLayout& row, QDialog& dialog, const char* text, const char* name)
{
    auto* button = new QPushButton(text, &dialog);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

} // namespace

QHBoxLayout* MakeGameDialogButtons(QDialog& dialog, bool withCancel, const char* manualSection)
{
    // The row has no parent yet; the caller must add it to a layout, which then takes ownership.
    auto* row = new QHBoxLayout;
    QPushButton* ok = AddButton(*row, dialog, "OK", "1");
    // Enter presses OK, as the other buttons are not auto-default.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (withCancel) {
        QPushButton* cancel = AddButton(*row, dialog, "Cancel", "2");
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    }
    QPushButton* help = AddButton(*row, dialog, "Help", "9");
    // The section is copied into a string because the click comes after this function has
    // returned, when the caller's pointer may be gone. It must not be null.
    QObject::connect(help, &QPushButton::clicked, &dialog,
                     [section = std::string(manualSection)] { OpenManual("user.pdf", section.c_str()); });
    return row;
}
