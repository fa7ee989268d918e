#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <typeindex>
#include <utility>

namespace vantelo {

// One published event: its class and a shared, immutable copy of it.
class BusEvent {
public:
    template<typename T>
    static BusEvent of(T event)
    {
        return BusEvent(std::type_index(typeid(T)), std::make_shared<const T>(std::move(event)));
    }
    // An event already shared by its publisher: no copy is made.
    template<typename T>
    static BusEvent ofShared(std::shared_ptr<const T> event)
    {
        return BusEvent(std::type_index(typeid(T)), std::move(event));
    }

    std::type_index type() const { return m_type; }
    template<typename T>
    bool is() const
    {
        return m_type == std::type_index(typeid(T));
    }
    // The event as T; nullptr when it is of another class.
    template<typename T>
    const T* as() const
    {
        return is<T>() ? static_cast<const T*>(m_value.get()) : nullptr;
    }

private:
    BusEvent(std::type_index type, std::shared_ptr<const void> value) : m_type(type), m_value(std::move(value)) {}
    std::type_index m_type;
    std::shared_ptr<const void> m_value;
};

class AppEventBus;

// The handle of one subscription; cancel() ends it. Copies share it.
class BusSubscription {
public:
    BusSubscription() = default;
    BusSubscription(AppEventBus* bus, quint64 id);
    void cancel();
    bool isActive() const;

private:
    QPointer<AppEventBus> m_bus;
    quint64 m_id = 0;
};

// The events of one class on the bus (see AppEventBus::eventsOfType).
template<typename T>
class EventStream {
public:
    explicit EventStream(AppEventBus& bus) : m_bus(bus) {}
    // Calls `handler(const T&)` for every event of class T published from now
    // on, until the subscription is cancelled or `context` is destroyed.
    template<typename Handler>
    BusSubscription listen(const QObject* context, Handler handler);

private:
    AppEventBus& m_bus;
};

// A broadcast channel through which parts that do not know each other
// announce that something happened. The application context owns the run's
// one and hands it down; tests own theirs. Publishers fire and forget;
// subscribers pick the event classes they care about.
//
//   bus.publishEvent(SleepTimerChangedEvent{});
//   bus.eventsOfType<SleepTimerChangedEvent>().listen(this, [this](const auto&) { ... });
//
// Delivery is asynchronous and ordered: publishEvent only queues the event;
// subscribers are called in a later turn of the main loop, in publish order.
// An event reaches the subscribers that existed when it was published. Events
// published by a subscriber are delivered after the current ones, never inside
// another subscriber's call (delivery is not re-entered, even when a handler
// spins a nested event loop). No history: an event nobody listens to is dropped.
// Matching is by exact class.
class AppEventBus : public QObject {
    Q_OBJECT
public:
    template<typename T>
    void publishEvent(T event)
    {
        enqueue(BusEvent::of(std::move(event)));
    }
    // Publishes *event (subscribers of T receive it) without copying it; the
    // publisher must not change it afterwards.
    template<typename T>
    void publishShared(std::shared_ptr<const T> event)
    {
        enqueue(BusEvent::ofShared(std::move(event)));
    }

    template<typename T>
    EventStream<T> eventsOfType()
    {
        return EventStream<T>(*this);
    }

    // Every event, whatever its class (the unfiltered stream).
    BusSubscription listenAll(const QObject* context, std::function<void(const BusEvent&)> handler);

    bool isSubscribed(quint64 id) const { return m_subscribers.count(id) > 0; }
    void unsubscribe(quint64 id) { m_subscribers.erase(id); }

private:
    template<typename T>
    friend class EventStream;

    struct Subscriber {
        std::optional<std::type_index> type; // none: every event
        bool guarded = false;
        QPointer<const QObject> context;
        std::function<void(const BusEvent&)> handler;
    };
    struct Pending {
        BusEvent event;
        quint64 lastSubscriberId; // subscribers after this one came too late
    };

    BusSubscription subscribe(std::optional<std::type_index> type, const QObject* context,
                              std::function<void(const BusEvent&)> handler);
    void enqueue(BusEvent event);
    void deliverPending();

    std::map<quint64, Subscriber> m_subscribers;
    quint64 m_nextId = 1;
    std::deque<Pending> m_pending;
    bool m_deliveryScheduled = false;
    bool m_delivering = false;
};

template<typename T>
template<typename Handler>
BusSubscription EventStream<T>::listen(const QObject* context, Handler handler)
{
    return m_bus.subscribe(std::type_index(typeid(T)), context,
                           [handler = std::move(handler)](const BusEvent& event) { handler(*event.as<T>()); });
}

} // namespace vantelo
