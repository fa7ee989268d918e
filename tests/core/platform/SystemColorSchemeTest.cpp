#include "core/platform/SystemColorScheme.h"

#include "EventLoop.h"
#include "PrivateBus.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// The settings portal as desktops provide it: Read answers the value wrapped
// twice, as the portals before ReadOne do.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QVariant scheme = uint(1);

public slots:
    QDBusVariant Read(const QString&, const QString&) { return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme))); }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

class SystemColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isUp()) << "dbus-daemon did not start"; }

    void publishPortal()
    {
        portalBus = bus.connect(QStringLiteral("portal"));
        ASSERT_TRUE(portalBus.registerObject(QString::fromLatin1(SystemColorScheme::kPath), &portal,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(portalBus.registerService(QString::fromLatin1(SystemColorScheme::kService)));
    }

    PrivateBus bus;
    FakeSettingsPortal portal;
    QDBusConnection portalBus{QString()};
};

TEST_F(SystemColorSchemeTest, ThePortalsValueDecidesDarkness)
{
    struct Case {
        QVariant value;
        std::optional<bool> dark;
    };
    for (const Case& c : {Case{uint(1), true}, Case{uint(0), false}, Case{uint(2), false},
                          Case{QVariant::fromValue(QDBusVariant(uint(1))), true}, Case{QStringLiteral("1"), {}},
                          Case{QVariant(), {}}})
        EXPECT_EQ(SystemColorScheme::prefersDarkFromValue(c.value), c.dark) << c.value.toString().toStdString();
}

TEST_F(SystemColorSchemeTest, ReadsThePreferenceAndFollowsItsChanges)
{
    publishPortal();
    SystemColorScheme scheme(bus.connect(QStringLiteral("app")));
    QSignalSpy changes(&scheme, &SystemColorScheme::prefersDarkChanged);
    scheme.start();
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), true);

    const auto announce = [this](const char* nameSpace, uint value) {
        emit portal.SettingChanged(QString::fromLatin1(nameSpace), QString::fromLatin1(SystemColorScheme::kKey),
                                   QDBusVariant(value));
    };
    // The bus may take the program's signal match after its first answer:
    // announce a change until it is heard. Signals then arrive in order.
    ASSERT_TRUE(waitUntil([&] {
        announce(SystemColorScheme::kNamespace, 2);
        return !changes.isEmpty();
    }));
    EXPECT_EQ(changes.first().at(0).toBool(), false);

    // Another setting's dark value and the same light value again change
    // nothing: the dark value at the end is the only further change.
    announce("org.gnome.desktop.interface", 1);
    announce(SystemColorScheme::kNamespace, 0);
    announce(SystemColorScheme::kNamespace, 1);
    ASSERT_TRUE(waitUntil([&] { return changes.size() >= 2; }));
    drainEvents();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).toBool(), true);
    EXPECT_EQ(scheme.prefersDark(), true);
}

TEST_F(SystemColorSchemeTest, WithoutAPortalThePreferenceStaysUnknown)
{
    SystemColorScheme scheme(bus.connect(QStringLiteral("app")));
    QSignalSpy changes(&scheme, &SystemColorScheme::prefersDarkChanged);
    scheme.start();
    // The bus answers a call to a missing service with an error; the call's
    // watcher is gone once that answer is handled.
    ASSERT_TRUE(waitUntil([&] { return scheme.findChildren<QObject*>().isEmpty(); }));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
}

} // namespace
} // namespace vantelo::test

#include "SystemColorSchemeTest.moc"
