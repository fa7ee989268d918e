/*
 * Runs the sending side of a transfer against two kinds of receiver: the fixture's real one and a
 * TransferResponder whose lambda writes each answer by hand. The client is given a pairing text
 * holding address and secret, and believes an answer when its proof matches the method, path,
 * query, nonce, status and body. A lambda that signs over exactly those values is believed;
 * changing one of them, or the secret, shows which check refuses. The tests then look at the
 * returned state or Outcome, the busy counters of the fixture and the log.
 */
#include "TransferFixture.h"

#include "core/text/CommonMessages.h"
#include "library/transfer/OpenTransferTarget.h"
#include "server/transfer/TransferResponder.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

class DataTransferClientTest : public test::TransferFixture {};

// The nonce a fake receiver's answer proof is bound to.
QByteArray nonceOf(const ReceivedRequest& request)
{
    // The client picks this value per request, so a proof computed over it fits the answer to that
    // request and no other.
    return request.headers.valueOr(TransferStamp::kNonceHeader);
}

} // namespace

TEST_F(DataTransferClientTest, ABadPairingTextSendsNothing)
{
    // The listener accepts and counts but answers nothing, so an attempt to reach this port shows
    // up as a connection even if the client then reports a failure.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] { ++connections; });
    const QString port = QString::number(listener.serverPort());
    const QString secret = secretText(server->secret());
    // Each text departs from the accepted form in one way: a host name instead of an address, a
    // public address, IPv6, a foreign host with the loopback address hidden in the query, https, a
    // secret cut to 30 characters, and no secret at all.
    const QString texts[] = {
        "http://localhost:" + port + "/#" + secret,
        "http://8.8.8.8:" + port + "/#" + secret,
        "http://[::1]:" + port + "/#" + secret,
        "http://evil.example/?127.0.0.1:" + port,
        "https://127.0.0.1:" + port + "/#" + secret,
        "http://127.0.0.1:" + port + "/#" + secret.left(30),
        "http://127.0.0.1:" + port,
    };
    for (const QString& text : texts) {
        const TransferProbeResult probe = awaitTask(client.probeTransferTarget(text));
        EXPECT_EQ(probe.status, DataTransferState::unsupported) << text.toStdString();
        EXPECT_EQ(awaitTask(client.sendTransferData(text, "{}", busy())), Outcome::error(msg::sentFailed.text()))
            << text.toStdString();
    }
    // newConnection is emitted from the event loop. Without this turn a connection still waiting
    // there would go uncounted, and the zero below would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(busyOpened, 0) << "no code is asked for";
}

TEST_F(DataTransferClientTest, AProvenReceiverIsFoundByName)
{
    const TransferProbeResult probe = awaitTask(client.probeTransferTarget(server->pairingText()));
    // An empty status means the receiver can be used; a state is filled in only for a refusal,
    // which is why the cases of the next test hold an optional.
    EXPECT_EQ(probe.status, std::nullopt);
    EXPECT_EQ(probe.name, server->ownInfo().friendlyName);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("发现目标设备：")).size(), 1);
}

