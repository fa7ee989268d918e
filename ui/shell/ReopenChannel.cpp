/*
 * Lets a second launch hand its request to the first over a local socket. A launch calls
 * handOverToRunningInstance() first and listen() only if that returned false, because listen()
 * removes whatever socket lies at the path. From then on each connection goes through accept() to
 * read(), which emits reopenRequested() when the fixed message arrived.
 */
#include "ui/shell/ReopenChannel.h"

#include "core/logging/Log.h"
#include "core/storage/PrivateFiles.h"
#include "core/time/Timer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <unistd.h>

namespace vantelo {

namespace {

// Creates `folder` for the user alone, or checks that an existing one is.
bool ownerOnlyFolder(const QString& folder)
{
    makePrivateFolder(folder);
    restrictToOwner(folder);
    // The outcome is read back from disk: one permission bit left for group or others is enough to
    // refuse the folder. isDir() follows links, so a link to a folder needs its own check.
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && info.ownerId() == uint(getuid())
           && (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther))
                  == 0;
}

} // namespace

ReopenChannel::ReopenChannel(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

ReopenChannel::~ReopenChannel() = default;

QString ReopenChannel::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/vantelo");
}

QString ReopenChannel::socketPath() const { return m_folder + QStringLiteral("/reopen"); }

// Blocks for up to two seconds, one to connect and one to write. True means the bytes were
// written, not that the window has been shown.
bool ReopenChannel::handOverToRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kMessage.data(), kMessage.size());
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

bool ReopenChannel::listen()
{
    if (!ownerOnlyFolder(m_folder)) {
        logWarning(QStringLiteral("Reopen socket folder is not private: ") + m_folder);
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket left behind by an instance that crashed.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        logWarning(QStringLiteral("Reopen socket failed: ") + m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ReopenChannel::accept);
    return true;
}

void ReopenChannel::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { read(peer); });
        // Connected before the first read(), whose abort() may already disconnect the peer and so
        // schedule its deletion.
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        Timer::singleShot(std::chrono::milliseconds(kPeerTimeoutMs), peer, [peer] { peer->abort(); });
        read(peer); // the message may have come with the connection
    }
}

void ReopenChannel::read(QLocalSocket* peer)
{
    // The message is 7 bytes long. If only 3 have come, they stay buffered and the next readyRead
    // tries again.
    if (peer->bytesAvailable() < kMessage.size())
        return;
    const QByteArray message = peer->read(kMessage.size());
    peer->abort(); // one message per connection, nothing more is read
    if (QByteArrayView(message) == kMessage)
        emit reopenRequested();
}

} // namespace vantelo
