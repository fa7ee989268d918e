#pragma once

#include <QHostAddress>
#include <QObject>
#include <memory>

class QUdpSocket;

namespace vantelo {

// Hears the SSDP notices of the local network and reports each device that
// says it leaves (ssdp:byebye). It binds `port` on every IPv4 address, so a
// notice sent straight to it arrives too, and joins the SSDP group where the
// system lets it (a machine without a multicast route still hears unicast).
class SsdpNoticeListener : public QObject {
    Q_OBJECT
public:
    explicit SsdpNoticeListener(QObject* parent = nullptr);
    ~SsdpNoticeListener() override;

    // False when the port cannot be bound; 0 takes one of the system's choosing.
    bool listen(quint16 port);
    // The bound port; 0 while not listening.
    quint16 port() const;

signals:
    void left(const QString& udn);

private:
    void read();

    std::unique_ptr<QUdpSocket> m_socket;
};

} // namespace vantelo