TEST_F(DataTransferClientTest, AnUnprovenOrForeignOrNewerReceiverIsNotUsed)
{
    TransferClientInfo newer = server->ownInfo();
    newer.syncDataVersion = kSyncDataVersion + 1;
    TransferClientInfo foreign = server->ownInfo();
    // The rest of the descriptor stays that of the real receiver, so the client name is the one
    // thing left to refuse.
    foreign.clientName = QStringLiteral("Other");
    const QByteArray secret(32, 'q');
    const struct {
        const char* name;
        std::function<TransferAnswer(const ReceivedRequest&)> answer;
        std::optional<DataTransferState> status;
    } cases[] = {
        {"no proof",
         [&](const ReceivedRequest&) { return TransferAnswer{200, "application/json", QByteArray::fromStdString(server->ownInfo().toJson().dump()), {}}; },
         DataTransferState::unsupported},
        {"another secret's proof",
         [&](const ReceivedRequest& r) {
             // The body is dumped once and used for both the proof and the answer, because the
             // proof covers the exact bytes.
             const QByteArray body = QByteArray::fromStdString(server->ownInfo().toJson().dump());
             return TransferAnswer{200, "application/json", body,
                                   {{TransferKeys::kProofHeader, TransferKeys(QByteArray(32, 'z')).answerProof(r.method, r.path, r.query, nonceOf(r), 200, body)}}};
         },
         DataTransferState::unsupported},
        {"a proof of the answer to another request",
         [&](const ReceivedRequest& r) {
             const QByteArray body = QByteArray::fromStdString(server->ownInfo().toJson().dump());
             // The secret is right here and only the nonce differs from the one in the request, so
             // this row fails if the client stops tying answers to its own nonce.
             const QByteArray otherNonce(32, '0');
             return TransferAnswer{200, "application/json", body,
                                   {{TransferKeys::kProofHeader, TransferKeys(secret).answerProof(r.method, r.path, r.query, otherNonce, 200, body)}}};
         },
         DataTransferState::unsupported},
        {"another product",
         [&](const ReceivedRequest& r) {
             const QByteArray body = QByteArray::fromStdString(foreign.toJson().dump());
             return TransferAnswer{200, "application/json", body,
                                   {{TransferKeys::kProofHeader, TransferKeys(secret).answerProof(r.method, r.path, r.query, nonceOf(r), 200, body)}}};
         },
         DataTransferState::unsupported},
        {"a newer format",
         [&](const ReceivedRequest& r) {
             // This answer is fully proven, so the client can believe the version it reads and
             // return lowVersion. An unproven descriptor gives unsupported whatever it contains.
             const QByteArray body = QByteArray::fromStdString(newer.toJson().dump());
             return TransferAnswer{200, "application/json", body,
                                   {{TransferKeys::kProofHeader, TransferKeys(secret).answerProof(r.method, r.path, r.query, nonceOf(r), 200, body)}}};
         },
         DataTransferState::lowVersion},
    };
    for (const auto& c : cases) {
        // A new responder per case gets its own port. The pairing text carries `secret` in every
        // case, so the client checks against that one even where the lambda signs with another.
        TransferResponder fake(c.answer);
        ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
        const QString text = pairingText(QHostAddress::LocalHost, fake.port(), secret);
        EXPECT_EQ(awaitTask(client.probeTransferTarget(text)).status, c.status) << c.name;
    }
}

TEST_F(DataTransferClientTest, SentSuccessNeedsAProvenOkToThePost)
{
    // A receiver that proves every answer but refuses the payload.
    const QByteArray secret(32, 'r');
    // The lambda captures the keys by reference, so they are declared before the responder and
    // destroyed after it.
    const TransferKeys keys(secret);
    TransferResponder fake([&](const ReceivedRequest& r) {
        QByteArray body;
        int status = 200;
        // The script lets the sender get as far as its POST: a code is issued, the first poll
        // already reports idle, which is the state of an accepted code, and whatever else is asked
        // gets a 500.
        if (r.path == "/codes")
            body = R"({"code":"c0de","status":"waiting"})";
        else if (r.path.startsWith("/codes/"))
            body = R"({"code":"c0de","status":"idle"})";
        else
            status = 500;
        // The status is part of the proof, so the client receives a genuine refusal here and not
        // an answer it must discard as unproven.
        return TransferAnswer{status, "application/json", body,
                              {{TransferKeys::kProofHeader, keys.answerProof(r.method, r.path, r.query, nonceOf(r), status, body)}}};
    });
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
    const QString text = pairingText(QHostAddress::LocalHost, fake.port(), secret);
    EXPECT_EQ(awaitTask(client.sendTransferData(text, "{}", busy())), Outcome::error(msg::sentFailed.text()));
    EXPECT_TRUE(toasts().isEmpty()) << "the caller shows the outcome";
    EXPECT_EQ(busyOpened, 1) << "busy while the code is asked for";
    // The handle from busy() lowers this count in its deleter, so zero shows that no handle
    // outlived the failed send.
    EXPECT_EQ(busyOpen, 0);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("发送数据失败：")).size(), 1);
}

