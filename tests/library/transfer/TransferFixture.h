#pragma once

#include "core/settings/CustomApiConfig.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/AppBloc.h"
#include "core/text/ToastCenter.h"
#include "library/transfer/DataTransferClient.h"
#include "library/transfer/DataTransferServer.h"
#include "model/outcome/Outcome.h"
#include "server/http/HttpClient.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/transfer/PairingText.h"
#include "server/transfer/TransferEnvelope.h"
#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferStamp.h"

#include "EventLoop.h"
#include "FakeServerApi.h"
#include "tests/core/settings/SettingsFixture.h"

#include <QTcpSocket>

namespace vantelo::test {

// A server record of the profile, with a password.
inline ServerConfigPtr transferRecord(const char* id, MusicServerType kind, std::optional<QString> nickname = std::nullopt)
{
    NewServerConfigOptions options;
    options.id = QString::fromLatin1(id);
    options.nickname = std::move(nickname);
    ServerCredentials user;
    user.username = QStringLiteral("alice");
    user.password = QStringLiteral("pw-") + QString::fromLatin1(id);
    return newServerConfig({user}, {HostInfo{"http://192.168.1.9:4533/", true, false, std::nullopt}}, kind, options);
}

// A receiver on 127.0.0.1 and a sender in the same process, on the fake
// clock, talking real HTTP.
class TransferFixture : public SettingsFixture {
protected:
    enum class Proof { none, wrong, valid };

    TransferFixture()
    {
        ToastCenter::instance().clear();
        ownedServer = std::make_unique<DataTransferServer>(QStringList{QStringLiteral("127.0.0.1")},
                                                           [this](const QString& text) { delivered << text; });
        server = ownedServer.get();
        shownTarget = *parsePairingText(server->pairingText());
        QObject::connect(server, &DataTransferServer::announced,
                         [this](const Outcome& outcome) { announcements << outcome; });
        QObject::connect(&client, &DataTransferClient::changed, [this] { ++clientChanges; });
    }
    ~TransferFixture() override { ToastCenter::instance().clear(); }

    // Where the receiver listened when the test began (its text empties once it closes).
    QString url(const QByteArray& pathAndQuery) const
    {
        return shownTarget.baseText() + QString::fromUtf8(pathAndQuery);
    }

    // One request made by hand, stamped afresh and proven as asked; the answer
    // whatever its status. Its stamp is kept in `lastStamp`.
    HttpResponse request(const QByteArray& method, const QByteArray& path, const QByteArray& query = {},
                         const QByteArray& body = {}, Proof proof = Proof::valid)
    {
        HttpRequest request = HttpRequest::make(
            method, QUrl(url(path + (query.isEmpty() ? QByteArray() : '?' + query))),
            body.isEmpty() ? RequestBody() : RequestBody::raw(body, "application/json"));
        if (proof != Proof::none) {
            const TransferKeys keys(proof == Proof::valid ? server->secret() : QByteArray(32, 'w'));
            lastStamp = TransferStamp::fresh(body);
            lastStamp.writeTo(request.headers);
            request.headers.set(TransferKeys::kProofHeader, keys.requestProof(method, path, query, lastStamp));
        }
        try {
            return awaitTask(http->send(std::move(request)));
        } catch (const HttpError& error) {
            return error.response().value_or(HttpResponse{});
        }
    }

    // The head of a request as a sender writes it on the wire, proven with the
    // receiver's secret over `stamp` (which need not match `body`).
    QByteArray provenHead(const QByteArray& method, const QByteArray& path, const TransferStamp& stamp,
                          qint64 contentLength = 0) const
    {
        HttpHeaders headers;
        headers.set("host", "127.0.0.1");
        stamp.writeTo(headers);
        headers.set(TransferKeys::kProofHeader, TransferKeys(server->secret()).requestProof(method, path, {}, stamp));
        if (contentLength > 0)
            headers.set("content-length", QByteArray::number(contentLength));
        QByteArray head = method + ' ' + path + " HTTP/1.1\r\n";
        for (const auto& [name, value] : headers.fields())
            head += name + ": " + value + "\r\n";
        return head + "\r\n";
    }

