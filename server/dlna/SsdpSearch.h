#pragma once

#include "server/dlna/UpnpReplies.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class QUdpSocket;

namespace vantelo {

struct DlnaSearchOptions {
    // Search every IPv4 interface by multicast (off in tests: traffic stays on loopback).
    bool multicast = true;
    // Addresses asked directly as well (a renderer on this computer in tests).
    QList<std::pair<QHostAddress, quint16>> unicastTargets;
    // Port the notices of leaving devices are heard on from the first search
    // on: by default the group's (1900) when searching by multicast, else one
    // of the system's choosing (tests send to it on 127.0.0.1).
    std::optional<quint16> noticePort;
};

// Sends the MediaRenderer M-SEARCH (MX 2, twice) and reports each answer that
// names a renderer with a LOCATION on the answering host.
class SsdpSearch : public QObject {
    Q_OBJECT
public:
    explicit SsdpSearch(DlnaSearchOptions options, QObject* parent = nullptr);
    ~SsdpSearch() override;

    void start();
    static QByteArray searchMessage(const QString& host);

signals:
    void found(const vantelo::SsdpReply& reply);

private:
    void send();
    void read(QUdpSocket* socket);

    DlnaSearchOptions m_options;
    struct Sender {
        std::unique_ptr<QUdpSocket> socket;
        bool multicast;
    };
    std::vector<Sender> m_senders;
};

} // namespace vantelo
