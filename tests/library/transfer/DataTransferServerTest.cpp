/*
 * Drives a real receiver over loopback HTTP, mostly through the steps a sender takes: ask for a
 * code, poll it until the user decides, then post a sealed payload. A code is waiting at first,
 * turns idle when accepted, and ends as success or reject. request() is used where an ordinary
 * client will do, while provenHead() with rawExchange() controls the exact bytes, for replays, old
 * stamps and swapped bodies. Timeouts and polling pauses follow the fixture's fake clock, so a
 * test has to advance it or call driveSender() for them to pass.
 */
#include "TransferFixture.h"

#include "core/text/CommonMessages.h"
#include "server/transfer/TransferRequestCheck.h"
#include "server/transfer/TransferRequestReader.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;
using namespace std::chrono_literals;

namespace {

// bodyOf() skips the four bytes of the blank line that ends the head. Without such a line indexOf
// gives -1 and the result would start at byte 3, so check the status line first.
class DataTransferServerTest : public test::TransferFixture {
protected:
    // The body of a raw answer.
    static QByteArray bodyOf(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }
};

// Durations in coarser units convert to milliseconds as they are passed in, so the result can be
// added directly to a stamp's time.
constexpr qint64 msOf(std::chrono::milliseconds duration)
{
    return duration.count();
}

} // namespace

TEST_F(DataTransferServerTest, EveryRouteButTheIconWantsTheProofAndProvesItsAnswer)
{
    const QString code = issueCode();
    const QByteArray codePath = "/codes/" + code.toUtf8();
    // The poll row carries no sender details in its query. It is answered with 200, but the rows
    // after it still expect no pending code, so such a poll opens no consent panel. The payload
    // row gets 409 because its code is still waiting.
    const struct {
        const char* name;
        QByteArray method;
        QByteArray path;
        QByteArray body;
        int provenStatus;
    } routes[] = {
        {"join", "GET", "/", {}, 200},
        {"codes", "GET", "/codes", {}, 200},
        {"poll", "GET", codePath, {}, 200},
        {"payload of a code not accepted", "POST", "/accept/" + code.toUtf8(), envelope(server->secret(), code, "{}"),
         409},
        {"unknown", "GET", "/nothing", {}, 200},
    };
    for (const auto& route : routes) {
        // The refused attempts come before the valid one, so a change they caused cannot be
        // mistaken for the effect of the proven request.
        for (const Proof proof : {Proof::none, Proof::wrong}) {
            // A proven join announces a device. Left in the list, that entry would fail the check
            // in the next row.
            announcements.clear();
            const HttpResponse refused = request(route.method, route.path, {}, route.body, proof);
            EXPECT_EQ(refused.statusCode, 403) << route.name;
            EXPECT_TRUE(refused.body.isEmpty()) << route.name;
            EXPECT_TRUE(announcements.isEmpty()) << route.name;
            EXPECT_FALSE(server->pendingCode()) << route.name << ": no consent panel";
        }
        const HttpResponse answer = request(route.method, route.path, {}, route.body, Proof::valid);
        EXPECT_EQ(answer.statusCode, route.provenStatus) << route.name;
        // The expected proof is rebuilt from the nonce that request() kept in lastStamp and from
        // the status and body that arrived, so an answer altered on the way or meant for another
        // request would not match.
        const QByteArray expected = TransferKeys(server->secret())
                                        .answerProof(route.method, route.path, {}, lastStamp.nonce, answer.statusCode,
                                                     answer.body);
        EXPECT_TRUE(TransferKeys::proves(answer.headers.value(TransferKeys::kProofHeader), expected)) << route.name;
    }
    EXPECT_EQ(server->codeState(code), DataTransferState::waiting);
    const HttpResponse icon = request("GET", "/favicon.ico", {}, {}, Proof::none);
    EXPECT_EQ(icon.statusCode, 200) << "the icon is open";
    EXPECT_EQ(icon.headers.valueOr("content-type"), "image/x-icon");
    // The length is given because the bytes contain zeros. Built from the bare literal the array
    // would be empty, and startsWith() is true for an empty prefix.
    EXPECT_TRUE(icon.body.startsWith(QByteArray("\0\0\1\0", 4))) << "an icon file";
    EXPECT_EQ(request("GET", "/nothing").body, "Request for \"/nothing\"");
}

