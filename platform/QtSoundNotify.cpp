// Posting a sound's notification to its receiver.
#include "QtSoundNotify.h"

#include "PostedMessage.h"

#include <QCoreApplication>

QtSoundNotify::QtSoundNotify(QObject* receiver, int message, qintptr wParam, qintptr lParam)
    : _receiver(receiver), _message(message), _wParam(wParam), _lParam(lParam)
{
}

void QtSoundNotify::Post()
{
    // The QPointer reads as null once the receiver is destroyed. The event must be on the heap,
    // since postEvent takes ownership of it.
    if (QObject* const receiver = _receiver.data())
        QCoreApplication::postEvent(receiver, new PostedMessage(_message, _wParam, _lParam));
}
