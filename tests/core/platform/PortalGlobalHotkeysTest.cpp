/*
 * Tests global hot keys bound through the desktop portal, using a private message bus with a fake
 * portal on it. The fake and the hot keys under test have a connection each, so calls, answers and
 * signals travel over D-Bus as on a desktop. Registering keys leads to a session, then to one bind
 * for them together, and presses come back as signals. All of this needs the event loop, so tests
 * wait for a condition instead of checking at once. The last tests cover the choice between the
 * portal and no hot keys.
 */
#include "core/platform/PortalGlobalHotkeys.h"
#include "core/platform/PortalRequest.h"
#include "core/platform/PortalShortcut.h"
#include "core/platform/SystemGlobalHotkeys.h"

#include "EventLoop.h"
#include "PrivateBus.h"
#include "tests/server/core/LoggedLines.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

const SystemHotKey kPlayKey{QStringLiteral("playOrPause"), 0x7002C}; // Space
const SystemHotKey kNextKey{QStringLiteral("next"), 0x7004F};        // Right
const SystemHotKey kLikeKey{QStringLiteral("likeOrDislike"), 0x7000F}; // L

constexpr auto kInterface = "org.freedesktop.portal.GlobalShortcuts";

// The desktop portal's global shortcuts as a desktop would serve them: each
// call answers through a Request object's Response signal, shortcuts are
// bound once per session and presses come as Activated/Deactivated.
class FakeShortcutsPortal : public QDBusVirtualObject {
public:
    // The session is kept with the shortcuts, so a test can tell whether keys were bound again in
    // a new session.
    struct Bind {
        QString session;
        PortalShortcuts shortcuts;
    };

    explicit FakeShortcutsPortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QStringList sessions;       // made, in order
    QStringList closed;         // closed by the client
    QList<Bind> binds;          // BindShortcuts calls
    QStringList refused;        // identifiers the user declines to bind
    // The press is sent directly behind the answer, so a client that begins to listen for presses
    // only after handling the answer could miss it.
    QString activateAfterBind;  // pressed at once after the bind's answer

    QString introspect(const QString&) const override { return {}; }

    // Returning false makes Qt answer the caller with an error; true says that the message was
    // dealt with here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        const QString member = message.member();
        // Close is called on the session's own object, so the message's path is the session to
        // record.
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session") && member == u"Close") {
            closed << message.path();
            m_bus.send(message.createReply());
            return true;
        }
        if (message.interface() != QLatin1String(kInterface))
            return false;
        if (member == u"CreateSession") {
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
            // The session's path is made from the caller's bus name and the token it sent, which
            // keeps the sessions of different clients and tokens apart.
            const QString session = sessionPath(message.service(),
                                                options.value(QStringLiteral("session_handle_token")).toString());
            sessions << session;
            answer(message, options, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (member == u"BindShortcuts") {
            const QList<QVariant> arguments = message.arguments();
            const QString session = qvariant_cast<QDBusObjectPath>(arguments.value(0)).path();
            const PortalShortcuts wanted = qdbus_cast<PortalShortcuts>(arguments.value(1));
            binds << Bind{session, wanted};
            // A declined shortcut is just left out of the answer, and the bind as a whole still
            // succeeds; the client has to compare the lists to notice.
            PortalShortcuts bound;
            for (const PortalShortcut& shortcut : wanted) {
                if (refused.contains(shortcut.id))
                    continue;
                const QVariant trigger = shortcut.properties.value(QStringLiteral("preferred_trigger"));
                bound << PortalShortcut{shortcut.id, {{QStringLiteral("trigger_description"), trigger}}};
            }
            // The options are the fourth argument here, whereas CreateSession has them first.
            // Passing the session as well lets a press follow the answer.
            answer(message, qdbus_cast<QVariantMap>(arguments.value(3)),
                   {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}}, session);
            return true;
        }
        return false;
    }

    // Activated and Deactivated carry the same arguments: session, identifier, time and options.
    // The session is left to the caller, so that tests can also press in closed or foreign ones.
    void press(const QString& session, const QString& identifier, const char* signal = "Activated")
    {
        QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(PortalGlobalHotkeys::kPath),
                                                          QString::fromLatin1(kInterface), QString::fromLatin1(signal));
        message << QVariant::fromValue(QDBusObjectPath(session)) << identifier << qulonglong(1000) << QVariantMap();
        m_bus.send(message);
    }

