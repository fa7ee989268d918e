#pragma once

#include "core/async/Lifetime.h"
#include "core/bloc/EventTransformer.h"
#include "core/bloc/TextForm.h"
#include "core/logging/LogLevel.h"
#include "core/time/Delay.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace vantelo {

// The QObject half of every state holder: the Qt signal that announces a new
// state. QML binds properties of a holder with `NOTIFY stateChanged`.
class BlocBase : public QObject {
    Q_OBJECT
public:
    explicit BlocBase(QString logPrefix, LogLevel eventLogLevel, QObject* parent);

    // "AppBloc: " and the like; every added event is logged with it.
    const QString& logPrefix() const { return m_logPrefix; }
    bool isClosed() const { return m_closed; }

signals:
    // A new state was published; read it with state().
    void stateChanged();

protected:
    void logEvent(const QString& eventText) const;
    // Whether added events are written to the log at all at this run's threshold.
    bool eventsLogged() const;
    void logHandlerFailure(const QString& what) const;

    // Every wait of a handler or member coroutine goes through these: once
    // the holder is closed or destroyed, the waiting coroutine is unwound
    // instead of resumed (see guarded()).
    LifeGuard lifeGuard() const { return m_lifetime.guard(); }
    template<typename T>
    QCoro::Task<T> guarded(QCoro::Task<T> task) const
    {
        return vantelo::guarded(lifeGuard(), std::move(task));
    }
    QCoro::Task<> delayFor(Clock::Duration delay) const { return guarded(vantelo::delayFor(delay)); }

    bool m_closed = false;
    Lifetime m_lifetime;

private:
    QString m_logPrefix;
    LogLevel m_eventLogLevel;
};

namespace detail {
template<typename E, typename Event>
const E* eventAs(const Event& event)
{
    if constexpr (std::is_same_v<E, Event>)
        return &event;
    else
        return std::get_if<E>(&event);
}
} // namespace detail

// An event-to-state holder. Events and states are small value types that
// print themselves (see TextForm); usually `Event` and `State` are
// std::variant's of such types, or a single struct.
//
//   class AppBloc : public Bloc<AppEvent, AppState> {
//       Q_OBJECT
//   public:
//       AppBloc() : Bloc(QStringLiteral("AppBloc: "), AppInitial{}) {
//           on<RestartAppEvent>([this](const RestartAppEvent& e) { emitState(AppRestarted{...}); });
//       }
//   };
//
// add() logs the event as prefix + its printed form (trace level through
// appLog unless another level is given) and hands it to every registration
// whose type matches: an alternative of the variant, or `Event` itself for
// all events. Handlers take (const E&) and return void or QCoro::Task<>; they
// start inside add() and run on through their waits, each wait written
// `co_await guarded(…)` (or the holder's own `delayFor`), so a handler still
// waiting when the holder closes or dies is dropped, never resumed; the
// transformer of the registration decides when they run (concurrent by
// default). A handler's exception ends that handler only and is logged at
// error level.
// emitState() publishes a state unless it equals the current one after the
// first emit; it is ignored once the holder is closed.
template<typename EventT, typename StateT>
class Bloc : public BlocBase {
public:
    using Event = EventT;
    using State = StateT;

    Bloc(QString logPrefix, State initial, QObject* parent = nullptr, LogLevel eventLogLevel = LogLevel::Trace)
        : BlocBase(std::move(logPrefix), eventLogLevel, parent), m_state(std::move(initial))
    {
    }
    ~Bloc() override { close(); }

    const State& state() const { return m_state; }

    template<typename S>
    const S* stateAs() const
    {
        return detail::eventAs<S>(m_state);
    }

    void add(Event event)
    {
        if (m_closed)
            return;
        // Printing an event costs more than handling many; skip it when the log drops it.
        if (eventsLogged())
            logEvent(printed(event));
        for (const auto& registration : m_registrations) {
            if (registration->accepts(event))
                registration->flow->push(registration->bind(event));
        }
    }

    // Stops handling: waiting events are dropped, later adds and emits ignored.
    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_lifetime.end();
        for (const auto& registration : m_registrations)
            registration->flow->close();
    }

    // Calls `listener` with every state published from now on, while
    // `context` lives.
    template<typename Listener>
    QMetaObject::Connection listen(const QObject* context, Listener listener)
    {
        return connect(this, &BlocBase::stateChanged, context, [this, listener] { listener(m_state); });
    }

protected:
    template<typename E, typename Handler>
    void on(Handler handler, EventTransformer transformer = concurrentEvents())
    {
        auto registration = std::make_unique<Registration>();
        registration->flow = transformer();
        registration->accepts = [](const Event& event) { return detail::eventAs<E>(event) != nullptr; };
        QPointer<BlocBase> self(this);
        registration->bind = [handler, self](const Event& event) -> EventJob {
            E typed = *detail::eventAs<E>(event);
            return [handler, self, typed] { return runHandler<E>(handler, self, typed); };
        };
        m_registrations.push_back(std::move(registration));
    }

    void emitState(State next)
    {
        if (m_closed || (m_emitted && next == m_state))
            return;
        m_state = std::move(next);
        m_emitted = true;
        emit stateChanged();
    }

private:
    struct Registration {
        std::unique_ptr<EventFlow> flow;
        std::function<bool(const Event&)> accepts;
        std::function<EventJob(const Event&)> bind;
    };

    // The handler and its event are copied into this coroutine's frame, so
    // neither dangles while the handler waits.
    template<typename E, typename Handler>
    static QCoro::Task<> runHandler(Handler handler, QPointer<BlocBase> self, E event)
    {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Handler&, const E&>>)
                handler(std::as_const(event));
            else
                co_await handler(std::as_const(event));
        } catch (const OwnerGone&) {
            // The holder closed while the handler waited: nothing is left to do.
        } catch (const std::exception& error) {
            if (self)
                static_cast<Bloc*>(self.data())->logHandlerFailure(QString::fromUtf8(error.what()));
        }
    }

    State m_state;
    bool m_emitted = false;
    std::vector<std::unique_ptr<Registration>> m_registrations;
};

} // namespace vantelo
