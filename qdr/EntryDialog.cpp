// The one-line dialog.
#include "EntryDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds a label, an edit line of at most maxLength characters and the Ok and Cancel buttons,
// stacked in that order. The widgets are children of the dialog, so Qt deletes them with it; the
// buttons just end it through accept or reject.
EntryDialog::EntryDialog(const char* name, const char* caption, const std::string& label, int maxLength,
                         QWidget* parent)
    : QDialog(parent), _edit(new QLineEdit(this)), _label(new QLabel(QString::fromStdString(label), this))
{
    setObjectName(name);
    setWindowTitle(caption);
    _edit->setObjectName("101");
    _edit->setMaxLength(maxLength);
    _label->setObjectName("102");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_label);
    layout->addWidget(_edit);
    layout->addWidget(buttons);
}
