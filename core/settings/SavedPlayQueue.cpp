/*
 * Delays play queue saves through one timer object, created by the first request and owned by the
 * application object. A request replaces the waiting queue and restarts the timer; when it fires,
 * the latest queue is written and released. The queue read at start-up is held separately and is
 * not touched by these saves.
 */
#include "core/settings/SavedPlayQueue.h"

#include "core/settings/SettingsStore.h"
#include "core/time/Timer.h"

#include <QCoreApplication>
#include <QPointer>

namespace vantelo {

namespace {

using namespace std::chrono_literals;

constexpr auto kSaveDelay = 1s;

class PlayQueueSaveDebounce : public QObject {
public:
    explicit PlayQueueSaveDebounce(QObject* parent) : QObject(parent), m_timer(this)
    {
        // One write per burst; a repeating timer would go on to save the emptied queue.
        m_timer.setSingleShot(true);
        connect(&m_timer, &Timer::timeout, this, [this] {
            saveSettingsSection(QString::fromLatin1(kSavedPlayQueueKey), m_queue);
            m_queue = Json();
        });
    }

    void request(Json queue)
    {
        m_queue = std::move(queue);
        m_timer.start(kSaveDelay);
    }
    void cancel()
    {
        m_timer.stop();
        m_queue = Json();
    }
    bool isPending() const { return m_timer.isActive(); }

private:
    Timer m_timer;
    Json m_queue;
};

// Lives as long as the application object.
PlayQueueSaveDebounce* debounce(bool create)
{
    // QPointer turns null when the application object deletes its child, so no dangling pointer is
    // left behind.
    static QPointer<PlayQueueSaveDebounce> instance;
    if (!instance && create)
        instance = new PlayQueueSaveDebounce(QCoreApplication::instance());
    return instance.data();
}

} // namespace

std::optional<Json>& savedPlayQueueJson()
{
    // Returned by reference, so the caller that fills it and those that read it share one value.
    static std::optional<Json> saved;
    return saved;
}

void requestSavePlayQueue(Json queue) { debounce(true)->request(std::move(queue)); }

void cancelPendingPlayQueueSave()
{
    // Passing false avoids creating the timer object just to cancel nothing.
    if (auto* d = debounce(false))
        d->cancel();
}

bool isPlayQueueSavePending()
{
    const auto* d = debounce(false);
    return d && d->isPending();
}

} // namespace vantelo
