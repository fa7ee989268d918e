/*
 * Writes and reads the text that hands a receiver's address, port and secret to a sender.
 * parsePairingText reverses pairingText: a pattern fixes the overall shape, then the numbers, the
 * address range and the secret are checked before a target is built. The spelling of the secret is
 * left to secretText and secretFromText.
 */
#include "server/transfer/PairingText.h"

#include "server/transfer/TransferKeys.h"

#include <QRegularExpression>

namespace vantelo {

QUrl PairingTarget::baseUrl() const
{
    return QUrl(baseText());
}

QString PairingTarget::baseText() const
{
    return QStringLiteral("http://%1:%2").arg(address.toString()).arg(port);
}

bool isLocalTransferAddress(const QHostAddress& address)
{
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return address.isLoopback() || address.isLinkLocal() || address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

QString pairingText(const QHostAddress& address, quint16 port, const QByteArray& secret)
{
    return QStringLiteral("http://%1:%2/#%3").arg(address.toString()).arg(port).arg(secretText(secret));
}

std::optional<PairingTarget> parsePairingText(const QString& text)
{
    static const QRegularExpression shape(
        QStringLiteral("^http://([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3}):([0-9]{1,5})/?#([A-Za-z2-7 -]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    quint32 ip = 0;
    for (int i = 1; i <= 4; ++i) {
        const int part = match.captured(i).toInt();
        // "010" is octal to some readers: only plain decimal parts pass.
        if (part > 255 || (match.captured(i).size() > 1 && match.captured(i).startsWith(QLatin1Char('0'))))
            return std::nullopt;
        // The first part ends up in the highest byte: 10, 0, 0 and 5 give 0x0A000005, the
        // host-order number QHostAddress takes.
        ip = (ip << 8) | quint32(part);
    }
    const int port = match.captured(5).toInt();
    const QHostAddress address(ip);
    const std::optional<QByteArray> secret = secretFromText(match.captured(6));
    // Five digits allow up to 99999, so the range test has to come before the narrowing to
    // quint16, where 65537 would turn into 1.
    if (port < 1 || port > 65535 || !isLocalTransferAddress(address) || !secret)
        return std::nullopt;
    return PairingTarget{address, quint16(port), *secret};
}

} // namespace vantelo
