#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <optional>

namespace vantelo {

// A receiver as its QR code or shown text names it:
// "http://" + IPv4 address + ":" + port + "/#" + the secret's text.
struct PairingTarget {
    QHostAddress address;
    quint16 port = 0;
    QByteArray secret;

    // "http://address:port": where requests go. The secret is not part of it.
    QUrl baseUrl() const;
    QString baseText() const;
};

// Whether a receiver may listen on, and a sender may reach, `address`: a
// private (10/8, 172.16/12, 192.168/16), link-local or loopback IPv4 address.
bool isLocalTransferAddress(const QHostAddress& address);

// The QR code's text.
QString pairingText(const QHostAddress& address, quint16 port, const QByteArray& secret);

// Reads a scanned, typed or pasted text. Only "http" (any case), a local IPv4
// literal, an explicit port and a well-formed secret pass; everything else
// (host names, public or IPv6 addresses, user names, other paths, queries,
// other schemes, a short secret) gives none, so nothing is ever sent to it.
std::optional<PairingTarget> parsePairingText(const QString& text);

} // namespace vantelo
