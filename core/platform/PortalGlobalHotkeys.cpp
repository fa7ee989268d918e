/*
 * Changes of the keys only edit m_bindings and queue one bind(). That closes the old session and
 * requests a new one; the answer leads to bindShortcuts() and its answer to onBound(). Both
 * answers carry the generation they were asked for and are discarded once m_generation has moved
 * on. Presses take the other way: onActivated() checks the session and finds the handler by
 * identifier. This object owns its requests, so none of them calls back after it is destroyed.
 */
#include "core/platform/PortalGlobalHotkeys.h"

#include "core/logging/Log.h"
#include "core/platform/HotKeyUsage.h"
#include "core/platform/PortalRequest.h"
#include "core/platform/PortalShortcut.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

namespace vantelo {

namespace {

constexpr auto kSessionInterface = "org.freedesktop.portal.Session";

QDBusMessage portalCall(const QString& method)
{
    // Holds no arguments yet: callers append theirs, and PortalRequest::send() adds the options
    // map last.
    return QDBusMessage::createMethodCall(QString::fromLatin1(PortalGlobalHotkeys::kService),
                                          QString::fromLatin1(PortalGlobalHotkeys::kPath),
                                          QString::fromLatin1(PortalGlobalHotkeys::kInterface), method);
}

// The session handle is documented as a string; some portals send a path.
QString sessionHandleOf(const QVariantMap& results)
{
    // A missing handle ends up as an empty string, which bind() treats as a failure.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.userType() == qMetaTypeId<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(handle).path();
    return handle.toString();
}

QString failureOf(const PortalAnswer& answer)
{
    // A refusal carries no error text, so its code is reported: response 1 gives "response 1".
    return answer.error.isEmpty() ? QStringLiteral("response ") + QString::number(answer.response) : answer.error;
}

QStringList shortcutIdentifiers(const QVariant& value)
{
    PortalShortcuts shortcuts;
    // QtDBus leaves a nested structure undecoded as a QDBusArgument, which has to be streamed out;
    // a ready-made list is taken directly. A missing entry gives an empty list.
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        qvariant_cast<QDBusArgument>(value) >> shortcuts;
    else
        shortcuts = qvariant_cast<PortalShortcuts>(value);
    QStringList identifiers;
    for (const PortalShortcut& shortcut : std::as_const(shortcuts))
        identifiers << shortcut.id;
    return identifiers;
}

} // namespace

PortalGlobalHotkeys::PortalGlobalHotkeys(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
    // QtDBus can marshal the shortcut list in bindShortcuts() only once its types are registered.
    registerPortalShortcutTypes();
    // The slot is matched by its parameters' type names: the path type must
    // be known first.
    qRegisterMetaType<QDBusObjectPath>();
    // Listening before any binding: the first press may come right after it.
    if (!m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                       QStringLiteral("Activated"), this,
                       SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap))))
        logWarning(QStringLiteral("System hot keys: cannot listen to the desktop portal"));
}

PortalGlobalHotkeys::~PortalGlobalHotkeys() { closeSession(m_session); }

bool PortalGlobalHotkeys::isAvailable(QDBusConnection bus, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QString::fromLatin1(kInterface) << QStringLiteral("version");
    // Blocks the calling thread for up to timeoutMs. An error, a timeout or a version that does
    // not convert to a number counts as unavailable.
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, timeoutMs);
    return reply.isValid() && reply.value().variant().toUInt() >= 1;
}

QString PortalGlobalHotkeys::triggerFor(const SystemHotKey& key)
{
    const std::optional<HotKeyKeyName> name = keyForUsage(key.usage);
    return name ? QStringLiteral("SHIFT+LOGO+") + name->name : QString();
}

void PortalGlobalHotkeys::registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown)
{
    // Checked before anything changes, so a throw leaves an earlier binding of the same identifier
    // working.
    if (triggerFor(key).isEmpty())
        throw std::runtime_error("no key name for hot key " + key.identifier.toStdString());
    // The same key again keeps its session (a new one may ask the user again).
    if (const auto found = m_bindings.find(key.identifier); found != m_bindings.end() && found->key == key) {
        // Only the handler is swapped. onActivated() reads it at each press, so the portal need
        // not be told.
        found->onKeyDown = std::move(onKeyDown);
        return;
    }
    // insert() replaces an entry with the same identifier, so a changed key takes the place of the
    // old one.
    m_bindings.insert(key.identifier, Binding{key, std::move(onKeyDown)});
    scheduleBind();
}

void PortalGlobalHotkeys::unregisterHotKey(const SystemHotKey& key)
{
    // Matches by identifier alone. An unknown identifier removes nothing and so costs no new
    // session.
    if (m_bindings.remove(key.identifier))
        scheduleBind();
}

void PortalGlobalHotkeys::unregisterAll()
{
    // Presses stop at once because onActivated() finds no binding; the session itself is closed by
    // the queued bind().
    m_bindings.clear();
    scheduleBind();
}

