/*
 * Sends the M-SEARCH from a set of UDP sockets and emits found() for each reply that readSsdpReply
 * accepts. start() opens the sockets and sends two rounds; answers come back to the socket that
 * asked, so the sockets live as long as the search object. Repeated answers are not filtered here,
 * so a receiver may hear of one renderer more than once.
 */
#include "server/dlna/SsdpSearch.h"

#include "core/logging/Log.h"
#include "core/time/Timer.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace vantelo {

namespace {
const QHostAddress kSsdpGroup(QStringLiteral("239.255.255.250"));
constexpr quint16 kSsdpPort = 1900;
// UDP may lose a datagram, so the whole round is repeated after this delay.
constexpr auto kSecondSend = std::chrono::milliseconds(500);
} // namespace

SsdpSearch::SsdpSearch(DlnaSearchOptions options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

SsdpSearch::~SsdpSearch() = default;

QByteArray SsdpSearch::searchMessage(const QString& host)
{
    return "M-SEARCH * HTTP/1.1\r\nHOST: " + host.toUtf8()
           + "\r\nMAN: \"ssdp:discover\"\r\nMX: 2\r\nST: urn:schemas-upnp-org:device:MediaRenderer:1\r\n"
             "USER-AGENT: Linux/6 UPnP/1.1 Vantelo/1.0\r\n\r\n";
}

void SsdpSearch::start()
{
    // Binds to a port of the system's choosing. An address that cannot be bound is logged and
    // skipped, and the search goes on with the others.
    const auto addSender = [this](const QHostAddress& bindTo, bool multicast,
                                  const QNetworkInterface* interface) -> QUdpSocket* {
        auto socket = std::make_unique<QUdpSocket>();
        if (!socket->bind(bindTo, 0)) {
            logWarning(QStringLiteral("[dlna] cannot search from ") + bindTo.toString());
            return nullptr;
        }
        if (interface) {
            socket->setMulticastInterface(*interface);
            socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 2);
        }
        QUdpSocket* raw = socket.get();
        // The raw pointer stays valid when m_senders grows, since only the owning unique_ptr
        // moves, not the socket.
        connect(raw, &QUdpSocket::readyRead, this, [this, raw] { read(raw); });
        m_senders.push_back({std::move(socket), multicast});
        return raw;
    };
    if (m_options.multicast) {
        // One socket for each IPv4 address, so that the search leaves through every usable
        // interface and not just the default one.
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::CanMulticast))
                continue;
            for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    addSender(entry.ip(), true, &interface);
            }
        }
    }
    // A single socket serves all the direct targets. Two multicast addresses and two targets make
    // three sockets and four datagrams a round, eight in all.
    if (!m_options.unicastTargets.isEmpty())
        addSender(QHostAddress(QHostAddress::AnyIPv4), false, nullptr);
    send();
    // Tied to this object, so the second round is dropped if the search is destroyed first.
    Timer::singleShot(kSecondSend, this, [this] { send(); });
}

void SsdpSearch::send()
{
    for (const Sender& sender : m_senders) {
        if (sender.multicast) {
            sender.socket->writeDatagram(searchMessage(QStringLiteral("239.255.255.250:1900")), kSsdpGroup, kSsdpPort);
            continue;
        }
        // HOST names the group even when sent to one device: some answer only then.
        for (const auto& [address, port] : m_options.unicastTargets)
            sender.socket->writeDatagram(searchMessage(QStringLiteral("239.255.255.250:1900")), address, port);
    }
}

void SsdpSearch::read(QUdpSocket* socket)
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(8192);
        if (auto reply = readSsdpReply(datagram.data(), datagram.senderAddress()))
            emit found(*reply);
    }
}

} // namespace vantelo
