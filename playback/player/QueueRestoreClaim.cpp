#include "playback/player/QueueRestoreClaim.h"

#include <QCoroSignal>

namespace vantelo {

void QueueRestoreClaim::finish(bool restored)
{
    if (m_restored)
        return;
    m_restored = restored;
    emit finished();
}

QCoro::Task<bool> QueueRestoreClaim::claim()
{
    if (m_claimed)
        co_return false;
    m_claimed = true;
    if (!m_restored)
        co_await qCoro(this, &QueueRestoreClaim::finished);
    // The signal resumes through a queued call bound to this object: never after it is gone.
    co_return m_restored.value_or(false);
}

} // namespace vantelo
