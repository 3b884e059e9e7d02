// The bid response dialog: the battle's current victory level and the level the
// opponent proposes; Accept ends the battle there, Decline leaves the bid.
#pragma once

#include <QDialog>

#include <string>

class RespondDialog : public QDialog {
    Q_OBJECT
public:
    RespondDialog(const std::string& current, const std::string& proposed, QWidget* parent);
};
