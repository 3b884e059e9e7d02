// The chat window.
#include "CommDialog.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

// Composes chat lines, hands them to the send callback and shows them with received ones in a
// bounded history. Send and outside callers both go through AddText, which changes _text first and
// then rewrites the whole edit from it, so _text is the master copy and the edit only a view.
CommDialog::CommDialog(SendCallback send, QWidget* parent)
    : QDialog(parent),
      _send(std::move(send)),
      _message(new QLineEdit(this)),
      _history(new QPlainTextEdit(this)),
      _sideOnly(new QCheckBox("Send to my side only", this))
{
    setObjectName("CommDialog");
    setWindowTitle("Comm Dialog");
    setModal(false);
    _message->setObjectName("101");
    _message->setMaxLength(LongestText);
    _history->setObjectName("102");
    _history->setReadOnly(true);
    _sideOnly->setObjectName("103");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_history);
    layout->addWidget(_message);
    layout->addWidget(_sideOnly);
    connect(_message, &QLineEdit::returnPressed, this, &CommDialog::Send);
    // Single shot and restarted by each AddText, so a quick burst of lines ends in one delayed
    // second alert.
    _flash.setSingleShot(true);
    connect(&_flash, &QTimer::timeout, this, [this] { QApplication::alert(this, 100); });
}

std::string CommDialog::ComposeLine()
{
    const std::string message = _message->text().left(LongestText).toStdString();
    _message->clear();
    return SideOnly() ? "(" + _name + "): " + message : _name + ": " + message;
}

void CommDialog::AddText(const std::string& text)
{
    show();
    if (!_text.isEmpty())
        _text += QStringLiteral("\r\n");
    _text += QString::fromStdString(text);
    // The oldest characters go, even in mid-line: 1020 held plus a two-character break plus 10 new
    // make 1032, so the first 9 are dropped.
    if (_text.size() > LongestText)
        _text = _text.right(LongestText);
    // The edit parts lines by line feeds alone.
    _history->setPlainText(QString(_text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Replacing the whole text loses the scroll position, so the newest line is brought back into
    // view.
    _history->verticalScrollBar()->setValue(_history->verticalScrollBar()->maximum());
    QApplication::alert(this, 100);
    _flash.start(100);
}

void CommDialog::PlaceOverOwner()
{
    if (QWidget* owner = parentWidget()) {
        const QPoint centre(owner->width() * 3 / 4, owner->height() * 3 / 4);
        move(owner->mapToGlobal(centre) - QPoint(width() / 2, height() / 2));
    }
}

void CommDialog::Send()
{
    const bool sideOnly = SideOnly();
    const std::string line = ComposeLine();
    // The player's own line enters the history whether or not a callback is set; an empty message
    // still gives the name and colon.
    AddText(line);
    if (_send)
        _send(sideOnly, line);
}
