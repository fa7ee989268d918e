/*
 * Sends a data payload to another device that is reached through a pairing text. sendTransferData
 * runs the steps in order: parse the target, ask for a code, poll until the other side accepts it,
 * then seal and post the payload. Each request goes through exchange, which adds a proof made with
 * the target's secret and requires a matching one on the answer. The methods around exchange turn
 * its exceptions into plain results, so a failed step ends the transfer without throwing them on.
 * The remaining poll count is the state that observers follow through changed().
 */
#include "library/transfer/DataTransferClient.h"

#include "core/logging/Log.h"
#include "core/text/CommonMessages.h"
#include "core/text/NestingDepth.h"
#include "core/time/Delay.h"
#include "library/transfer/OwnTransferClientInfo.h"
#include "library/transfer/TransferTexts.h"
#include "server/transfer/TransferEnvelope.h"
#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferStamp.h"

#include <stdexcept>

namespace vantelo {

namespace {

// Arguments of awaited calls are kept out of the co_await expressions.
const QByteArray kGet = "GET";
const QByteArray kPost = "POST";
const QueryItems kNoQuery;
const QByteArray kNoBody;

std::shared_ptr<HttpClient> transferHttpClient()
{
    HttpClientOptions options;
    options.connectTimeout = DataTransferClient::kConnectTimeout;
    // The receiver is on this network: never through a proxy.
    options.proxyRule = [] { return QStringLiteral("DIRECT"); };
    // Replies are limited to 1 MiB, 1048576 bytes; the answers read here are small JSON objects.
    options.maxReplyBytes = 1024 * 1024;
    return HttpClient::create(options);
}

QString failureText(const std::exception& error)
{
    // HttpError brings its own description; other exceptions only have what().
    if (const auto* http = dynamic_cast<const HttpError*>(&error))
        return http->describe();
    return QString::fromUtf8(error.what());
}

Json objectOf(const HttpResponse& response)
{
    return parseJsonOrDiscarded<Json>(response.body.toStdString());
}

} // namespace

DataTransferClient::DataTransferClient(QObject* parent)
    : QObject(parent), m_http(transferHttpClient()), m_ownInfo(ownTransferClientInfo())
{
}

DataTransferClient::~DataTransferClient() = default;

void DataTransferClient::setRemainingPolls(int count)
{
    // changed() is emitted even when the count stays the same, so observers must accept repeated
    // notifications.
    m_remainingPolls = count;
    emit changed();
}

// Sends one request and returns the answer only if its proof matches; otherwise it throws. The
// status code is covered by the proof but not judged, so a caller that cares about it must test
// it.
QCoro::Task<HttpResponse> DataTransferClient::exchange(PairingTarget target, QByteArray method, QString path,
                                                       QueryItems query, QByteArray body)
{
    QUrl url = withQuery(QUrl(target.baseText() + path), query);
    const TransferKeys keys(target.secret);
    // The proof is computed over the percent-encoded path and query, so both must be taken from
    // the final URL, after the query has been added.
    const QByteArray wirePath = url.path(QUrl::FullyEncoded).toUtf8();
    const QByteArray wireQuery = url.query(QUrl::FullyEncoded).toUtf8();
    HttpRequest request = HttpRequest::make(method, url, body.isEmpty() ? RequestBody() : RequestBody::raw(body, "application/json"));
    // The proof belongs to this path and query, so it would not fit the address a redirect leads
    // to.
    request.maxRedirects = 0;
    // The same stamp serves both directions: it goes out in the headers and into the request
    // proof, and its nonce is needed again below to compute the expected answer proof. That ties
    // the answer to this very request.
    const TransferStamp stamp = TransferStamp::fresh(body);
    stamp.writeTo(request.headers);
    request.headers.set(TransferKeys::kProofHeader, keys.requestProof(method, wirePath, wireQuery, stamp));
    const LifeGuard guard = m_lifetime.guard();
    HttpResponse response = co_await guarded(guard, m_http->send(std::move(request)));
    const QByteArray expected =
        keys.answerProof(method, wirePath, wireQuery, stamp.nonce, response.statusCode, response.body);
    if (!TransferKeys::proves(response.headers.value(TransferKeys::kProofHeader), expected))
        throw std::runtime_error("the answer is not proven");
    co_return response;
}

// A result without a state means the target can be used. With an own data version of 3, a target
// reporting 5 gives lowVersion together with its name, while 3 or 2 passes. Text that cannot be
// parsed, a different client name and any failed exchange all give unsupported without a name.
QCoro::Task<TransferProbeResult> DataTransferClient::probeTransferTarget(QString text)
{
    const std::optional<PairingTarget> target = parsePairingText(text);
    if (!target)
        co_return TransferProbeResult{DataTransferState::unsupported, std::nullopt};
    try {
        const QString path = QStringLiteral("/");
        const HttpResponse response = co_await exchange(*target, kGet, path, kNoQuery, kNoBody);
        const TransferClientInfo info = TransferClientInfo::fromJson(objectOf(response));
        const QString name = peerDisplayName(info.friendlyName);
        if (info.clientName != m_ownInfo.clientName)
            co_return TransferProbeResult{DataTransferState::unsupported, std::nullopt};
        if (info.syncDataVersion > m_ownInfo.syncDataVersion)
            co_return TransferProbeResult{DataTransferState::lowVersion, name};
        logInfo(QStringLiteral("发现目标设备：") + name);
        co_return TransferProbeResult{std::nullopt, name};
    } catch (const std::exception&) {
        co_return TransferProbeResult{DataTransferState::unsupported, std::nullopt};
    }
}

QCoro::Task<std::optional<QString>> DataTransferClient::requestPairingCode(PairingTarget target)
{
    try {
        const QString path = QStringLiteral("/codes");
        const HttpResponse response = co_await exchange(target, kGet, path, kNoQuery, kNoBody);
        const Json body = objectOf(response);
        // An answer that is no JSON object ends quietly, while an object without a string code
        // throws and is logged below; the caller gets no code in both cases.
        if (!body.is_object())
            co_return std::nullopt;
        const auto code = body.find("code");
        if (code == body.end() || !code->is_string())
            throw std::runtime_error("the answer holds no code");
        co_return QString::fromStdString(code->get<std::string>());
    } catch (const std::exception& error) {
        logError(QStringLiteral("获取配对码失败：") + failureText(error));
        co_return std::nullopt;
    }
}

// Asks again as long as the answer is "waiting" and polls remain. Starting with 2, the count goes
// 2, 1, 0 over two waits and the third "waiting" gives reject, so n polls allow n + 1 requests.
// Without `remainingPolls` the count continues from its present value.
QCoro::Task<DataTransferState> DataTransferClient::pollPairingStatus(PairingTarget target, QString code,
                                                                     std::optional<int> remainingPolls)
{
    if (remainingPolls)
        setRemainingPolls(*remainingPolls);
    while (true) {
        // Starts empty in each round, so an answer without a string status cannot reuse the last
        // one and ends as reject.
        QString status;
        try {
            // Encoding keeps the code within one path segment: a/b is sent as a%2Fb.
            const QString path = QStringLiteral("/codes/") + QString::fromUtf8(QUrl::toPercentEncoding(code));
            const QueryItems query = m_ownInfo.toQuery();
            const HttpResponse response = co_await exchange(target, kGet, path, query, kNoBody);
            const Json body = objectOf(response);
            if (body.is_object() && body.contains("status") && body["status"].is_string())
                status = QString::fromStdString(body["status"].get<std::string>());
        } catch (const std::exception& error) {
            // One failed request ends the polling; it is not tried again.
            logError(QStringLiteral("检查配对结果失败：") + failureText(error));
            setRemainingPolls(0);
            co_return DataTransferState::reject;
        }
        if (status == QLatin1String("waiting")) {
            if (m_remainingPolls < 1)
                co_return DataTransferState::reject;
            setRemainingPolls(m_remainingPolls - 1);
            const LifeGuard guard = m_lifetime.guard();
            co_await guarded(guard, delayFor(kPollInterval));
            continue;
        }
        // Any status other than "waiting" is final. The count is cleared first, so observers see
        // the polling end before the caller gets its result.
        setRemainingPolls(0);
        co_return status == QLatin1String("idle") ? DataTransferState::idle : DataTransferState::reject;
    }
}

QCoro::Task<bool> DataTransferClient::postTransferPayload(PairingTarget target, QString code, QByteArray plain)
{
    try {
        // The code is used both for sealing and in the path below, so it must be the one the other
        // side has just accepted.
        const SealedData sealed = TransferKeys(target.secret).seal(code, plain);
        logInfo(QStringLiteral("data: %1 bytes").arg(sealed.cipherText.size()));
        logInfo(QStringLiteral("iv: %1 bytes").arg(sealed.nonce.size()));
        const QByteArray body = writeTransferEnvelope(sealed);
        const QString path = QStringLiteral("/accept/") + QString::fromUtf8(QUrl::toPercentEncoding(code));
        const HttpResponse response = co_await exchange(target, kPost, path, kNoQuery, body);
        // A proven answer can still be a refusal; throwing here sends it through the same logging
        // as a failed connection.
        if (response.statusCode != 200)
            throw std::runtime_error("the receiver answered " + std::to_string(response.statusCode));
        co_return true;
    } catch (const std::exception& error) {
        logError(QStringLiteral("发送数据失败：") + failureText(error));
        co_return false;
    }
}

QCoro::Task<Outcome> DataTransferClient::sendTransferData(QString targetText, QString payload, BusyScope busy)
{
    // Every step that fails gives this same outcome; the details of failed requests go to the log
    // only.
    const Outcome failed = Outcome::error(msg::sentFailed.text());
    const std::optional<PairingTarget> target = parsePairingText(targetText);
    std::optional<QString> code;
    if (target) {
        // Held for this block only: the busy state ends once the code request is answered and does
        // not cover the polling, which may last many rounds.
        const std::shared_ptr<void> asking = busyWhile(busy);
        code = co_await requestPairingCode(*target);
    }
    // Catches both a target text that could not be parsed and a request that brought no code, so
    // *target and *code can be read from here on.
    if (!code)
        co_return failed;
    logInfo(QStringLiteral("等待对方接受配对码 ") + *code);
    const DataTransferState status = co_await pollPairingStatus(*target, *code, kPolls);
    if (status != DataTransferState::idle)
        co_return failed;
    logInfo(QStringLiteral("对方已接受配对码 ") + *code);
    // The payload is posted only after the status was idle, which is the answer that stands for an
    // accepted code.
    const QByteArray plain = payload.toUtf8();
    const bool sent = co_await postTransferPayload(*target, *code, plain);
    if (!sent)
        co_return failed;
    co_return Outcome::success(transferText::sentSuccess.text());
}

} // namespace vantelo
