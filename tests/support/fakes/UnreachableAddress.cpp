#include "fakes/UnreachableAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantelo::test {

namespace {

// A TCP socket bound to 127.0.0.1 on a port the system chose; `address`
// receives the full address.
int boundLoopbackSocket(sockaddr_in& address)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return socket;
}

QUrl loopbackUrl(quint16 port, const QString& path)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path));
}

} // namespace

UnreachableAddress::UnreachableAddress()
{
    sockaddr_in address;
    m_listener = boundLoopbackSocket(address);
    ::listen(m_listener, 0);
    m_port = ntohs(address.sin_port);
    // Fill the accept queue; it is never drained. The queue is full once a
    // filler's connection is established: wait for that event, not a time.
    pollfd fillers[std::size(m_fillers)];
    for (std::size_t i = 0; i < std::size(m_fillers); ++i) {
        m_fillers[i] = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(m_fillers[i], F_SETFL, O_NONBLOCK);
        ::connect(m_fillers[i], reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers[i] = pollfd{m_fillers[i], POLLOUT, 0};
    }
    ::poll(fillers, std::size(m_fillers), 5000);
}

UnreachableAddress::~UnreachableAddress()
{
    for (int filler : m_fillers)
        ::close(filler);
    ::close(m_listener);
}

QUrl UnreachableAddress::url(const QString& path) const { return loopbackUrl(m_port, path); }

RefusingAddress::RefusingAddress()
{
    // Bound but never listening: connections are refused, and the port stays
    // ours for the test, so no other process can take it meanwhile.
    sockaddr_in address;
    m_socket = boundLoopbackSocket(address);
    m_port = ntohs(address.sin_port);
}

RefusingAddress::~RefusingAddress() { ::close(m_socket); }

QUrl RefusingAddress::url(const QString& path) const { return loopbackUrl(m_port, path); }

} // namespace vantelo::test
