#pragma once

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace vantelo {

// The outcome of the player's one start-up restore of the saved queue, for
// the work that follows a server connection: the first claim gets it
// (waiting until the start has finished), every later claim gets false, so
// what follows a restore happens once per run.
class QueueRestoreClaim : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The start's outcome; only the first one counts.
    void finish(bool restored);
    // A claim waiting when this object goes is never resumed.
    QCoro::Task<bool> claim();

signals:
    void finished();

private:
    std::optional<bool> m_restored;
    bool m_claimed = false;
};

} // namespace vantelo
