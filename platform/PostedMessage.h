// PostedMessage: a posted event that carries a message number and two values to a
// receiver on its own thread, as the sound player's and the network's notifications do.
#pragma once

#include <QEvent>

class PostedMessage : public QEvent {
public:
    PostedMessage(int message, qintptr wParam, qintptr lParam);

    // The event type of every posted message, registered once.
    static QEvent::Type EventType();

    int Message() const { return _message; }
    qintptr WParam() const { return _wParam; }
    qintptr LParam() const { return _lParam; }

private:
    int _message;
    qintptr _wParam;
    qintptr _lParam;
};
