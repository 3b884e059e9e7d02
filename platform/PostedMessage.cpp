// The posted message event and its registered type.
#include "PostedMessage.h"

PostedMessage::PostedMessage(int message, qintptr wParam, qintptr lParam)
    : QEvent(EventType()), _message(message), _wParam(wParam), _lParam(lParam)
{
}

QEvent::Type PostedMessage::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
