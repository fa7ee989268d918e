#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

namespace vantelo {

// Keeps the display awake while enabled, through the desktop's
// "org.freedesktop.ScreenSaver" Inhibit and UnInhibit (asked without waiting
// on the bus). Without a session bus or the service it does nothing. Enabling
// twice takes one inhibition; disabling releases it, also when it is given
// while the inhibition is still being taken; the lock goes with the object.
class ScreenWakeLock : public QObject {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.ScreenSaver";
    static constexpr auto kPath = "/org/freedesktop/ScreenSaver";
    static constexpr auto kInterface = "org.freedesktop.ScreenSaver";

    explicit ScreenWakeLock(QDBusConnection bus, QObject* parent = nullptr);
    ~ScreenWakeLock() override;

    void setEnabled(bool enabled);
    bool enabled() const { return m_wanted; }
    // The inhibition the service granted, while held.
    std::optional<uint> cookie() const { return m_cookie; }

private:
    void inhibit();
    void release();

    QDBusConnection m_bus;
    bool m_wanted = false;
    bool m_asking = false;
    std::optional<uint> m_cookie;
};

} // namespace vantelo
