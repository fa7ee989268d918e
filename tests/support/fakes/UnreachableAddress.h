#pragma once

#include <QUrl>

namespace vantelo::test {

// A loopback address that never completes a connection: a listening socket
// whose accept queue is full, so the kernel drops further connection attempts
// and the client waits until its own time-out. Stands in for a host that does
// not answer, without leaving the machine.
class UnreachableAddress {
public:
    UnreachableAddress();
    ~UnreachableAddress();
    UnreachableAddress(const UnreachableAddress&) = delete;
    UnreachableAddress& operator=(const UnreachableAddress&) = delete;

    quint16 port() const { return m_port; }
    QUrl url(const QString& path = {}) const;

private:
    int m_listener = -1;
    int m_fillers[4] = {-1, -1, -1, -1};
    quint16 m_port = 0;
};

// A loopback address that refuses every connection at once, on a port held
// for the test's whole life (never one just closed, which another process
// could take).
class RefusingAddress {
public:
    RefusingAddress();
    ~RefusingAddress();
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;

    QUrl url(const QString& path = {}) const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace vantelo::test
