// The player dialog.
#include "PlayerDialog.h"

#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>

// Asks for a player's name, side and session password, and keeps a host's dialog open until a
// password is given. The constructor builds the form and connects OK to accept, which is virtual,
// so the click reaches the check below. The fields are read after the dialog closes.
PlayerDialog::PlayerDialog(const char* defaultName, bool host, QWidget* parent)
    : QDialog(parent),
      _host(host),
      _name(new QLineEdit(defaultName, this)),
      _sameSide(new QCheckBox("Play same side as Host player", this)),
      _password(new QLineEdit(this))
{
    setObjectName("PlayerDialog");
    setWindowTitle("Player Dialog");
    _name->setObjectName("101");
    // A default name longer than this is cut, since the limit also applies to text already in the
    // field.
    _name->setMaxLength(LongestName);
    _sameSide->setObjectName("102");
    _sameSide->setChecked(host);
    _sameSide->setEnabled(!host);
    _password->setObjectName("103");
    _password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow("Player name", _name);
    layout->addRow(_sameSide);
    layout->addRow("Session password", _password);
    layout->addRow(buttons);
}

void PlayerDialog::accept()
{
    // Only the host is held back here; a joining player may leave the field empty.
    if (_host && _password->text().isEmpty()) {
        MessageBoxX("A network game needs a session password: every caller must give it to join", "Player Dialog",
                    BoxOk);
        _password->setFocus();
        return;
    }
    QDialog::accept();
}
