#pragma once

#include "core/platform/FreedMemory.h"
#include "core/time/Clock.h"
#include "core/time/ScheduledCall.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace vantelo {

// What keeps a small HTTP listener usable when some local process or peer
// opens connections and never finishes a request: each accepted connection
// must send its whole head within the head time, and at most `maxConnections`
// stay open. A listener admits every accepted socket here and reports when
// its head has been read; from then on the connection is busy answering and
// neither limit cuts it.
// A burst of connections is accepted in one go, before any of them is read,
// so a connection is only dropped for a newer one once it has had its turn:
// it sent bytes that did not make a whole head, or stayed silent for the
// silent time. A player's request that came just before a flood is read
// first rather than dropped.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxConnections = 64;
        // None: the listener keeps a time-out of its own.
        std::optional<std::chrono::milliseconds> headTime = std::chrono::seconds(10);
        // Called when the open connections have reached half the cap and
        // fallen back to an eighth of it: what the burst allocated is free.
        std::function<void()> afterFlood = returnFreedMemory;
        // How long a connection that sent nothing is kept from being dropped.
        std::chrono::milliseconds silentTime = std::chrono::seconds(1);
    };

    explicit ConnectionGuard(QObject* parent = nullptr);
    explicit ConnectionGuard(Limits limits, QObject* parent = nullptr);
    ~ConnectionGuard() override;

    // Has `takePending` called once per turn of the main loop while `server`
    // has connections waiting, at most a small batch of them: the server
    // stops accepting until they are taken, so a flood of connections
    // cannot keep the loop from turning.
    void acceptInTurns(QTcpServer& server, std::function<void()> takePending);

    // Takes a newly accepted socket into account. When the cap is reached,
    // the oldest connection that had its turn and is still sending its head
    // is aborted to make room; when there is none, `socket` itself is aborted
    // (and deleted later) and false returned: the caller must not use it.
    bool admit(QTcpSocket* socket);
    // The socket's head has come whole: it is no longer timed or dropped.
    void headRead(QTcpSocket* socket);

    int openCount() const { return int(m_open.size()); }
    const Limits& limits() const { return m_limits; }

private:
    struct Open {
        QTcpSocket* socket;
        Clock::Duration admittedAt;
        bool busy = false;
        bool heard = false; // bytes came, and no whole head yet
        std::unique_ptr<ScheduledCall> headTimeOut;
    };
    bool droppable(const Open& open, Clock::Duration now) const;
    void forget(const QObject* socket);
    void drop(QTcpSocket* socket);

    Limits m_limits;
    std::vector<Open> m_open; // oldest first
    int m_peak = 0;           // most open at once since the last flood ended
    bool m_takeQueued = false;
};

} // namespace vantelo
