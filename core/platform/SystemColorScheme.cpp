/*
 * Tracks the desktop's dark preference over D-Bus and reports it through one signal. The
 * asynchronous first read and the later change notices both end in store, which drops repeats and
 * values it cannot interpret, so listeners hear only of real changes. Nothing arrives until start
 * has been called.
 */
#include "core/platform/SystemColorScheme.h"

#include "core/logging/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vantelo {

namespace {

// Older portals answer Read with the value wrapped in a second variant.
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

SystemColorScheme::SystemColorScheme(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

std::optional<bool> SystemColorScheme::prefersDarkFromValue(const QVariant& value)
{
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    // toUInt would also convert a string such as "1", so strings are refused by type; an empty
    // variant already fails the conversion.
    if (!ok || plain.userType() == QMetaType::QString)
        return std::nullopt;
    return scheme == 1;
}

void SystemColorScheme::start()
{
    if (!m_bus.isConnected())
        return;
    // The slot is matched by its signature's type names, so the variant type
    // must be known before connecting.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the read is sent, so a change made while the answer is under way is not
    // lost. A failed subscription is logged and the read still goes out.
    if (!m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                       QStringLiteral("SettingChanged"), this, SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        logWarning(QStringLiteral("Cannot follow the system colour scheme"));
    QDBusMessage read = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Read"));
    read << QString::fromLatin1(kNamespace) << QString::fromLatin1(kKey);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            logInfo(QStringLiteral("No system colour scheme: %1").arg(reply.error().message()));
            return;
        }
        store(reply.value().variant());
    });
}

void SystemColorScheme::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace == QLatin1String(kNamespace) && key == QLatin1String(kKey))
        store(value.variant());
}

void SystemColorScheme::store(const QVariant& value)
{
    const std::optional<bool> dark = prefersDarkFromValue(value);
    // m_prefersDark starts empty, so the first usable value is emitted even when it is false.
    // After that, 0 followed by 2 emits nothing, as both mean false, while 2 followed by 1 emits
    // true.
    if (!dark || dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    emit prefersDarkChanged(*dark);
}

} // namespace vantelo