TEST_F(DataTransferServerTest, TheJoinAnswerIsTheDescriptorAndAnnouncesTheDevice)
{
    const HttpResponse answer = request("GET", "/");
    const TransferClientInfo info = TransferClientInfo::fromJson(Json::parse(answer.body.toStdString()));
    EXPECT_EQ(info.clientName, "Vantelo");
    EXPECT_EQ(info.friendlyName, server->ownInfo().friendlyName);
    // The literal 2, not kSyncDataVersion, makes a change of the format version show up here.
    EXPECT_EQ(info.syncDataVersion, 2);
    EXPECT_EQ(announcements, QList{Outcome::info(QStringLiteral("A new device has joined"))});
    EXPECT_TRUE(toasts().isEmpty()) << "the page that owns the receiver shows it";
}

TEST_F(DataTransferServerTest, ListensOnlyOnTheShownAddressAndNeverShowsTheSecretInLogs)
{
    EXPECT_TRUE(server->isListening());
    EXPECT_TRUE(server->pairingText().startsWith(QStringLiteral("http://127.0.0.1:%1/#").arg(server->port())));
    QTcpSocket other;
    // On systems where the whole 127 range is loopback, a receiver bound to every interface would
    // accept this connection.
    other.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), server->port());
    EXPECT_TRUE(test::waitUntil([&] { return other.state() == QAbstractSocket::UnconnectedState; }));
    // UnknownSocketError is what a socket reports before anything has failed, so this tells a
    // failed connection from one that was not tried.
    EXPECT_NE(other.error(), QAbstractSocket::UnknownSocketError) << "nothing answers on another address";
    const QString secret = secretText(server->secret());
    // Searching for the first nine characters also catches a log line that prints a shortened
    // secret.
    for (const QString& line : logMessages())
        EXPECT_FALSE(line.contains(secret.left(9))) << line.toStdString();
}

TEST_F(DataTransferServerTest, AcceptedSenderPostsOnceAndTheServerDeliversThenCloses)
{
    auto sending = send(server->pairingText(), QStringLiteral(R"({"servers":[]})"));
    // The code becomes pending when the sender's first poll arrives, and that poll also brings the
    // name compared below.
    ASSERT_TRUE(test::waitUntil([&] { return server->pendingCode().has_value(); }));
    EXPECT_EQ(server->pendingName(), client.ownInfo().friendlyName);
    EXPECT_EQ(busyOpened, 1) << "busy while the code was asked for";
    EXPECT_EQ(busyOpen, 0) << "not while the receiver's user decides";
    server->acceptPendingTransfer(*server->pendingCode());
    // The sender is pausing between two polls on the fake clock and learns of the acceptance at
    // its next poll, so waiting without moving time would not get it there.
    driveSender([&] { return delivered.size() == 1; });
    // The receiver can deliver before its answer has travelled back, so the sender's outcome needs
    // a wait of its own.
    ASSERT_TRUE(test::waitUntil([&] { return sent.has_value(); }));
    EXPECT_EQ(sent, Outcome::success(QStringLiteral("Sent Success")));
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(delivered, QStringList{R"({"servers":[]})"});
    EXPECT_FALSE(server->isListening()) << "one delivery, then the listener closes";
    EXPECT_EQ(client.remainingPolls(), 0);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("数据解密成功")).size(), 1);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("data: ")).size(), 1);
    for (const QString& line : logMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("servers"))) << "no payload in the log: " << line.toStdString();
}

TEST_F(DataTransferServerTest, RejectedSenderFailsWithoutPosting)
{
    auto sending = send(server->pairingText(), QStringLiteral("{}"));
    ASSERT_TRUE(test::waitUntil([&] { return server->pendingCode().has_value(); }));
    // Copied first, because rejecting empties pendingCode() and the state is looked up by code
    // afterwards.
    const QString code = *server->pendingCode();
    server->rejectPendingTransfer(code);
    driveSender([&] { return sent.has_value(); });
    EXPECT_EQ(sent, Outcome::error(msg::sentFailed.text()));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(server->codeState(code), DataTransferState::reject);
    EXPECT_TRUE(logMessagesContaining(QStringLiteral("接收到数据")).isEmpty()) << "no POST reached it";
    EXPECT_FALSE(server->pendingCode());
}