void PortalGlobalHotkeys::scheduleBind()
{
    // Three registrations in a row queue one bind(), which then sees all three keys. It runs from
    // the event loop, after the calling code has returned.
    if (m_bindQueued)
        return;
    m_bindQueued = true;
    QMetaObject::invokeMethod(this, &PortalGlobalHotkeys::bind, Qt::QueuedConnection);
}

void PortalGlobalHotkeys::bind()
{
    // Cleared first, so that a change from here on queues another bind().
    m_bindQueued = false;
    // Outdates every answer still on its way. If the session for generation 3 arrives after this
    // became 4, the callback sees 3 != 4 and closes that session instead of using it.
    const quint64 generation = ++m_generation;
    closeSession(m_session);
    // With no current session, late presses from the old one are ignored while the new one is
    // being made.
    m_session.clear();
    m_bound.clear();
    // Tested only after the steps above, so emptying the set still closes the session and outdates
    // pending answers.
    if (m_bindings.isEmpty())
        return;
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), PortalRequest::newToken(QStringLiteral("vantelo_session"))}};
    PortalRequest::send(m_bus, portalCall(QStringLiteral("CreateSession")), options, this,
                        [this, generation](const PortalAnswer& answer) {
                            const QString session = sessionHandleOf(answer.results);
                            if (generation != m_generation) {
                                closeSession(session); // made for a set that changed meanwhile
                                return;
                            }
                            if (!answer.succeeded() || session.isEmpty()) {
                                logWarning(QStringLiteral("System hot keys: the desktop portal made no session: ")
                                           + failureOf(answer));
                                return;
                            }
                            // Must be set before bindShortcuts(), which sends it as the session's
                            // path.
                            m_session = session;
                            bindShortcuts(generation);
                        });
}

void PortalGlobalHotkeys::bindShortcuts(quint64 generation)
{
    PortalShortcuts shortcuts;
    for (const Binding& binding : std::as_const(m_bindings)) {
        shortcuts << PortalShortcut{binding.key.identifier,
                                    {{QStringLiteral("description"), binding.key.identifier},
                                     {QStringLiteral("preferred_trigger"), triggerFor(binding.key)}}};
    }
    // One order whatever the hash's: the portal shows the list to the user.
    std::sort(shortcuts.begin(), shortcuts.end(),
              [](const PortalShortcut& a, const PortalShortcut& b) { return a.id < b.id; });
    QDBusMessage call = portalCall(QStringLiteral("BindShortcuts"));
    // The options map that completes these arguments is appended by PortalRequest::send().
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString();
    PortalRequest::send(m_bus, call, {}, this,
                        [this, generation](const PortalAnswer& answer) { onBound(generation, answer); });
}

void PortalGlobalHotkeys::onBound(quint64 generation, const PortalAnswer& answer)
{
    // The session needs no closing here: the bind() that raised the generation has already closed
    // it.
    if (generation != m_generation)
        return;
    if (!answer.succeeded()) {
        logWarning(QStringLiteral("System hot keys: the desktop portal bound none: ") + failureOf(answer));
        // The session and the bindings stay; the next change of the keys tries again with a new
        // session.
        return;
    }
    m_bound = shortcutIdentifiers(answer.results.value(QStringLiteral("shortcuts")));
    // A successful answer may still be partial: with "a" and "b" wanted and only "a" reported, "b"
    // is left here and logged.
    QStringList missing = m_bindings.keys();
    for (const QString& identifier : std::as_const(m_bound))
        missing.removeAll(identifier);
    missing.sort();
    for (const QString& identifier : std::as_const(missing))
        logWarning(QStringLiteral("系统热键注册失败 ") + identifier + QStringLiteral(": not bound by the desktop"));
}

void PortalGlobalHotkeys::closeSession(const QString& session)
{
    if (session.isEmpty() || !m_bus.isConnected())
        return;
    // Sent without waiting for a reply, so the destructor can use it without blocking on the
    // portal.
    m_bus.asyncCall(QDBusMessage::createMethodCall(QString::fromLatin1(kService), session,
                                                   QString::fromLatin1(kSessionInterface), QStringLiteral("Close")));
}

void PortalGlobalHotkeys::onActivated(const QDBusObjectPath& session, const QString& identifier, qulonglong,
                                      const QVariantMap&)
{
    // The subscription names no session, so the signal is filtered here.
    if (m_session.isEmpty() || session.path() != m_session)
        return;
    const auto found = m_bindings.constFind(identifier);
    // A key may be pressed after its removal but before the queued bind() has closed the session.
    if (found == m_bindings.constEnd())
        return;
    // A copy: the handler may change the bindings.
    const std::function<void()> onKeyDown = found->onKeyDown;
    if (onKeyDown)
        onKeyDown();
}

} // namespace vantelo