    // Sends `wire` over a new connection and returns what comes back by the
    // time the receiver closes it (or its answer's head is whole, when
    // `untilHead`); empty when nothing comes.
    QByteArray rawExchange(const QByteArray& wire, bool untilHead = false) const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, shownTarget.port);
        if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
            return {};
        socket.write(wire);
        QByteArray answer;
        test::waitUntil([&] {
            answer += socket.readAll();
            return (untilHead && answer.contains("\r\n\r\n")) || socket.state() == QAbstractSocket::UnconnectedState;
        });
        return answer;
    }

    // A new code, issued to a proven request.
    QString issueCode()
    {
        const HttpResponse answer = request("GET", "/codes");
        return QString::fromStdString(Json::parse(answer.body.toStdString())["code"].get<std::string>());
    }

    // The status poll a sender at `syncVersion` makes.
    HttpResponse poll(const QString& code, int syncVersion = kSyncDataVersion, const QString& name = "EagerOtter")
    {
        TransferClientInfo peer = client.ownInfo();
        peer.syncDataVersion = syncVersion;
        peer.friendlyName = name;
        QUrl withPeer;
        withPeer.setQuery(QString::fromUtf8(encodeQueryItems(peer.toQuery())));
        return request("GET", "/codes/" + code.toUtf8(), withPeer.query(QUrl::FullyEncoded).toUtf8());
    }

    // A sealed envelope for `code`.
    static QByteArray envelope(const QByteArray& secret, const QString& code, const QByteArray& plain)
    {
        return writeTransferEnvelope(TransferKeys(secret).seal(code, plain));
    }

    // Runs the event loop and the fake clock until `done`; time moves only to
    // the sender's pause between polls.
    void driveSender(const std::function<bool()>& done)
    {
        ASSERT_TRUE(runClockUntil(clock.clock, done, DataTransferClient::kPollInterval));
    }

    // The number of consent steps the receiver ran (one per "waiting" poll).
    int consentSteps()
    {
        int count = 0;
        for (const QString& line : logMessagesContaining(QStringLiteral("等待用户同意接收 "))) {
            if (line.endsWith(QStringLiteral(") 的数据")))
                ++count;
        }
        return count;
    }

    // The whole send from `client`, under `busy()`; its outcome lands in
    // `sent` when it ends. Keep the task while it runs.
    QCoro::Task<> send(QString text, QString payload)
    {
        sent = co_await client.sendTransferData(std::move(text), std::move(payload), busy());
    }

    // A stand-in for the caller's loading overlay: counts its openings and
    // the handles still open.
    BusyScope busy()
    {
        return [this] {
            ++busyOpened;
            ++busyOpen;
            return std::shared_ptr<void>(nullptr, [this](void*) { --busyOpen; });
        };
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (int row = 0; row < ToastCenter::instance().count(); ++row)
            texts << ToastCenter::instance().messageAt(row);
        return texts;
    }

    static std::shared_ptr<HttpClient> directClient()
    {
        HttpClientOptions options;
        options.proxyRule = [] { return QStringLiteral("DIRECT"); };
        return HttpClient::create(options);
    }

    std::shared_ptr<HttpClient> http = directClient();
    TransferStamp lastStamp;
    PairingTarget shownTarget;
    QStringList delivered;
    // The receiver; a test may hand it to a page model, `server` stays valid.
    std::unique_ptr<DataTransferServer> ownedServer;
    DataTransferServer* server = nullptr;
    DataTransferClient client;
    int clientChanges = 0;
    // What the fixture's receiver told its user.
    QList<Outcome> announcements;
    std::optional<Outcome> sent;
    int busyOpened = 0;
    int busyOpen = 0;
};

// The receiving installation's profile as start-up leaves it: the device
// record (saved on every change, secrets to the secret store), default
// sections, a registry with fake clients and the app-wide state holder.
class ReceivingProfileFixture : public TransferFixture {
protected:
    ReceivingProfileFixture()
    {
        awaitTask(loadMusicServerSection(serverSections, *secrets, QStringLiteral("0.1.0"),
                                         MachineIdentity{QStringLiteral("Mac"), QStringLiteral("1,1"), QStringLiteral("zspc")}));
        sections.transform.set(TransformSettings{});
        sections.other.set(OtherSettings{});
        sections.dataFetch.set(DataFetchSettings{});
        sections.network.set(NetworkSettings{});
        sections.customApi.set(CustomApiConfig{});
        installFakeServerApis(registry.apiFactories());
        registry.attachClientDevice(device());
        device()->onChanged = [this] { saveMusicServerConfig(serverSections, *secrets, nullptr); };
    }
    ~ReceivingProfileFixture() override { registry.detachClientDevice(); }

    // The profile's device record.
    ClientDevicePtr device() const { return serverSections.clientDevice.read(); }

    ServerSettingsSections serverSections{settingsStore};
    ServerRegistry registry;
    AppBloc appBloc;
};

} // namespace vantelo::test
