// The chat window of a network game: the line being written, the history of the
// lines sent and received (the last 1023 characters, the lines parted by a carriage
// return and a line feed), and whether a line goes to the players of the own side only.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <string>

class CommDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LongestText = 1023;
    // Sends a composed line: the side-only flag and the line.
    using SendCallback = std::function<void(bool sideOnly, const std::string& line)>;

    CommDialog(SendCallback send, QWidget* parent);

    void SetPlayerName(const std::string& name) { _name = name; }
    // "(name): message" for the own side only, else "name: message"; the edit is
    // emptied.
    std::string ComposeLine();
    // Shows the window and adds a line to the history, then flashes the caption.
    void AddText(const std::string& text);
    // The window at three quarters of its owner's width and height.
    void PlaceOverOwner();
    // The lines parted by "\r\n", at most LongestText characters.
    std::string History() const { return _text.toStdString(); }
    bool SideOnly() const { return _sideOnly->isChecked(); }
    QLineEdit* MessageEdit() const { return _message; }

private:
    void Send();

    SendCallback _send;
    std::string _name;
    QLineEdit* _message;
    QPlainTextEdit* _history;
    QString _text;
    QCheckBox* _sideOnly;
    QTimer _flash;
};