TEST_F(DataTransferServerTest, SilenceGivesUpAfter121PollsAndThePanelGoes100SecondsAfterTheLast)
{
    auto sending = send(server->pairingText(), QStringLiteral("{}"));
    driveSender([&] { return sent.has_value(); });
    EXPECT_EQ(sent, Outcome::error(msg::sentFailed.text()));
    // The receiver logs one consent step per waiting poll, so counting those lines counts the
    // polls.
    EXPECT_EQ(consentSteps(), 121);
    EXPECT_TRUE(logMessagesContaining(QStringLiteral("接收到数据")).isEmpty());
    EXPECT_TRUE(server->pendingCode()) << "the receiver cannot know the sender gave up";
    // 99 seconds leave the panel open and one more makes 100, which closes it. The code is read in
    // between, because pendingCode() is empty afterwards.
    clock->advance(99s);
    EXPECT_TRUE(server->pendingCode());
    const QString code = *server->pendingCode();
    clock->advance(1s);
    EXPECT_FALSE(server->pendingCode());
    EXPECT_EQ(server->codeState(code), DataTransferState::reject);
    EXPECT_EQ(logMessagesContaining(QStringLiteral(") 的数据超时")).size(), 1);
}

TEST_F(DataTransferServerTest, AcceptingACodeNoLongerShownChangesNothing)
{
    const QString first = issueCode();
    const QString second = issueCode();
    poll(first, kSyncDataVersion, "First");
    EXPECT_EQ(server->pendingCode(), first);
    // The latest sender to poll takes over the panel; the first code stays waiting although it is
    // no longer shown.
    poll(second, kSyncDataVersion, "Second");
    EXPECT_EQ(server->pendingName(), "Second");
    // A click can arrive just after the panel has moved on to another sender. The call therefore
    // names the code it means, and does nothing when that is not the pending one.
    server->acceptPendingTransfer(first);
    EXPECT_EQ(server->codeState(first), DataTransferState::waiting);
    EXPECT_EQ(server->codeState(second), DataTransferState::waiting);
    EXPECT_EQ(server->pendingCode(), second) << "the panel still asks about the sender it shows";
}

TEST_F(DataTransferServerTest, AnOlderSenderIsRefusedAndALongOrStrangeNameIsShownPlain)
{
    const QString old = issueCode();
    // The answer to this poll still reads waiting although the code is already rejected, so the
    // refusal has to be read from codeState().
    EXPECT_EQ(poll(old, 1).body, QByteArray(R"({"code":")" + old.toUtf8() + R"(","status":"waiting"})"));
    EXPECT_EQ(server->codeState(old), DataTransferState::reject);
    EXPECT_FALSE(server->pendingCode());
    EXPECT_EQ(logMessagesContaining(QStringLiteral("对方客户端版本过低，无法建立连接")).size(), 1);

    const QString code = issueCode();
    // 50 letters and a line break come out as the first 40 letters, so a sender cannot fill or
    // break up the panel with its name.
    poll(code, kSyncDataVersion, QString(50, QLatin1Char('N')) + QStringLiteral("\n"));
    EXPECT_EQ(server->pendingName(), QString(40, QLatin1Char('N')));
}

