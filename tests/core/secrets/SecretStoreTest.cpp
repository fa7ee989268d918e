/*
 * Tests SecretStore over an in-memory keyring, then the desktop keyring backend directly. The
 * keyring object lives outside the stores, which reach it through a view, so a test can replace
 * the store or make the service unavailable and still inspect what was written. Calls are
 * asynchronous and are awaited one by one. The keyring test adapts to its environment: it expects
 * unavailability, skips, or does a full round trip.
 */
#include "core/secrets/KeychainSecretBackend.h"
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"

#include "EventLoop.h"
#include "TestSecrets.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

TEST(SecretStore, SecretsSurviveARestartThroughTheBackend)
{
    MemorySecretBackend keyring;
    {
        // The scope ends this store before the next one is made, so whatever the second store
        // reads must have come from the keyring.
        SecretStore run(std::make_unique<test::KeyringView>(keyring), nullptr);
        awaitTask(run.write("server/1", "pw"));
        awaitTask(run.write("server/2", "other"));
        awaitTask(run.remove("server/2"));
    }
    SecretStore next(std::make_unique<test::KeyringView>(keyring), nullptr);
    EXPECT_EQ(awaitTask(next.read("server/1")), QStringLiteral("pw"));
    EXPECT_EQ(awaitTask(next.read("server/2")), std::nullopt);
    EXPECT_FALSE(next.runOnly());
}

TEST(SecretStore, WithoutASecretServiceSecretsLastForTheRunAndTheUserIsToldOnce)
{
    MemorySecretBackend keyring;
    // Set before the store's first call, so it meets the missing service from the start.
    keyring.setAvailable(false);
    int notices = 0;
    SecretStore run(std::make_unique<test::KeyringView>(keyring), [&] { ++notices; });
    EXPECT_EQ(awaitTask(run.read("server/1")), std::nullopt);
    awaitTask(run.write("server/1", "pw"));
    awaitTask(run.write("custom_api", "key"));
    EXPECT_TRUE(run.runOnly());
    // A read and two writes have gone by without a service, yet the callback ran once.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(awaitTask(run.read("server/1")), QStringLiteral("pw")) << "kept for this run";
    EXPECT_TRUE(keyring.entries().isEmpty()) << "nothing is written anywhere else";

    // A service that comes back later in the run is not used again: the user was told.
    keyring.setAvailable(true);
    // The new value stays within the store: writing it to the keyring now would contradict the
    // notice already given.
    awaitTask(run.write("server/1", "pw2"));
    EXPECT_TRUE(keyring.entries().isEmpty());
    EXPECT_EQ(notices, 1);
}

TEST(SecretStore, FourLanguageNotice)
{
    EXPECT_FALSE(secretsKeptForThisRunOnly.id().isEmpty());
    EXPECT_FALSE(secretsKeptForThisRunOnly.text().isEmpty());
}

// The desktop keyring itself: without a session bus every job reports the
// service unavailable; under `dbus-run-session` with an unlocked
// gnome-keyring a secret round-trips.
TEST(KeychainSecretBackend, DesktopKeyring)
{
    KeychainSecretBackend keychain;
    // No session bus address means there is no service to reach, so the outcome is fixed and the
    // round trip is left out.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        EXPECT_EQ(awaitTask(keychain.write("vantelo-test", "secret")), SecretStatus::unavailable);
        EXPECT_EQ(awaitTask(keychain.read("vantelo-test")).status, SecretStatus::unavailable);
        return;
    }
    // This first write also probes the keyring: unavailable skips the test, while any other
    // failure fails it below.
    const SecretStatus written = awaitTask(keychain.write("vantelo-test", "secret"));
    if (written == SecretStatus::unavailable)
        GTEST_SKIP() << "a session bus without an unlocked keyring";
    ASSERT_EQ(written, SecretStatus::ok);
    const SecretRead read = awaitTask(keychain.read("vantelo-test"));
    EXPECT_EQ(read.status, SecretStatus::ok);
    EXPECT_EQ(read.value, QStringLiteral("secret"));
    // Removing is part of the check and also keeps the test's entry from staying behind in a real
    // keyring.
    EXPECT_EQ(awaitTask(keychain.remove("vantelo-test")), SecretStatus::ok);
    EXPECT_EQ(awaitTask(keychain.read("vantelo-test")).status, SecretStatus::notFound);
}
