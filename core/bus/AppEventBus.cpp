#include "core/bus/AppEventBus.h"

#include <QMetaObject>

namespace vantelo {

BusSubscription::BusSubscription(AppEventBus* bus, quint64 id) : m_bus(bus), m_id(id) {}

void BusSubscription::cancel()
{
    if (m_bus)
        m_bus->unsubscribe(m_id);
}

bool BusSubscription::isActive() const { return m_bus && m_bus->isSubscribed(m_id); }

BusSubscription AppEventBus::listenAll(const QObject* context, std::function<void(const BusEvent&)> handler)
{
    return subscribe(std::nullopt, context, std::move(handler));
}

BusSubscription AppEventBus::subscribe(std::optional<std::type_index> type, const QObject* context,
                                       std::function<void(const BusEvent&)> handler)
{
    const quint64 id = m_nextId++;
    m_subscribers.emplace(id, Subscriber{type, context != nullptr, context, std::move(handler)});
    return BusSubscription(this, id);
}

void AppEventBus::enqueue(BusEvent event)
{
    m_pending.push_back(Pending{std::move(event), m_nextId - 1});
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(this, &AppEventBus::deliverPending, Qt::QueuedConnection);
}

void AppEventBus::deliverPending()
{
    // A handler that spins a nested loop must not start a second delivery:
    // the outer one picks up whatever was published meanwhile.
    m_deliveryScheduled = false;
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.empty()) {
        const Pending pending = std::move(m_pending.front());
        m_pending.pop_front();
        // Handlers may subscribe or cancel: walk the ids, not the map's iterators.
        for (auto it = m_subscribers.begin(); it != m_subscribers.end() && it->first <= pending.lastSubscriberId;) {
            const quint64 id = it->first;
            Subscriber& subscriber = it->second;
            if (subscriber.guarded && !subscriber.context) {
                it = m_subscribers.erase(it);
                continue;
            }
            if (!subscriber.type || *subscriber.type == pending.event.type()) {
                const auto handler = subscriber.handler; // may be cancelled while it runs
                handler(pending.event);
            }
            it = m_subscribers.upper_bound(id);
        }
    }
    m_delivering = false;
}

} // namespace vantelo
