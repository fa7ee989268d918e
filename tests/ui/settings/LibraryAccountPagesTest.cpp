/*
 * Drives the alias and password pages of one Subsonic library through their QML fields and models,
 * against a fake server. The stored password starts out different from the one the server accepts,
 * so a save that goes through shows as a changed password and a refused one leaves it alone. Tests
 * open a page by its route, type or call the model, then compare toasts, the router's location,
 * the configuration in memory, the settings file, the secret store and the log. Counting the ping
 * requests the server received tells how many password trials were made.
 */
#include "LibraryPagesFixture.h"

#include "core/logging/Log.h"
#include "ui/settings/LibraryAliasModel.h"
#include "ui/settings/LibraryPasswordModel.h"
#include "ui/settings/LibrarySettingsModel.h"

#include "AccessibleText.h"
#include "fakes/FakeSubsonicServer.h"

#include <QAccessible>

#include <QQuickItem>

namespace vantelo::test {
namespace {

// The alias and password pages of a Subsonic library whose server accepts
// alice with " pw " only (a password with spaces at both ends).
class LibraryAccountPagesTest : public LibraryPagesFixture {
protected:
    void SetUp() override
    {
        LibraryPagesFixture::SetUp();
        loadPages();
        // The logger starts before the library is configured, so that log() can later read what
        // the pages and requests wrote.
        initLogger(true);
        fake.addUser(QStringLiteral("alice"), QStringLiteral(" pw "));
        ServerCredentials user = aliceCredentials();
        user.password = QStringLiteral("old-secret");
        // The tests keep this pointer and read the nickname and credentials through it after a
        // save, without parsing the settings file.
        config = server(MusicServerType::subsonic, fake.baseUrl(), user);
        configure({config});
        screen.router().go(QStringLiteral("/settings"));
    }
    void TearDown() override
    {
        // The base fixture goes first, so whatever its teardown logs still finds a running logger.
        LibraryPagesFixture::TearDown();
        shutdownLogger();
    }
    QString log()
    {
        // Lines may still be buffered, and the password test checks that text is absent. Without
        // the flush such a check could pass just because the line had not been written yet.
        flushLog();
        return loadLatestLog().value_or(QString());
    }
    // Counts both spellings of the endpoint, since a Subsonic client may call it with or without
    // the ".view" suffix. The sum holds whichever one the client uses.
    int pings() const
    {
        return int(fake.requestsTo(QStringLiteral("/rest/ping")).size()
                   + fake.requestsTo(QStringLiteral("/rest/ping.view")).size());
    }
    // Usable while config has current credentials, because the result is dereferenced directly.
    QString storedPassword() const { return currentCredentials(*config)->password; }
    QString base() const { return QStringLiteral("/settings/libraries/") + config->id(); }

    FakeSubsonicServer fake;
    ServerConfigPtr config;
};

TEST_F(LibraryAccountPagesTest, AliasIsTrimmedAndABlankOneFallsBackToTheKindName)
{
    struct Case {
        QString typed;
        std::optional<QString> stored;
        QString title;
    };
    // The rounds share one config and their order matters. The second starts with "Home NAS"
    // stored, so typing three spaces has to clear an existing name: trimmed they are empty, the
    // nickname becomes nullopt and the title falls back to "Subsonic".
    for (const Case& c : {Case{"  Home NAS ", "Home NAS", "Home NAS"}, Case{"   ", std::nullopt, "Subsonic"}}) {
        open(base(), "librarySettingsPage");
        open(base() + QStringLiteral("/nickname"), "libraryAliasPage");
        QQuickItem* field = screen.item(QStringLiteral("libraryAliasField"));
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); })) << "the field takes the focus";
        // The field starts with the stored alias: empty in the first round, "Home NAS" in the
        // second.
        EXPECT_EQ(field->property("text").toString(), config->nickname.value_or(QString()));
        field->setProperty("text", c.typed);
        ToastCenter::instance().clear();
        // Emits the field's signal directly, which runs the same handler as Enter without
        // depending on key delivery.
        QMetaObject::invokeMethod(field, "accepted");
        drainEvents();
        EXPECT_EQ(config->nickname, c.stored);
        EXPECT_EQ(toasts(), QStringList{"Save Success"});
        // Back on the library page, which shows the new title at once.
        EXPECT_EQ(currentLocation(), base());
        EXPECT_EQ(model<LibrarySettingsModel>("librarySettingsPage")->title(), c.title);
        // What the page shows follows too: its title and the Alias row.
        QQuickItem* library = onTop("librarySettingsPage");
        QQuickItem* aliasRow = onTop("libraryAliasRow");
        ASSERT_TRUE(library && aliasRow);
        EXPECT_EQ(library->property("title").toString().toStdString(), c.title.toStdString());
        EXPECT_EQ(aliasRow->property("description").toString().toStdString(),
                  c.stored.value_or(QStringLiteral("Not Set")).toStdString());
        // Reads the file as well as the object: the name must be there after the first round and
        // gone after the second.
        EXPECT_EQ(settingsText().contains(QStringLiteral("Home NAS")), c.stored.has_value());
        screen.router().pop();
    }
}

