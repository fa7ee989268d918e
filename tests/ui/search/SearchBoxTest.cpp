/*
 * Drives the sidebar's search box through real key presses and checks where the text ends up: in
 * the router's location, in the history or with another device. A plain keyword is remembered and
 * opens its search page, while a pairing text starts a request to the device it names and ends in
 * the transfer page or a toast. The fixture joins a screen, a settings record for the history and
 * a receiving device. Tests return the router to "/" before each entry, because leaving "/" is the
 * sign that the box has acted.
 */
#include "core/text/ToastCenter.h"
#include "library/search/SearchHistory.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/transfer/TransferResponder.h"
#include "ui/search/SearchBoxModel.h"

#include "tests/library/transfer/TransferFixture.h"
#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The sidebar's box on screen with a history of its own, beside a receiving
// device on 127.0.0.1 (the fixture's `server`).
class SearchBoxTest : public test::TransferFixture {
protected:
    void SetUp() override
    {
        // The holder needs a record before the box is given the history, and the box needs the
        // history before the page that shows it is loaded.
        history.set(ObservableValue<MusicServerSettings>{});
        box().setHistory(&history);
        ASSERT_TRUE(screen.load(QStringLiteral("ui/search/SearchBox.qml"))) << screen.errors().toStdString();
        field = screen.item(QStringLiteral("searchBoxField"));
        ASSERT_NE(field, nullptr);
        // Typed keys go to the item with the focus, so the field must have it before a test types.
        field->forceActiveFocus();
        screen.router().go(QStringLiteral("/"));
    }
    // The box was given a plain pointer to a member of this fixture, so it is taken back before
    // the fixture goes away.
    void TearDown() override { box().setHistory(nullptr); }

    SearchBoxModel& box() { return *screen.pageShell().searchBox(); }
    QStringList remembered() const { return searchHistory(history); }
    void setHistory(const QStringList& entries)
    {
        // Changes a copy and sets it as a whole: the other settings keep their values, and
        // observers see a single change.
        MusicServerSettings record = history.get().value();
        record.searchHistory = entries;
        history.get().set(record);
    }
    // Types `text` and presses Enter; waits for the box to finish with it.
    void enter(const QString& text)
    {
        screen.type(text);
        screen.pressKey(Qt::Key_Return);
        // Either sign ends the wait, so both must be absent at the start: the router at "/" and no
        // toast left from an earlier entry. Otherwise the wait returns at once and the checks run
        // too early.
        test::waitUntil([&] { return screen.router().currentLocation() != QStringLiteral("/")
                                     || ToastCenter::instance().rowCount() > 0; });
        test::drainEvents();
    }
    QString location() { return screen.router().currentLocation(); }

    ServerSettingsSections serverSections;
    SearchHistoryHolder& history = serverSections.musicServer;
    test::QmlScreen screen{QSize(240, 400)};
    QQuickItem* field = nullptr;
};

} // namespace

// Typing alone does nothing; Enter remembers a keyword and opens its page;
// an empty Enter opens the page without one and remembers nothing.
TEST_F(SearchBoxTest, EnterSearchesAndRemembersTheKeyword)
{
    screen.type(QStringLiteral("abc"));
    test::drainEvents();
    EXPECT_EQ(location(), QStringLiteral("/")) << "no Enter, no search";
    EXPECT_TRUE(remembered().isEmpty());

    screen.pressKey(Qt::Key_Return);
    test::waitUntil([&] { return location() != QStringLiteral("/"); });
    EXPECT_EQ(screen.router().currentName(), QStringLiteral("searchKeyword"));
    EXPECT_EQ(location(), QStringLiteral("/search/abc"));
    EXPECT_EQ(remembered(), QStringList{QStringLiteral("abc")});

    // The expected history is cumulative, newest first, so the rows depend on "abc" from above and
    // on their order. The slash of "AC/DC" is written as %2F, which keeps the keyword in one path
    // segment.
    const struct {
        const char* typed;
        const char* location;
        QStringList history;
    } cases[] = {
        {"AC/DC", "/search/AC%2FDC", {"AC/DC", "abc"}},
        {"", "/search", {"AC/DC", "abc"}},
    };
    for (const auto& c : cases) {
        screen.router().go(QStringLiteral("/"));
        // Typing adds to what the field holds, so the text of the previous round has to go first.
        field->setProperty("text", QString());
        enter(QString::fromUtf8(c.typed));
        EXPECT_EQ(location(), QString::fromLatin1(c.location)) << c.typed;
        EXPECT_EQ(remembered(), c.history) << c.typed;
    }
}