TEST_F(DataTransferServerTest, BadPayloadsAre400AndTheCodeIsSpent)
{
    // Polling comes before accepting because only the pending code can be accepted. Each case
    // needs a new code, since a bad payload uses its code up.
    const auto acceptedCode = [&] {
        const QString code = issueCode();
        poll(code);
        server->acceptPendingTransfer(code);
        return code;
    };
    const QByteArray plain = R"({"network":{}})";
    const struct {
        const char* name;
        std::function<QByteArray(const QString& code)> body;
    } cases[] = {
        {"flipped byte",
         [&](const QString& code) {
             Json json = Json::parse(envelope(server->secret(), code, plain).toStdString());
             QByteArray data = QByteArray::fromBase64(QByteArray::fromStdString(json["data"].get<std::string>()));
             // Flipping one bit and encoding again keeps both the base64 and the JSON valid, so
             // only opening the seal can reveal the change.
             data[0] = char(data[0] ^ 1);
             json["data"] = data.toBase64().toStdString();
             return QByteArray::fromStdString(json.dump());
         }},
        {"sealed for another code", [&](const QString&) { return envelope(server->secret(), "other-code", plain); }},
        {"sealed with another secret", [&](const QString& code) { return envelope(QByteArray(32, 's'), code, plain); }},
        {"not base64", [&](const QString&) { return QByteArray(R"({"i":"@@","data":"@@"})"); }},
        {"not an object", [&](const QString&) { return QByteArray("[1]"); }},
    };
    for (const auto& c : cases) {
        // Cleared before the code is issued and accepted, so the exact comparison below also shows
        // that those steps announce nothing.
        announcements.clear();
        const QString code = acceptedCode();
        EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, c.body(code)).statusCode, 400) << c.name;
        EXPECT_EQ(announcements, QList{Outcome::error(QStringLiteral("Failed"))}) << c.name;
        EXPECT_EQ(server->codeState(code), DataTransferState::reject) << c.name;
        // This envelope is a good one, so the 409 comes from the state of the code and not from
        // the payload.
        EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, envelope(server->secret(), code, plain)).statusCode,
                  409)
            << c.name << ": no second try for a spent code";
    }
    // A delivery can follow after the answer, so the event loop runs once more to let a mistaken
    // one appear before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(server->isListening());
}

TEST_F(DataTransferServerTest, ADeliveredCodeCannotBeReplayed)
{
    const QString code = issueCode();
    poll(code);
    server->acceptPendingTransfer(code);
    const QByteArray body = envelope(server->secret(), code, "{}");
    EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, body).statusCode, 200);
    // The 200 can arrive before the payload is handed over, and the replay should meet a receiver
    // that has finished.
    ASSERT_TRUE(test::waitUntil([&] { return delivered.size() == 1; }));
    // request() returns an empty HttpResponse when the error carries no answer, so status 0 stands
    // for a connection that failed.
    EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, body).statusCode, 0) << "the listener is closed";
    EXPECT_EQ(server->codeState(code), DataTransferState::success);
    EXPECT_EQ(delivered.size(), 1);
}

