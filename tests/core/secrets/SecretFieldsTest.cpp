/*
 * Covers how a record's secret texts are kept apart from the record itself. A field table extracts
 * them into a JSON object, blanks them in the written record and fills them back in after reading.
 * The last test carries such objects through a SecretStore as JSON text under a key. Comparisons
 * use dumped text in places, so key order matters there too.
 */
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretFields.h"
#include "core/secrets/SecretStore.h"

#include "EventLoop.h"
#include "TestSecrets.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

// `label` is not in the field table below, so it stays readable in the written record.
struct Session {
    QString sid;
    std::optional<QString> did;
    QString label;
    bool operator==(const Session&) const = default;
};

// Offers the table each shape it handles: a plain text, an optional text and an optional nested
// record. `user` is left out of the table as no secret.
struct Login {
    QString user;
    QString password;
    std::optional<QString> token;
    std::optional<Session> session;
    bool operator==(const Login&) const = default;
};

const SecretFields<Login>& loginSecrets()
{
    // Built on first use and then shared, so the returned reference stays valid for the whole run.
    // The nested table describes Session by itself, and `part` ties it to the member.
    static const SecretFields<Login> fields =
        SecretFields<Login>()
            .text("password", &Login::password)
            .text("token", &Login::token)
            .part("session", &Login::session,
                  SecretFields<Session>().text("sid", &Session::sid).text("did", &Session::did));
    return fields;
}

} // namespace

TEST(SecretFields, SplitBlankedAndRestored)
{
    // `did` is unset, so the extracted object has no key for it, not even a null.
    const Login login{"alice", "pw", "tok", Session{"sid-1", std::nullopt, "desk"}};
    EXPECT_EQ(loginSecrets().of(login).dump(), R"({"password":"pw","token":"tok","session":{"sid":"sid-1"}})");

    // The written record keeps every key in place: texts become "", optional texts null.
    Json written = Json::parse(R"({"user":"alice","password":"pw","token":"tok",)"
                               R"("session":{"sid":"sid-1","did":"d","label":"desk"}})");
    loginSecrets().blank(written);
    EXPECT_EQ(written.dump(),
              R"({"user":"alice","password":"","token":null,"session":{"sid":"","did":null,"label":"desk"}})");
    // A part that is null stays null; blanking does not turn it into an object with empty texts.
    Json withoutPart = Json::parse(R"({"password":"pw","session":null,"token":"tok"})");
    loginSecrets().blank(withoutPart);
    EXPECT_EQ(withoutPart.dump(), R"({"password":"","session":null,"token":null})");

    // Read back without its secrets, the record is completed from the secret store's object.
    Login read{"alice", "", std::nullopt, Session{"", std::nullopt, "desk"}};
    loginSecrets().restore(read, Json::parse(loginSecrets().of(login).dump()));
    EXPECT_EQ(read, login);
}

TEST(SecretFields, EmptyTextsAreNoSecretsAndTheRecordsOwnWin)
{
    EXPECT_EQ(loginSecrets().of(Login{"bob", "", QString(), std::nullopt}), Json::object());
    EXPECT_EQ(loginSecrets().of(Login{"bob", "", std::nullopt, Session{"", QString(), "x"}}), Json::object())
        << "a part without secrets is left out";

    // The token here is set but empty, unlike a missing one; restoring treats both as open to the
    // stored value.
    Login own{"bob", "mine", QString(), std::nullopt};
    loginSecrets().restore(own, Json::parse(R"({"password":"stored","token":"t","session":{"sid":"s"}})"));
    EXPECT_EQ(own.password, "mine");
    EXPECT_EQ(own.token, "t") << "an empty text counts as none";
    EXPECT_EQ(own.session, std::nullopt) << "a part the record lacks is not made up";

    // Stored JSON of the wrong shape: a text, an array, and an object whose members have the wrong
    // type or are empty. None may throw or alter the record.
    for (const char* stored : {R"("text")", R"([1])", R"({"password":5,"token":"","session":"s"})"}) {
        SCOPED_TRACE(stored);
        // The session is present but empty, so that the malformed "session" value is really tried
        // against it.
        Login blank{"bob", "", std::nullopt, Session{}};
        loginSecrets().restore(blank, Json::parse(stored));
        EXPECT_EQ(blank, (Login{"bob", "", std::nullopt, Session{}}));
    }
}

TEST(SecretFields, StoredUnderTheirKeyAndRemovedWhenNone)
{
    MemorySecretBackend keyring;
    SecretStore store(std::make_unique<test::KeyringView>(keyring), nullptr);
    storeSecrets(store, QStringLiteral("server/1"), Json{{"password", "pw"}});
    // storeSecrets gives nothing to await here, so its write is run to the end through the event
    // loop.
    test::drainEvents();
    EXPECT_EQ(keyring.entries().value("server/1"), R"({"password":"pw"})");
    EXPECT_EQ(awaitTask(storedSecrets(store, QStringLiteral("server/1"))), (Json{{"password", "pw"}}));

    // An empty object removes the entry instead of storing "{}", so dropping the last secret
    // leaves nothing behind in the keyring.
    storeSecrets(store, QStringLiteral("server/1"), Json::object());
    test::drainEvents();
    EXPECT_FALSE(keyring.entries().contains("server/1"));
    EXPECT_EQ(awaitTask(storedSecrets(store, QStringLiteral("server/1"))), Json::object());

    // Written past storeSecrets to plant text that does not parse; reading it yields no secrets
    // rather than an error.
    awaitTask(store.write(QStringLiteral("server/2"), QStringLiteral("not json")));
    EXPECT_EQ(awaitTask(storedSecrets(store, QStringLiteral("server/2"))), Json::object());
}