TEST_F(LibraryAccountPagesTest, OnlyAPasswordTheServerAcceptsIsKeptAndOnlyInTheSecretStore)
{
    open(base() + QStringLiteral("/password"), "libraryPasswordPage");
    QQuickItem* field = screen.item(QStringLiteral("libraryPasswordField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    // 2 is TextInput.Password in Qt Quick.
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "masked";
    EXPECT_TRUE(field->property("inputMethodHints").toInt() & Qt::ImhSensitiveData);
    auto* password = model<LibraryPasswordModel>("libraryPasswordPage");

    // Wrong (the typed text trimmed is not the password): nothing changes, the page stays.
    ToastCenter::instance().clear();
    // Awaiting the task gives its result directly, and the toast and stored password are final
    // when they are compared.
    EXPECT_FALSE(awaitTask(password->saveTask(QStringLiteral("pw"))));
    EXPECT_EQ(toasts(), QStringList{"Wrong password"});
    EXPECT_EQ(storedPassword(), "old-secret");
    EXPECT_EQ(currentLocation(), base() + QStringLiteral("/password"));

    // One trial at a time: a second Save while one runs is ignored.
    const int pingsBefore = pings();
    ToastCenter::instance().clear();
    field->setProperty("text", QStringLiteral(" pw "));
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(readable);
    // The text is set before this check, since an empty field could not reveal anything.
    EXPECT_FALSE(everythingReadable(readable).contains(QStringLiteral(" pw "))) << "reads masked";
    EXPECT_EQ(readable->text(QAccessible::Name), "New password");
    QMetaObject::invokeMethod(field, "accepted");
    // The test processes no events between the signal and this call, so the first trial is still
    // waiting for its answer. One ping and one toast then show that this call started nothing.
    password->save(QStringLiteral(" pw "));
    ASSERT_TRUE(waitUntil([&] { return currentLocation() == QStringLiteral("/settings"); }));
    EXPECT_EQ(pings(), pingsBefore + 1);
    EXPECT_EQ(toasts(), QStringList{"Save Success"});
    EXPECT_EQ(storedPassword(), " pw ") << "kept as typed";
    // Polled, because the secret may reach the store later than the new password reaches the
    // configuration.
    ASSERT_TRUE(waitUntil([&] { return secretOf(config->id()).contains(QStringLiteral(" pw ")); }));

    const QString file = settingsText();
    EXPECT_FALSE(file.contains(QStringLiteral(" pw ")));
    EXPECT_FALSE(file.contains(QStringLiteral("old-secret")));
    const QString written = log();
    // "p=" is the query parameter that carries a password in the Subsonic API. Searching for it
    // also catches a logged request address in which the spaces of " pw " are encoded.
    EXPECT_FALSE(written.contains(QStringLiteral("p=")));
    EXPECT_FALSE(written.contains(QStringLiteral(" pw ")));
    EXPECT_FALSE(written.contains(QStringLiteral("old-secret")));
}

TEST_F(LibraryAccountPagesTest, AnAcceptedTrialWithoutTheAccountsCredentialsStoresNothing)
{
    // The record's account has no credentials of its own (only another user's).
    ServerCredentials other = aliceCredentials();
    other.username = QStringLiteral("bob");
    ServerCredentials alice = aliceCredentials();
    alice.password = QStringLiteral("old-secret");
    NewServerConfigOptions options;
    options.username = QStringLiteral("carol");
    // The account is carol while the list holds just alice and bob, so looking up the account's
    // own credentials finds none.
    const ServerConfigPtr orphan = newServerConfig({alice, other}, config->hosts, MusicServerType::subsonic, options);
    registry.clientDevice()->putServer(orphan);
    serverApi(*orphan, registry.apiFactories(), registry.http()).setLineChosen(true);
    open(QStringLiteral("/settings/libraries/") + orphan->id() + QStringLiteral("/password"), "libraryPasswordPage");
    // The fake server knows no carol and would refuse her. The prepared answers, up to three for
    // either spelling, take the save past the trial to the point where it looks for credentials to
    // update.
    fake.interceptNext(QStringLiteral("/rest/ping"), fake.ok(), 3);
    fake.interceptNext(QStringLiteral("/rest/ping.view"), fake.ok(), 3);
    auto* password = model<LibraryPasswordModel>("libraryPasswordPage");
    ToastCenter::instance().clear();
    EXPECT_FALSE(awaitTask(password->saveTask(QStringLiteral("new-secret"))));
    EXPECT_EQ(toasts(), QStringList{"No login account found for this library"});
    // Goes through alice and bob, because the accepted password must not land in another user's
    // entry.
    for (const ServerCredentials& credentials : orphan->credentials())
        EXPECT_NE(credentials.password, "new-secret") << credentials.username.toStdString();
    EXPECT_FALSE(settingsText().contains(QStringLiteral("new-secret")));
}

TEST_F(LibraryAccountPagesTest, AnUnknownLibrarysPagesOpenEmptyAndSaveNothing)
{
    // No library has the id 404; the page and its model must still exist for the calls below.
    open(QStringLiteral("/settings/libraries/404/nickname"), "libraryAliasPage");
    auto* alias = model<LibraryAliasModel>("libraryAliasPage");
    EXPECT_TRUE(alias->initialText().isEmpty());
    EXPECT_FALSE(alias->save(QStringLiteral("x")));
    open(QStringLiteral("/settings/libraries/404/password"), "libraryPasswordPage");
    // An unchanged count shows that the save gave up before contacting the server.
    const int before = pings();
    EXPECT_FALSE(awaitTask(model<LibraryPasswordModel>("libraryPasswordPage")->saveTask(QStringLiteral(" pw "))));
    EXPECT_EQ(pings(), before);
    // Toasts were not cleared within this test, so the empty list covers the alias save as well as
    // the password save.
    EXPECT_EQ(toasts(), QStringList{});
}

} // namespace
} // namespace vantelo::test
