/*
 * Tracks the wish (m_wanted), the call under way (m_asking) and the granted inhibition (m_cookie)
 * separately, because the service answers later. setEnabled() starts or releases an inhibition,
 * and the answer is checked against the wish of that moment.
 */
#include "core/platform/ScreenWakeLock.h"

#include "core/logging/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace vantelo {

ScreenWakeLock::ScreenWakeLock(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

ScreenWakeLock::~ScreenWakeLock()
{
    m_wanted = false;
    release();
}

void ScreenWakeLock::setEnabled(bool enabled)
{
    if (enabled == m_wanted)
        return;
    // Recorded before the bus check, so enabled() reports the wish even without a connection.
    m_wanted = enabled;
    if (!m_bus.isConnected())
        return;
    // Enabling, disabling and enabling again before the answer sends one Inhibit; its cookie is
    // then simply kept.
    if (enabled && !m_cookie && !m_asking)
        inhibit();
    else if (!enabled)
        release();
}

void ScreenWakeLock::inhibit()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Vantelo") << QStringLiteral("Playing music");
    m_asking = true;
    // The answer may come after the lock is gone: the watcher outlives it and
    // gives such a late inhibition back itself.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    QPointer<ScreenWakeLock> self(this);
    // No context object is given, so the handler still runs after the lock is destroyed; it
    // therefore holds its own copy of the bus.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [self, bus = m_bus](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            logDebug(QStringLiteral("ScreenSaver Inhibit: ") + reply.error().message());
            // The wish stays set after a failure, so a new attempt needs disabling first.
            if (self)
                self->m_asking = false;
            return;
        }
        if (!self) {
            QDBusMessage late = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
            late << reply.value();
            QDBusConnection(bus).asyncCall(late);
            return;
        }
        self->m_asking = false;
        self->m_cookie = reply.value();
        // Disabled while the service answered: give it back at once.
        if (!self->m_wanted)
            self->release();
    });
}

void ScreenWakeLock::release()
{
    if (!m_cookie || !m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    // Cleared without awaiting the reply, so a repeated release sends nothing.
    m_cookie.reset();
    m_bus.asyncCall(call);
}

} // namespace vantelo