TEST_F(DataTransferServerTest, ABodyOverOneMebibyteIsRefusedUnread)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // The head announces 2097152 bytes, twice the limit, and only 65536 follow, so the answer must
    // rest on the announced length. The request has no stamp either, yet gets 413 and not 403: the
    // size is judged before the proof.
    socket.write("POST /accept/x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2097152\r\n\r\n" + QByteArray(65536, 'x'));
    QByteArray answer;
    ASSERT_TRUE(test::waitUntil([&] {
        answer += socket.readAll();
        return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413 ")) << answer.left(40).toStdString();
}

TEST_F(DataTransferServerTest, PastAThousandCodesTheOldestUnacceptedOnesGoFirst)
{
    const QString first = issueCode();
    const QString second = issueCode();
    const QString third = issueCode();
    // Three codes exist already, and starting at 2 adds kMaxCodes - 2 more. With a limit of 1000
    // that is 3 + 998 = 1001, the most that are held at once.
    for (int i = 2; i < DataTransferServer::kMaxCodes; ++i)
        issueCode();
    EXPECT_EQ(server->codeState(first), DataTransferState::waiting) << "1001 codes are held";
    issueCode();
    EXPECT_FALSE(server->codeState(first)) << "the 1002nd request drops the oldest";
    EXPECT_EQ(server->codeState(second), DataTransferState::waiting) << "and only that one";
    // Polling makes this code the pending one. It is now the oldest, so the next code issued would
    // push it out if pending codes were not spared.
    poll(second);
    ASSERT_EQ(server->pendingCode(), second);
    issueCode();
    EXPECT_EQ(server->codeState(second), DataTransferState::waiting) << "the code the user is asked about stays";
    EXPECT_FALSE(server->codeState(third)) << "the next oldest goes instead";
}

TEST_F(DataTransferServerTest, AFullCodesTableKeepsTheAcceptedCodeAndItsSenderDelivers)
{
    auto sending = send(server->pairingText(), QStringLiteral(R"({"network":{}})"));
    ASSERT_TRUE(test::waitUntil([&] { return server->pendingCode().has_value(); }));
    const QString accepted = *server->pendingCode();
    server->acceptPendingTransfer(accepted);
    // Meanwhile (the sender pauses between polls) the table overflows.
    for (int i = 0; i < DataTransferServer::kMaxCodes + 2; ++i)
        issueCode();
    EXPECT_EQ(server->codeState(accepted), DataTransferState::idle);
    driveSender([&] { return sent.has_value(); });
    ASSERT_EQ(sent, Outcome::success(QStringLiteral("Sent Success")));
    ASSERT_TRUE(test::waitUntil([&] { return !delivered.isEmpty(); }));
    EXPECT_EQ(delivered, QStringList{R"({"network":{}})"});
    EXPECT_EQ(server->codeState(accepted), DataTransferState::success);
}

TEST_F(DataTransferServerTest, AHeadThatFailsIsAnsweredBeforeItsBodyIsSent)
{
    const qint64 mebibyte = TransferRequestReader::kMaxBodySize;
    const TransferStamp used = TransferStamp::fresh({});
    // This request must pass so that its nonce is known to the receiver when a later row uses it
    // again.
    ASSERT_TRUE(rawExchange(provenHead("GET", "/nothing", used)).startsWith("HTTP/1.1 200 "));
    TransferStamp stale = TransferStamp::fresh({});
    // One second beyond the window, so age alone refuses this stamp; its nonce is new and its
    // proof is correct.
    stale.time -= std::chrono::milliseconds(TransferRequestCheck::kWindow + 1s).count();
    const QByteArray noProof = "POST /accept/x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1048576\r\n\r\n";
    const struct {
        const char* name;
        QByteArray head;
    } cases[] = {
        {"no proof", noProof},
        {"a stamp without its proof",
         [&] {
             HttpHeaders headers;
             TransferStamp::fresh({}).writeTo(headers);
             QByteArray head = "POST /accept/x HTTP/1.1\r\nContent-Length: 1048576\r\n";
             for (const auto& [name, value] : headers.fields())
                 head += name + ": " + value + "\r\n";
             return head + "\r\n";
         }()},
        {"proven for another path", [&] {
             QByteArray head = provenHead("POST", "/accept/y", TransferStamp::fresh({}), mebibyte);
             // The proof was made for /accept/y and stays untouched while the request line now
             // names /accept/x, so it fails only because the path is part of what it covers.
             return head.replace("POST /accept/y ", "POST /accept/x ");
         }()},
        {"replayed nonce", provenHead("POST", "/accept/x", [&] {
             // Nonce and time come from the request that passed, but the proof is made anew for
             // this path. It is valid, which leaves the repeated nonce as the reason to refuse.
             TransferStamp again = TransferStamp::fresh({});
             again.nonce = used.nonce;
             again.time = used.time;
             return again;
         }(), mebibyte)},
        {"stamped too long ago", provenHead("POST", "/accept/x", stale, mebibyte)},
    };
    for (const auto& c : cases) {
        // Nothing of the announced mebibyte is sent: the answer must come anyway.
        const QByteArray answer = rawExchange(c.head, true);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 ")) << c.name << ": " << answer.left(40).toStdString();
    }
    // Complements the status check: no row got as far as having its payload taken in.
    EXPECT_TRUE(logMessagesContaining(QStringLiteral("接收到数据")).isEmpty());
}

TEST_F(DataTransferServerTest, ACapturedRequestReplayedIsRefusedNowAndLater)
{
    // Kept as finished bytes, so every exchange below sends the same stamp and the same proof.
    const QByteArray captured = provenHead("GET", "/codes", TransferStamp::fresh({}));
    const QByteArray first = rawExchange(captured);
    ASSERT_TRUE(first.startsWith("HTTP/1.1 200 ")) << first.left(40).toStdString();
    const QString code = QString::fromStdString(Json::parse(bodyOf(first).toStdString())["code"].get<std::string>());
    for (int i = 0; i < 3; ++i) {
        const QByteArray again = rawExchange(captured);
        EXPECT_TRUE(again.startsWith("HTTP/1.1 403 ")) << again.left(40).toStdString();
        EXPECT_FALSE(again.contains("\"code\"")) << "no code for a replay";
    }
    // Past the window the receiver no longer remembers the nonce. The age of the stamp must take
    // over at that point, or an old request would become valid again.
    clock->advance(TransferRequestCheck::kWindow + 1s);
    EXPECT_TRUE(rawExchange(captured).startsWith("HTTP/1.1 403 ")) << "forgotten, but too old";
    // The replays have neither used up nor dropped the code that the first exchange issued.
    EXPECT_EQ(server->codeState(code), DataTransferState::waiting);
    EXPECT_EQ(request("GET", "/codes").statusCode, 200) << "fresh requests still pass";
}

TEST_F(DataTransferServerTest, StampsAreJudgedOnTheSendersClockWithinTheWindow)
{
    const qint64 window = msOf(TransferRequestCheck::kWindow);
    const struct {
        const char* name;
        qint64 shift; // from the sender's own time when it stamped its first request
        bool passes;
    } cases[] = {
        {"just inside the window, before", -window + 1000, true},
        {"just inside the window, after", window - 1000, true},
        {"too long ago", -window - 1000, false},
        {"too far ahead", window + 1000, false},
    };
    // A sender whose clock agrees with the receiver's, one an hour ahead and one a day behind.
    for (const qint64 skew : {qint64(0), qint64(3'600'000), qint64(-86'400'000)}) {
        // Each skew needs a receiver that has not yet seen a sender's clock. `server` and
        // shownTarget must follow the new one, as provenHead() takes the secret from the first and
        // rawExchange() the port from the second. No payload is posted, so there is no delivery
        // callback.
        ownedServer = std::make_unique<DataTransferServer>(QStringList{QStringLiteral("127.0.0.1")}, nullptr);
        server = ownedServer.get();
        shownTarget = *parsePairingText(server->pairingText());
        const auto stampedAt = [&](qint64 shift) {
            TransferStamp stamp = TransferStamp::fresh({});
            stamp.time += skew + shift;
            return stamp;
        };
        // This unshifted request has to come first: it gives the receiver the clock that the
        // shifted stamps are judged by.
        ASSERT_TRUE(rawExchange(provenHead("GET", "/nothing", stampedAt(0))).startsWith("HTTP/1.1 200 ")) << skew;
        for (const auto& c : cases) {
            const QByteArray answer = rawExchange(provenHead("GET", "/nothing", stampedAt(c.shift)));
            EXPECT_TRUE(answer.startsWith(c.passes ? "HTTP/1.1 200 " : "HTTP/1.1 403 "))
                << c.name << ", skew " << skew << ": " << answer.left(40).toStdString();
        }
    }
}

TEST_F(DataTransferServerTest, ABodyOtherThanTheProvenOneIsRefusedAndSpendsNothing)
{
    const QString code = issueCode();
    poll(code);
    server->acceptPendingTransfer(code);
    const QByteArray path = "/accept/" + code.toUtf8();
    const QByteArray body = envelope(server->secret(), code, "{}");
    const QByteArray other = envelope(server->secret(), code, R"({"network":{}})");
    // The stamp covers `body`, while the length and the bytes sent are those of `other`. Both
    // envelopes are sealed correctly for this code, so only the comparison with the stamped body
    // can refuse.
    const QByteArray swapped = rawExchange(provenHead("POST", path, TransferStamp::fresh(body), other.size()) + other);
    EXPECT_TRUE(swapped.startsWith("HTTP/1.1 403 ")) << swapped.left(40).toStdString();
    // Unlike a proven but bad payload, which gets 400 and uses up the code, this refusal leaves it
    // idle. Someone who swaps the body therefore cannot cost the real sender its accepted code.
    EXPECT_EQ(server->codeState(code), DataTransferState::idle);
    const QByteArray proven = rawExchange(provenHead("POST", path, TransferStamp::fresh(body), body.size()) + body);
    EXPECT_TRUE(proven.startsWith("HTTP/1.1 200 ")) << proven.left(40).toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return delivered.size() == 1; }));
    // Only the stamped payload arrives; the swapped one would have shown up here with its network
    // section.
    EXPECT_EQ(delivered, QStringList{"{}"});
}
