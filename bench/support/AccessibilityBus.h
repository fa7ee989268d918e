#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <vector>

namespace vantelo::bench {

// A private session bus with the accessibility bus on it, as a desktop with
// assistive technology runs them: a program started with environment() and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 joins it through Qt's AT-SPI bridge.
// Everything started here ends with this object.
class AccessibilityBus {
public:
    AccessibilityBus()
    {
        auto& daemon = start(QStringLiteral("dbus-daemon"),
                             {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")},
                             QProcessEnvironment::systemEnvironment());
        if (!daemon.waitForReadyRead(kBoundMs))
            return;
        m_address = QString::fromUtf8(daemon.readLine().trimmed());
        QProcessEnvironment bus = environment();
        // The launcher's own address variable would keep clients off this bus.
        bus.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")}, bus);
        // The launcher owns org.a11y.Bus once the accessibility bus is up.
        for (int tries = 0; tries < kBoundMs / 50; ++tries) {
            QProcess ask;
            ask.setProcessEnvironment(bus);
            ask.start(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                       QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.a11y.Bus")});
            if (ask.waitForFinished(kBoundMs) && ask.readAllStandardOutput().contains("boolean true")) {
                m_up = true;
                return;
            }
            QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.05")});
        }
    }
    ~AccessibilityBus()
    {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(5'000))
                (*it)->kill();
            (*it)->waitForFinished();
        }
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool isUp() const { return m_up; }
    // The variables of a program on this bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        return environment;
    }
    // Starts a further process on this bus (a screen reader, say), ended with the bus.
    QProcess& start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        m_children.push_back(std::make_unique<QProcess>());
        QProcess& child = *m_children.back();
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        return child;
    }

private:
    static constexpr int kBoundMs = 20'000;
    std::vector<std::unique_ptr<QProcess>> m_children;
    QString m_address;
    bool m_up = false;
};

} // namespace vantelo::bench
