// The texts the transport keeps in two forms: UTF-8 on the wire, Qt's strings for the player,
// and an address as the logs and the peer lists write it.
#pragma once

#include <QHostAddress>
#include <QString>

#include <string>

inline std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

inline QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An IPv4 address (also one mapped into IPv6) in dotted form, any other as Qt writes it.
inline QString AddressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}
