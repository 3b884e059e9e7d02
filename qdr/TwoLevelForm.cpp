// The bid dialogs' form.
#include "TwoLevelForm.h"

#include "Auxiliary.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Fills an empty dialog with the two level rows and its buttons, and wires OK and Cancel to accept
// and reject. The caller makes the proposed control and keeps its own pointer to read the choice;
// the layout puts that control under the dialog. The object names are numbers by which the
// controls can be found.
void LayOutTwoLevels(QDialog& dialog, const std::string& current, QWidget* proposed, const char* okText,
                     const char* cancelText, const char* destination)
{
    auto* level = new QLineEdit(QString::fromStdString(current), &dialog);
    level->setObjectName("101");
    level->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(okText, QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    buttons->addButton(cancelText, QDialogButtonBox::RejectRole)->setObjectName("2");
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    help->setObjectName("9");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Help may be clicked long after this function returns, so the handler keeps its own copy of
    // the text instead of the caller's pointer.
    const std::string place = destination;
    QObject::connect(help, &QPushButton::clicked, &dialog, [place] { OpenManual("user.pdf", place.c_str()); });
    auto* layout = new QFormLayout(&dialog);
    layout->addRow("Current Victory Level", level);
    layout->addRow("Proposed Level", proposed);
    layout->addRow(buttons);
}
