#pragma once

#include "core/platform/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vantelo {

struct PortalAnswer;

// System-wide hot keys under Wayland through the desktop portal's
// GlobalShortcuts interface. The portal binds a session's shortcuts once, so
// every change of the keys binds the whole set in a new session (the old one
// is closed); changes made together go into one session. Binding is
// asynchronous and the desktop may ask the user first: a refusal is logged,
// never thrown. Presses arrive as the portal's "Activated" signal.
class PortalGlobalHotkeys final : public QObject, public GlobalHotkeys {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.portal.Desktop";
    static constexpr auto kPath = "/org/freedesktop/portal/desktop";
    static constexpr auto kInterface = "org.freedesktop.portal.GlobalShortcuts";

    explicit PortalGlobalHotkeys(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalGlobalHotkeys() override;

    // Whether a portal with global shortcuts answers on `bus` within `timeoutMs`.
    static bool isAvailable(QDBusConnection bus, int timeoutMs = 2000);
    // The portal's trigger of a key: "SHIFT+LOGO+space"; empty for a key
    // without a name.
    static QString triggerFor(const SystemHotKey& key);

    void registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown) override;
    void unregisterHotKey(const SystemHotKey& key) override;
    void unregisterAll() override;

    // The session of the current set; empty before the portal made one.
    QString session() const { return m_session; }
    // The identifiers the portal reported bound in that session.
    QStringList boundIdentifiers() const { return m_bound; }

private slots:
    void onActivated(const QDBusObjectPath& session, const QString& identifier, qulonglong timestamp,
                     const QVariantMap& options);

private:
    struct Binding {
        SystemHotKey key;
        std::function<void()> onKeyDown;
    };

    void scheduleBind();
    void bind();
    void bindShortcuts(quint64 generation);
    void onBound(quint64 generation, const PortalAnswer& answer);
    void closeSession(const QString& session);

    QDBusConnection m_bus;
    QHash<QString, Binding> m_bindings;
    QString m_session;
    QStringList m_bound;
    quint64 m_generation = 0; // answers for an older set are dropped
    bool m_bindQueued = false;
};

} // namespace vantelo