// Another device's pairing text asks that device and is never searched,
// remembered or written into a location: a compatible receiver opens the
// sending data page (the text rides in the route's extra value), a newer one
// and one that is gone are told by a toast.
TEST_F(SearchBoxTest, APairingTextAsksTheDeviceAndIsNeverSearched)
{
    // A copy of the receiver's own details with the version raised by one, so the version is what
    // makes this device incompatible.
    TransferClientInfo newer = server->ownInfo();
    newer.syncDataVersion = kSyncDataVersion + 1;
    const QByteArray newerSecret(32, 'n');
    // The answer carries a proof made with the secret from this device's pairing text. It covers
    // the request, its nonce, the status and the body, so the 200 and the body given here must be
    // exactly those sent.
    TransferResponder newerDevice([&](const ReceivedRequest& r) {
        const QByteArray body = QByteArray::fromStdString(newer.toJson().dump());
        return TransferAnswer{200, "application/json", body,
                              {{TransferKeys::kProofHeader,
                                TransferKeys(newerSecret).answerProof(r.method, r.path, r.query,
                                                                      r.headers.valueOr(TransferStamp::kNonceHeader),
                                                                      200, body)}}};
    });
    ASSERT_TRUE(newerDevice.listen(QHostAddress::LocalHost));
    quint16 deadPort = 0;
    {
        // Takes a port the system had free and closes it at the end of the block, so that nothing
        // in this test listens there when the box asks.
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        deadPort = gone.serverPort();
    }

    const QString peerText = server->pairingText();
    const struct {
        const char* name;
        QString text;
        bool opensTransfer;
        QString toast;
    } cases[] = {
        {"peer", peerText, true, QString()},
        {"lowVersion", pairingText(QHostAddress::LocalHost, newerDevice.port(), newerSecret), false,
         QStringLiteral("The current client version is too low")},
        {"dead", pairingText(QHostAddress::LocalHost, deadPort, QByteArray(32, 'd')), false,
         QStringLiteral("Unable to perform this operation")},
    };
    for (const auto& c : cases) {
        screen.router().go(QStringLiteral("/"));
        field->setProperty("text", QString());
        // The toasts are shared by the whole process; a leftover would end the wait in enter() and
        // be read as this row's message.
        ToastCenter::instance().clear();
        enter(c.text);
        EXPECT_EQ(ToastCenter::instance().rowCount() > 0 ? ToastCenter::instance().messageAt(0) : QString(), c.toast)
            << c.name;
        EXPECT_TRUE(remembered().isEmpty()) << c.name;
        EXPECT_FALSE(ToastCenter::instance().loadingVisible()) << c.name << ": the overlay closes";
        // The part after "#" is the secret.
        EXPECT_FALSE(location().contains(c.text.section(u'#', 1))) << c.name << ": the secret stays out of the location";
        if (!c.opensTransfer) {
            EXPECT_EQ(location(), QStringLiteral("/")) << c.name;
            continue;
        }
        const QUrl opened(location());
        EXPECT_EQ(opened.path(), QStringLiteral("/data_transfer"));
        // Fully decoded, so the target address is compared as plain text and not in its
        // percent-encoded form.
        const QList<std::pair<QString, QString>> query = QUrlQuery(opened).queryItems(QUrl::FullyDecoded);
        EXPECT_EQ(query, (QList<std::pair<QString, QString>>{{"targetUrl", shownTarget.baseText()},
                                                             {"targetName", server->ownInfo().friendlyName},
                                                             {"isSender", "true"}}));
        EXPECT_EQ(screen.router().stack().back().extra.toString(), peerText.trimmed()) << "the text rides along unrouted";
    }
}

// The drop-down offers the history, five rows at a time; a chosen entry moves
// to the front (one already there leaves it as it is) and opens its page.
TEST_F(SearchBoxTest, TheDropDownOffersTheHistory)
{
    // Seven entries, two more than fit, so the height check below can tell five visible rows from
    // a list that grows with its content.
    setHistory({"one", "two", "three", "four", "five", "six", "seven"});
    QQuickItem* dropDown = nullptr;
    screen.pressKey(Qt::Key_Down);
    ASSERT_TRUE(test::waitUntil([&] {
        dropDown = screen.item(QStringLiteral("searchBoxResults"));
        return dropDown && dropDown->isVisible();
    }));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dropDown);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Search History"));
    const QList<QQuickItem*> entries = screen.items(QStringLiteral("searchBoxEntry"));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_DOUBLE_EQ(dropDown->height(), 5 * entries.first()->height()) << "five rows show at a time";
    EXPECT_TRUE(dropDown->hasActiveFocus());

    // Return takes the current row, which is the first one when the list has just opened.
    screen.pressKey(Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(location(), QStringLiteral("/search/one"));
    EXPECT_EQ(remembered().first(), QStringLiteral("one")) << "already first: unchanged";
    EXPECT_EQ(remembered().size(), 7);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("one"));

    screen.router().go(QStringLiteral("/"));
    field->forceActiveFocus();
    // The field still holds "one" from the choice before, yet "three" is offered: the list shows
    // the history and is not narrowed by the text.
    screen.pressKey(Qt::Key_Down);
    QQuickItem* third = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        third = screen.item(QStringLiteral("searchBoxEntry"), QStringLiteral("three"));
        return third && third->isVisible();
    }));
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(third);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("three"));
    // Chosen through the accessibility action this time, which must have the same effect as the
    // key.
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
    EXPECT_EQ(location(), QStringLiteral("/search/three"));
    EXPECT_EQ(remembered().mid(0, 3), (QStringList{"three", "one", "two"}));
}
