#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <optional>

namespace vantelo {

// The desktop's light or dark preference, read from the freedesktop settings
// portal ("org.freedesktop.appearance" "color-scheme") and followed as the
// user changes it. Without a portal the preference stays unknown.
class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.portal.Desktop";
    static constexpr auto kPath = "/org/freedesktop/portal/desktop";
    static constexpr auto kInterface = "org.freedesktop.portal.Settings";
    static constexpr auto kNamespace = "org.freedesktop.appearance";
    static constexpr auto kKey = "color-scheme";

    explicit SystemColorScheme(QDBusConnection bus, QObject* parent = nullptr);

    // Asks the portal once and listens for changes; the answer arrives as
    // prefersDarkChanged.
    void start();
    std::optional<bool> prefersDark() const { return m_prefersDark; }

    // The portal's value: 1 prefers dark; 0 (no preference) and 2 prefer light.
    static std::optional<bool> prefersDarkFromValue(const QVariant& value);

signals:
    void prefersDarkChanged(bool dark);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void store(const QVariant& value);

    QDBusConnection m_bus;
    std::optional<bool> m_prefersDark;
};

} // namespace vantelo
