/*
 * Runs ScreenWakeLock against a fake screen saver registered on a private D-Bus daemon. The lock
 * and the fake use separate connections, so a request crosses the bus and its answer comes back
 * through the event loop. That is why the fixture tests poll with waitUntil, checking both the
 * lock's cookie and the fake's records. The last test swaps the bus for a connection that was
 * never opened.
 */
#include "core/platform/ScreenWakeLock.h"

#include "EventLoop.h"
#include "PrivateBus.h"

#include <QDBusMessage>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// The desktop's screen saver: hands out cookies and keeps the inhibitions held.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QMap<uint, QString> held;
    uint issued = 0;

public slots:
    uint Inhibit(const QString& application, const QString&)
    {
        // Incrementing first makes the first cookie 1, so `issued` is both the latest cookie and
        // the number of requests received.
        held.insert(++issued, application);
        return issued;
    }
    void UnInhibit(uint cookie) { held.remove(cookie); }
};

class ScreenWakeLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isUp()) << "dbus-daemon did not start";
        serviceBus = bus.connect(QStringLiteral("screensaver"));
        // The object is registered before the service name, so a client that finds the name also
        // finds the object.
        ASSERT_TRUE(serviceBus.registerObject(QString::fromLatin1(ScreenWakeLock::kPath), &saver,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus.registerService(QString::fromLatin1(ScreenWakeLock::kService)));
    }

    PrivateBus bus;
    FakeScreenSaver saver;
    // QDBusConnection has no default constructor; this unconnected one holds the place until SetUp
    // assigns the real one.
    QDBusConnection serviceBus{QString()};
};

TEST_F(ScreenWakeLockTest, HoldsOneInhibitionWhileEnabledAndGivesItBack)
{
    {
        ScreenWakeLock lock(bus.connect(QStringLiteral("app")));
        lock.setEnabled(true);
        lock.setEnabled(true);
        ASSERT_TRUE(waitUntil([&] { return lock.cookie().has_value(); }));
        EXPECT_EQ(saver.held.values(), QStringList{QStringLiteral("Vantelo")});
        EXPECT_EQ(saver.issued, 1u);

        lock.setEnabled(false);
        ASSERT_TRUE(waitUntil([&] { return saver.held.isEmpty(); }));
        lock.setEnabled(true);
        ASSERT_TRUE(waitUntil([&] { return saver.held.size() == 1; }));
    }
    // Gone with the object.
    ASSERT_TRUE(waitUntil([&] { return saver.held.isEmpty(); }));
}

TEST_F(ScreenWakeLockTest, DisabledBeforeTheServiceAnswersReleasesTheLateCookie)
{
    ScreenWakeLock lock(bus.connect(QStringLiteral("app")));
    lock.setEnabled(true);
    lock.setEnabled(false);
    // `held` is also empty before the request arrives, so `issued == 1` is what keeps this wait
    // from passing too early.
    ASSERT_TRUE(waitUntil([&] { return saver.issued == 1 && saver.held.isEmpty() && !lock.cookie(); }));
    EXPECT_FALSE(lock.enabled());
}

TEST(ScreenWakeLockWithoutBusTest, DoesNothingWithoutASessionBus)
{
    ScreenWakeLock lock(QDBusConnection(QStringLiteral("not connected")));
    lock.setEnabled(true);
    drainEvents();
    EXPECT_FALSE(lock.cookie().has_value());
}

} // namespace
} // namespace vantelo::test

#include "ScreenWakeLockTest.moc"