private:
    // The two kinds of path differ in one segment: ".../request/1_5/t" becomes
    // ".../session/1_5/t".
    static QString sessionPath(const QString& sender, const QString& token)
    {
        QString path = PortalRequest::requestPath(sender, token);
        return path.replace(QStringLiteral("/request/"), QStringLiteral("/session/"));
    }

    // Replies with the Request's path, then answers on it from the event
    // loop, as a portal that asked the user would.
    void answer(const QDBusMessage& call, const QVariantMap& options, const QVariantMap& results,
                const QString& bindSession = {})
    {
        // The path follows from the caller's name and its own token, so a client can listen on it
        // before the reply arrives.
        const QString request =
            PortalRequest::requestPath(call.service(), options.value(QStringLiteral("handle_token")).toString());
        m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // The values are captured by copy because the call's arguments are gone when this runs.
        // m_timerOwner is the context object, so an answer still queued when the portal is
        // destroyed is dropped.
        QMetaObject::invokeMethod(
            &m_timerOwner,
            [this, request, results, bindSession] {
                QDBusMessage response = QDBusMessage::createSignal(
                    request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
                // Code 0 means success; declined keys show in the results, not in this code.
                response << uint(0) << results;
                m_bus.send(response);
                // An empty bindSession marks the answer to CreateSession, when no key is bound
                // that could be pressed.
                if (!bindSession.isEmpty() && !activateAfterBind.isEmpty())
                    press(bindSession, activateAfterBind);
            },
            Qt::QueuedConnection);
    }

    QDBusConnection m_bus;
    QObject m_timerOwner;
};

QStringList idsOf(const PortalShortcuts& shortcuts)
{
    QStringList ids;
    for (const PortalShortcut& shortcut : shortcuts)
        ids << shortcut.id;
    return ids;
}

class PortalGlobalHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isUp()) << "dbus-daemon did not start";
        // Qt can't pack the shortcut list into a D-Bus message, or read it from one, until its
        // types are registered.
        registerPortalShortcutTypes();
        // SubPath also passes on calls to objects below the portal's path, which is how Close on a
        // session reaches the fake.
        ASSERT_TRUE(portalBus.registerVirtualObject(QString::fromLatin1(PortalGlobalHotkeys::kPath), &portal,
                                                    QDBusConnection::SubPath));
        // The name is taken last, so that whoever finds the service also finds its object.
        ASSERT_TRUE(portalBus.registerService(QString::fromLatin1(PortalGlobalHotkeys::kService)));
    }
    void TearDown() override
    {
        // `portal` is destroyed before `portalBus`, being declared after it, so it is taken off
        // the connection while both still exist.
        portalBus.unregisterObject(QString::fromLatin1(PortalGlobalHotkeys::kPath), QDBusConnection::UnregisterTree);
    }
    // What gets recorded is the given name, not the key, so a test can tell a replaced handler
    // from the first one.
    std::function<void()> counter(const QString& name)
    {
        return [this, name] { presses << name; };
    }
    // Registers `keys` and waits until the portal has answered their binding.
    bool bound(PortalGlobalHotkeys& hotkeys, const QList<SystemHotKey>& keys)
    {
        // One more bind is awaited however many keys are passed, since keys registered together
        // are bound in a single call.
        const qsizetype binds = portal.binds.size() + 1;
        for (const SystemHotKey& key : keys)
            hotkeys.registerHotKey(key, counter(key.identifier));
        // The first condition says the call has arrived, the second that the client has taken in
        // the answer. Were every key declined, the second would never hold.
        return waitUntil([&] { return portal.binds.size() >= binds && !hotkeys.boundIdentifiers().isEmpty(); });
    }

    // Order matters: the bus has to run before connections are made from it, and the fake portal
    // is built on one of those.
    PrivateBus bus;
    QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
    FakeShortcutsPortal portal{portalBus};
    QDBusConnection appBus = bus.connect(QStringLiteral("app"));
    QStringList presses;
};

