// QtSoundNotify: the notification of a sound that ended, posted as a PostedMessage to
// a receiver object (the owner's window), which handles it on its own thread.
#pragma once

#include "XCSoundNotify.h"

#include <QObject>
#include <QPointer>

class QtSoundNotify : public XCSoundNotify {
public:
    // The receiver must outlive the sound player; one already gone gets nothing.
    QtSoundNotify(QObject* receiver, int message, qintptr wParam, qintptr lParam);

    void Post() override;

private:
    QPointer<QObject> _receiver;
    int _message;
    qintptr _wParam;
    qintptr _lParam;
};
