// A small modal dialog that asks for one line of text under a label: the
// address of a host, a key, the minutes of the turn timer. The answer is the
// edit's text when the dialog closes.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include <string>

class QLabel;

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    // The edit is control 101 and the label control 102; maxLength cuts the
    // answer.
    EntryDialog(const char* name, const char* caption, const std::string& label, int maxLength, QWidget* parent);

    void SetText(const std::string& text) { _edit->setText(QString::fromStdString(text)); }
    std::string Answer() const { return _edit->text().toStdString(); }
    QLineEdit* Edit() const { return _edit; }
    QLabel* Label() const { return _label; }

private:
    QLineEdit* _edit;
    QLabel* _label;
};