TEST_F(PortalGlobalHotkeysTest, KeysRegisteredTogetherBindInOneSessionAsShiftSuperTriggers)
{
    PortalGlobalHotkeys hotkeys(appBus);
    ASSERT_TRUE(bound(hotkeys, {kPlayKey, kNextKey, kLikeKey}));

    ASSERT_EQ(portal.sessions.size(), 1);
    EXPECT_EQ(hotkeys.session(), portal.sessions[0]);
    EXPECT_EQ(portal.binds[0].session, portal.sessions[0]);
    QStringList triggers;
    for (const PortalShortcut& shortcut : portal.binds[0].shortcuts)
        triggers << shortcut.id + u'=' + shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
    // The shortcuts are sent in the order of their identifiers, not of registration: play, next,
    // like go in, and like, next, play come out.
    EXPECT_EQ(triggers, (QStringList{QStringLiteral("likeOrDislike=SHIFT+LOGO+l"),
                                     QStringLiteral("next=SHIFT+LOGO+Right"),
                                     QStringLiteral("playOrPause=SHIFT+LOGO+space")}));
}

TEST_F(PortalGlobalHotkeysTest, APressRightAfterBindingReachesItsHandlerAndOnlyKeyDownsPress)
{
    portal.activateAfterBind = kPlayKey.identifier;
    PortalGlobalHotkeys hotkeys(appBus);
    ASSERT_TRUE(bound(hotkeys, {kPlayKey, kNextKey}));
    ASSERT_TRUE(waitUntil([&] { return !presses.isEmpty(); })) << "the first press was missed";
    EXPECT_EQ(presses, QStringList{kPlayKey.identifier});

    const QString session = hotkeys.session();
    // Three signals that must be ignored go out ahead of a valid one. Messages from one connection
    // arrive in order, so once the valid press is counted the others have been handled too.
    portal.press(session, kNextKey.identifier, "Deactivated");              // a key-up
    // Someone else's session.
    portal.press(QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/other"), kNextKey.identifier);
    portal.press(session, QStringLiteral("unknown"));
    portal.press(session, kNextKey.identifier);
    ASSERT_TRUE(waitUntil([&] { return presses.size() == 2; }));
    // Lets a press that was wrongly accepted or doubled still show up before the final comparison.
    drainEvents();
    EXPECT_EQ(presses, (QStringList{kPlayKey.identifier, kNextKey.identifier}));
}

TEST_F(PortalGlobalHotkeysTest, ChangedKeysBindInANewSessionAndTheOldOneIsClosed)
{
    PortalGlobalHotkeys hotkeys(appBus);
    ASSERT_TRUE(bound(hotkeys, {kPlayKey, kNextKey}));
    const QString first = hotkeys.session();

    hotkeys.registerHotKey(kPlayKey, counter(QStringLiteral("play again"))); // same key: no new session
    // One added key makes all three bind again, so the new session has to carry the earlier keys
    // as well.
    hotkeys.registerHotKey(kLikeKey, counter(kLikeKey.identifier));
    ASSERT_TRUE(waitUntil([&] { return portal.binds.size() == 2 && hotkeys.boundIdentifiers().size() == 3; }));
    const QString second = hotkeys.session();
    EXPECT_NE(second, first);
    EXPECT_EQ(portal.binds[1].session, second);
    EXPECT_EQ(idsOf(portal.binds[1].shortcuts),
              (QStringList{kLikeKey.identifier, kNextKey.identifier, kPlayKey.identifier}));
    // Equality, not just containing: the first session is closed once, and the second stays open.
    ASSERT_TRUE(waitUntil([&] { return portal.closed == QStringList{first}; }));

    portal.press(first, kNextKey.identifier); // the closed session no longer presses
    portal.press(second, kPlayKey.identifier);
    ASSERT_TRUE(waitUntil([&] { return !presses.isEmpty(); }));
    drainEvents();
    // The handler registered last for a key is the one that runs, and the press from the closed
    // session has left no trace.
    EXPECT_EQ(presses, QStringList{QStringLiteral("play again")});

    // Removing a key also means a new session, as a bound one can't be changed: the third bind
    // holds the two keys left.
    hotkeys.unregisterHotKey(kNextKey);
    ASSERT_TRUE(waitUntil([&] { return portal.binds.size() == 3 && hotkeys.boundIdentifiers().size() == 2; }));
    EXPECT_EQ(idsOf(portal.binds[2].shortcuts), (QStringList{kLikeKey.identifier, kPlayKey.identifier}));

    // Read before unregisterAll(), after which session() is empty.
    const QString third = hotkeys.session();
    hotkeys.unregisterAll();
    ASSERT_TRUE(waitUntil([&] { return portal.closed.contains(third); }));
    EXPECT_TRUE(hotkeys.session().isEmpty());
    EXPECT_EQ(portal.sessions.size(), 3) << "nothing left to bind: no new session";
}

TEST_F(PortalGlobalHotkeysTest, AKeyTheDesktopDeclinesIsLoggedAndTheOthersWork)
{
    LoggedLines log;
    // Set before any key is registered, because the fake reads it while it answers the bind.
    portal.refused = {kNextKey.identifier};
    PortalGlobalHotkeys hotkeys(appBus);
    ASSERT_TRUE(bound(hotkeys, {kPlayKey, kNextKey}));
    // boundIdentifiers() reports what the portal granted, not what was asked for.
    EXPECT_EQ(hotkeys.boundIdentifiers(), QStringList{kPlayKey.identifier});
    EXPECT_TRUE(log.text().contains(QStringLiteral("系统热键注册失败 next"))) << log.text().toStdString();

    portal.press(hotkeys.session(), kPlayKey.identifier);
    ASSERT_TRUE(waitUntil([&] { return presses == QStringList{kPlayKey.identifier}; }));
}

TEST_F(PortalGlobalHotkeysTest, GoneBeforeThePortalAnswersHearsNothingAndClosesItsSessionWhenGone)
{
    {
        PortalGlobalHotkeys hotkeys(appBus);
        hotkeys.registerHotKey(kPlayKey, counter(kPlayKey.identifier));
        // The scope ends as soon as the portal has recorded the session, when its queued answer
        // may still be under way to an object that is about to go.
        ASSERT_TRUE(waitUntil([&] { return !portal.sessions.isEmpty(); }));
    }
    // From here on a bind is followed by a press, so if the destroyed object's key were still
    // bound, its press would raise the final count above one.
    portal.activateAfterBind = kPlayKey.identifier;
    drainEvents();
    {
        PortalGlobalHotkeys hotkeys(appBus);
        ASSERT_TRUE(bound(hotkeys, {kPlayKey}));
        ASSERT_TRUE(waitUntil([&] { return presses.size() == 1; }));
    }
    // The last session belongs to the second object, whose destruction at the end of the scope has
    // to close it.
    ASSERT_TRUE(waitUntil([&] { return portal.closed.contains(portal.sessions.last()); }));
    EXPECT_EQ(presses.size(), 1);
}

// A portal that only tells its version, answering from a thread of its own
// (the check waits for it on the caller's thread, as it does at start-up).
class VersionOnlyPortal : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // A property is read with Get, whose first argument names the interface asked about, so
        // the message's own interface is not the one to compare.
        if (message.member() != u"Get" || message.arguments().value(0).toString() != QLatin1String(kInterface))
            return false;
        // Get returns its value inside a variant, hence the QDBusVariant around the number.
        QDBusConnection(connection).send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
        return true;
    }
};

