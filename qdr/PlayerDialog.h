// The player dialog of a network game's start: the player's name, whether a
// caller plays the host's side, and the session's password, which every joiner
// must know: a host's dialog does not close on OK without one.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <string>

class PlayerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LongestName = 79;

    // The host's dialog has the side box checked and disabled.
    PlayerDialog(const char* defaultName, bool host, QWidget* parent);

    std::string Name() const { return _name->text().toStdString(); }
    bool SameSideAsHost() const { return _sameSide->isChecked(); }
    std::string Password() const { return _password->text().toStdString(); }

    void accept() override;

private:
    bool _host;
    QLineEdit* _name;
    QCheckBox* _sameSide;
    QLineEdit* _password;
};