TEST_F(DataTransferClientTest, PollAnswersEndThePollAsTheyShould)
{
    const QByteArray secret(32, 'p');
    const TransferKeys keys(secret);
    // Captured by reference and replaced before each case, which lets one responder serve every
    // poll answer.
    QByteArray pollBody;
    TransferResponder fake([&](const ReceivedRequest& r) {
        return TransferAnswer{200, "application/json", pollBody,
                              {{TransferKeys::kProofHeader, keys.answerProof(r.method, r.path, r.query, nonceOf(r), 200, pollBody)}}};
    });
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
    const PairingTarget target = *parsePairingText(pairingText(QHostAddress::LocalHost, fake.port(), secret));
    // Only idle lets the sender go on. A success it did not cause, a status that is a number, an
    // array and text that is not JSON all end as reject, so a strange answer cannot lead to a
    // POST.
    const struct {
        QByteArray body;
        DataTransferState state;
    } cases[] = {
        {R"({"status":"idle"})", DataTransferState::idle},
        {R"({"status":"success"})", DataTransferState::reject},
        {R"({"status":5})", DataTransferState::reject},
        {R"([])", DataTransferState::reject},
        {"not json", DataTransferState::reject},
    };
    for (const auto& c : cases) {
        pollBody = c.body;
        EXPECT_EQ(awaitTask(client.pollPairingStatus(target, "c0de", 120)), c.state) << c.body.toStdString();
        // 120 was passed in, yet the count must read zero afterwards: a poll that ends early
        // clears what was left.
        EXPECT_EQ(client.remainingPolls(), 0);
    }
}

TEST_F(DataTransferClientTest, OpeningATargetGivesTheRouteWithoutTheSecretOrTheRightOutcome)
{
    int busy = 0;
    int busySteps = 0;
    // `busySteps` only grows and tells how often the scope was opened, while `busy` falls again on
    // release. A shared_ptr built from a null pointer with a deleter still runs that deleter when
    // its last copy goes, so no object is needed.
    const BusyScope probing = [&busy, &busySteps] {
        ++busy;
        ++busySteps;
        return std::shared_ptr<void>(nullptr, [&busy](void*) { --busy; });
    };
    const WithOutcome<std::optional<TransferRouteArgs>> opened =
        awaitTask(openTransferTarget(client, server->pairingText(), probing));
    EXPECT_EQ(busySteps, 1);
    EXPECT_EQ(busy, 0) << "busy only while probing";
    EXPECT_TRUE(opened.outcome.isNone());
    const std::optional<TransferRouteArgs>& route = opened.value;
    ASSERT_TRUE(route);
    // The URL stops after the port, without the fragment that holds the secret. The full text
    // travels in the separate pairingText field.
    EXPECT_EQ(route->targetUrl, QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
    EXPECT_EQ(route->targetName, server->ownInfo().friendlyName);
    EXPECT_EQ(route->pairingText, server->pairingText());

    // A host name without a secret is refused as unsupported, which becomes the general error
    // text. The call also passes no busy scope, so that argument may be left out.
    const WithOutcome<std::optional<TransferRouteArgs>> unknown =
        awaitTask(openTransferTarget(client, QStringLiteral("http://nas.local:8080/")));
    EXPECT_FALSE(unknown.value);
    EXPECT_EQ(unknown.outcome, Outcome::error(QStringLiteral("Unable to perform this operation")));

    const QByteArray secret(32, 'v');
    TransferClientInfo newer = server->ownInfo();
    newer.syncDataVersion = kSyncDataVersion + 1;
    // The descriptor is proven and differs only in its version, so the outcome must name the
    // version instead of the general error above.
    TransferResponder fake([&](const ReceivedRequest& r) {
        const QByteArray body = QByteArray::fromStdString(newer.toJson().dump());
        return TransferAnswer{200, "application/json", body,
                              {{TransferKeys::kProofHeader, TransferKeys(secret).answerProof(r.method, r.path, r.query, nonceOf(r), 200, body)}}};
    });
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
    const WithOutcome<std::optional<TransferRouteArgs>> newerFormat =
        awaitTask(openTransferTarget(client, pairingText(QHostAddress::LocalHost, fake.port(), secret)));
    EXPECT_FALSE(newerFormat.value);
    EXPECT_EQ(newerFormat.outcome, Outcome::error(QStringLiteral("The current client version is too low")));
}