TEST(PortalGlobalHotkeysChoiceTest, AWaylandSessionUsesThePortalWhenItAnswers)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QThread thread;
    VersionOnlyPortal portal;
    portal.moveToThread(&thread);
    // The portal's messages are handled in this thread's event loop, so it has to run before the
    // portal is asked below.
    thread.start();
    QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
    ASSERT_TRUE(portalBus.registerVirtualObject(QString::fromLatin1(PortalGlobalHotkeys::kPath), &portal));
    ASSERT_TRUE(portalBus.registerService(QString::fromLatin1(PortalGlobalHotkeys::kService)));
    const QDBusConnection appBus = bus.connect(QStringLiteral("app"));

    const std::unique_ptr<GlobalHotkeys> onWayland = systemGlobalHotkeys(QStringLiteral("wayland"), true, appBus);
    EXPECT_NE(dynamic_cast<PortalGlobalHotkeys*>(onWayland.get()), nullptr);
    // The portal is still on the bus here, so its presence alone is not enough: the session must
    // be a Wayland one.
    const std::unique_ptr<GlobalHotkeys> notWayland = systemGlobalHotkeys(QStringLiteral("offscreen"), false, appBus);
    EXPECT_NE(dynamic_cast<NoGlobalHotkeys*>(notWayland.get()), nullptr);

    // No new calls reach the portal after this, and the thread has ended before the portal and the
    // QThread, both local objects, are destroyed.
    portalBus.unregisterObject(QString::fromLatin1(PortalGlobalHotkeys::kPath));
    thread.quit();
    thread.wait();
}

