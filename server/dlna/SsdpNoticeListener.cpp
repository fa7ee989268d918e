/*
 * Listens for SSDP notices on a shared UDP port and emits left() with the UDN of each byebye it
 * can read. listen() has to succeed before anything is heard; from then on the socket's readyRead
 * drives read().
 */
#include "server/dlna/SsdpNoticeListener.h"

#include "core/logging/Log.h"
#include "server/dlna/UpnpReplies.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace vantelo {

SsdpNoticeListener::SsdpNoticeListener(QObject* parent) : QObject(parent) {}

SsdpNoticeListener::~SsdpNoticeListener() = default;

bool SsdpNoticeListener::listen(quint16 port)
{
    auto socket = std::make_unique<QUdpSocket>();
    // Other control points on this computer listen on the same port.
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        logWarning(QStringLiteral("[dlna] cannot hear notices on port ") + QString::number(port) + QStringLiteral(": ")
                   + socket->errorString());
        return false;
    }
    if (!socket->joinMulticastGroup(QHostAddress(QStringLiteral("239.255.255.250"))))
        logDebug(QStringLiteral("[dlna] notices by unicast only: ") + socket->errorString());
    connect(socket.get(), &QUdpSocket::readyRead, this, &SsdpNoticeListener::read);
    // Kept only once bound, so a failed listen() leaves m_socket, and with it port(), unchanged.
    m_socket = std::move(socket);
    return true;
}

quint16 SsdpNoticeListener::port() const
{
    return m_socket ? m_socket->localPort() : 0;
}

void SsdpNoticeListener::read()
{
    // Empties the queue in one go: readyRead is not emitted again for datagrams left unread.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(8192);
        if (const auto udn = readSsdpByebye(datagram.data()))
            emit left(*udn);
    }
}

} // namespace vantelo