TEST(PortalGlobalHotkeysFallbackTest, WithoutAPortalAWaylandSessionGetsNoHotKeysAndOneWarning)
{
    // The bus itself works; it is only the portal's service name that nobody owns.
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    LoggedLines log;
    const std::unique_ptr<GlobalHotkeys> hotkeys =
        systemGlobalHotkeys(QStringLiteral("wayland"), true, bus.connect(QStringLiteral("app")));
    EXPECT_NE(dynamic_cast<NoGlobalHotkeys*>(hotkeys.get()), nullptr);
    EXPECT_EQ(log.text().count(QStringLiteral("System hot keys unavailable")), 1) << log.text().toStdString();
    hotkeys->registerHotKey(kPlayKey, [] {}); // and registering does not throw

    // No connection was ever opened under this name, so the choice also has to cope with having no
    // bus at all.
    EXPECT_NE(dynamic_cast<NoGlobalHotkeys*>(
                  systemGlobalHotkeys(QStringLiteral("wayland"), true, QDBusConnection(QStringLiteral("none"))).get()),
              nullptr);
}

TEST(WaylandSessionTest, IsToldByTheSessionTypeOrTheWaylandDisplay)
{
    struct Case {
        const char* type;
        const char* display;
        bool wayland;
    };
    // Either sign is enough: an "x11" session type with a Wayland display still counts, while
    // "tty" without one does not.
    for (const Case& c : {Case{"wayland", "", true}, Case{"x11", "wayland-0", true}, Case{"x11", "", false},
                          Case{"", "", false}, Case{"tty", "", false}}) {
        // Starts empty, so the desktop the tests run on has no influence.
        QProcessEnvironment environment;
        // An empty text in the table leaves the variable unset instead of setting it to nothing.
        if (*c.type)
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromLatin1(c.type));
        if (*c.display)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.display));
        EXPECT_EQ(isWaylandSession(environment), c.wayland) << c.type << " " << c.display;
    }
}

} // namespace
} // namespace vantelo::test
