/*
 * Runs the receiving side as a small state machine over a table of pairing codes. A request passes
 * checkHead, then handle, which checks the body, lets route pick the action and adds a proof to
 * the answer. An issued code starts as waiting; polling it makes it the pending request, and the
 * user's decision or the timer turns it to idle, meaning accepted, or to reject. A payload is
 * taken for an idle code alone and ends it as success or reject. Success also queues the closing
 * of the listener and the hand-over of the text.
 */
#include "library/transfer/DataTransferServer.h"

#include "core/logging/Log.h"
#include "library/transfer/OwnTransferClientInfo.h"
#include "library/transfer/TransferTexts.h"
#include "server/http/QueryItems.h"
#include "server/transfer/LocalAddresses.h"
#include "server/transfer/PairingText.h"
#include "server/transfer/TransferEnvelope.h"
#include "server/transfer/TransferStamp.h"

#include <QFile>
#include <QUuid>

namespace vantelo {

namespace {

TransferAnswer jsonAnswer(const Json& json, int status = 200)
{
    return TransferAnswer{status, "application/json", QByteArray::fromStdString(json.dump()), {}};
}

TransferAnswer emptyAnswer(int status)
{
    return TransferAnswer{status, {}, {}, {}};
}

Json codeJson(const QString& code, DataTransferState state)
{
    Json json = Json::object();
    json["code"] = code.toStdString();
    json["status"] = dataTransferStateName(state).toStdString();
    return json;
}

} // namespace

DataTransferServer::DataTransferServer(const NetworkInformation& network, OnData onData, QObject* parent)
    : DataTransferServer(collectNetworkState(network), std::move(onData), parent)
{
}

// Initialisation follows the declaration order in the class, so m_secret has to stay declared
// before m_keys and m_requestCheck, which are built from it. The responder's callbacks capture
// this; start comes last, when the members they use are ready.
DataTransferServer::DataTransferServer(QStringList addresses, OnData onData, QObject* parent)
    : QObject(parent),
      m_secret(randomBytes(TransferKeys::kSecretSize)),
      m_keys(m_secret),
      m_requestCheck(m_secret),
      m_ownInfo(ownTransferClientInfo()),
      m_onData(std::move(onData)),
      m_addresses(std::move(addresses)),
      m_responder([this](const ReceivedRequest& request) { return handle(request); },
                  [this](const ReceivedRequest& head) { return checkHead(head); })
{
    m_consentTimer.setSingleShot(true);
    m_consentTimer.setInterval(kConsentTime);
    connect(&m_consentTimer, &Timer::timeout, this, &DataTransferServer::onConsentTimeout);
    if (!m_addresses.isEmpty())
        m_address = m_addresses.first();
    start();
}

DataTransferServer::~DataTransferServer()
{
    dispose();
}

void DataTransferServer::start()
{
    // Without an address there is nothing to listen on, and after a delivery choosing another
    // address does not reopen the listener.
    if (!m_address || m_delivered)
        return;
    const QHostAddress host(*m_address);
    if (!isLocalTransferAddress(host) || !m_responder.listen(host)) {
        logWarning(QStringLiteral("PackageReceiver cannot listen on ") + *m_address);
        return;
    }
    logInfo(QStringLiteral("PackageReceiver Serving at http://%1:%2").arg(*m_address).arg(port()));
    emit changed();
}

QString DataTransferServer::pairingText() const
{
    if (!isListening() || !m_address)
        return {};
    return vantelo::pairingText(QHostAddress(*m_address), port(), m_secret);
}

void DataTransferServer::chooseAddress(const QString& address)
{
    if (!m_addresses.contains(address) || address == m_address)
        return;
    m_address = address;
    start();
}

void DataTransferServer::dispose()
{
    m_responder.close();
    m_consentTimer.stop();
    m_codes.clear();
    m_pendingCode.reset();
    m_pendingName.reset();
}

std::optional<DataTransferState> DataTransferServer::codeState(const QString& code) const
{
    for (const auto& [held, state] : m_codes) {
        if (held == code)
            return state;
    }
    return std::nullopt;
}

std::optional<int> DataTransferServer::checkHead(const ReceivedRequest& head)
{
    // The icon request needs no proof, so it bypasses the request check; handle answers it before
    // route.
    if (head.path == "/favicon.ico")
        return std::nullopt;
    return m_requestCheck.checkHead(head);
}

TransferAnswer DataTransferServer::handle(const ReceivedRequest& request)
{
    const QByteArray relativePath = request.path.mid(1);
    if (relativePath == "favicon.ico") {
        QFile icon(QStringLiteral(":/Vantelo/resources/app/app_icon.ico"));
        if (!icon.open(QIODevice::ReadOnly))
            return emptyAnswer(404);
        return TransferAnswer{200, "image/x-icon", icon.readAll(), {}};
    }
    // The head passed checkHead before its body was read; the body must be the
    // one it proved.
    if (!TransferRequestCheck::bodyMatches(request))
        return emptyAnswer(403);
    // The proof covers the request's method, path, query and nonce and the answer's status and
    // body, so it must be made after route, and status and body must not change afterwards.
    TransferAnswer answer = route(request, relativePath);
    const QByteArray nonce = request.headers.valueOr(TransferStamp::kNonceHeader);
    answer.headers.set(TransferKeys::kProofHeader, m_keys.answerProof(request.method, request.path, request.query,
                                                                       nonce, answer.status, answer.body));
    return answer;
}

TransferAnswer DataTransferServer::route(const ReceivedRequest& request, const QByteArray& relativePath)
{
    if (relativePath.isEmpty())
        return onJoin();
    if (relativePath == "codes")
        return issueCode();
    // The prefix lengths are cut by hand: "codes/" has 6 characters, so "codes/ab" polls code
    // "ab", and "accept/" has 7. An accept path with a method other than POST falls through to the
    // plain echo at the end.
    if (relativePath.startsWith("codes/"))
        return answerPoll(QString::fromUtf8(relativePath.mid(6)), request.query);
    if (relativePath.startsWith("accept/") && request.method == "POST")
        return onPayload(QString::fromUtf8(relativePath.mid(7)), request.body);
    const QByteArray target = request.query.isEmpty() ? request.path : request.path + '?' + request.query;
    return TransferAnswer{200, "text/plain", "Request for \"" + target + '"', {}};
}

TransferAnswer DataTransferServer::onJoin()
{
    emit announced(Outcome::info(transferText::newDeviceJoined.text()));
    return jsonAnswer(m_ownInfo.toJson());
}

TransferAnswer DataTransferServer::issueCode()
{
    // Oldest first; the accepted code and the one the consent panel shows stay.
    for (auto it = m_codes.begin(); m_codes.size() > size_t(kMaxCodes) && it != m_codes.end();) {
        // With 1001 entries the loop drops the first removable one, leaving 1000, and the new code
        // makes it 1001 again. The iterator is taken from erase because the old one is no longer
        // valid.
        if (it->second == DataTransferState::idle || it->first == m_pendingCode)
            ++it;
        else
            it = m_codes.erase(it);
    }
    const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_codes.emplace_back(code, DataTransferState::waiting);
    return jsonAnswer(codeJson(code, DataTransferState::waiting));
}

TransferAnswer DataTransferServer::answerPoll(const QString& code, const QByteArray& query)
{
    // The state is read before the check below, so a peer rejected for its version still gets
    // waiting in this answer and can see reject at its next poll. An unknown code reads as
    // waiting.
    const DataTransferState state = codeState(code).value_or(DataTransferState::waiting);
    // While one code is accepted, other polls no longer replace the pending request.
    if (state == DataTransferState::waiting && noCodeAccepted())
        checkPeerAndAwaitConsent(code, query);
    return jsonAnswer(codeJson(code, state));
}

void DataTransferServer::checkPeerAndAwaitConsent(const QString& code, const QByteArray& query)
{
    TransferClientInfo peer;
    try {
        peer = TransferClientInfo::fromQuery(queryItemsOf(QUrl(QStringLiteral("http://peer/?") + QString::fromUtf8(query))));
    } catch (const std::exception& error) {
        logError(QStringLiteral("数据接收失败 ") + QString::fromUtf8(error.what()));
        return;
    }
    // Equal or newer peers pass: with 3 here, a peer with 2 is rejected while 3 and 4 go on to the
    // consent step.
    if (m_ownInfo.syncDataVersion > peer.syncDataVersion) {
        logWarning(QStringLiteral("对方客户端版本过低，无法建立连接"));
        setCodeIfHeld(code, DataTransferState::reject);
        return;
    }
    // The latest waiting poll wins: a second sender replaces the first as pending, which is why
    // decide compares the shown code.
    m_pendingCode = code;
    m_pendingName = peerDisplayName(peer.friendlyName);
    emit changed();
    m_consentTimer.start();
    logInfo(QStringLiteral("等待用户同意接收 ") + *m_pendingName + QLatin1Char('(') + code + QStringLiteral(") 的数据"));
}

void DataTransferServer::onConsentTimeout()
{
    if (!m_pendingCode)
        return;
    logInfo(QStringLiteral("等待用户同意接收 ") + m_pendingName.value_or(QString()) + QLatin1Char('(') + *m_pendingCode +
            QStringLiteral(") 的数据超时"));
    setCodeIfHeld(*m_pendingCode, DataTransferState::reject);
    clearPending();
}

void DataTransferServer::acceptPendingTransfer(const QString& shownCode)
{
    decide(shownCode, DataTransferState::idle);
}

void DataTransferServer::rejectPendingTransfer(const QString& shownCode)
{
    decide(shownCode, DataTransferState::reject);
}

void DataTransferServer::decide(const QString& shownCode, DataTransferState state)
{
    if (!m_pendingCode || *m_pendingCode != shownCode)
        return;
    logInfo((state == DataTransferState::idle ? QStringLiteral("用户同意接收数据 ") : QStringLiteral("用户拒绝接收数据 ")) +
            shownCode);
    // The table is updated before clearPending emits changed, so a listener that reads codeState
    // sees the decision.
    setCodeIfHeld(shownCode, state);
    clearPending();
}

void DataTransferServer::clearPending()
{
    m_pendingCode.reset();
    m_pendingName.reset();
    m_consentTimer.stop();
    emit changed();
}

TransferAnswer DataTransferServer::onPayload(const QString& code, const QByteArray& body)
{
    // One delivery per code: a code not accepted, or already used, opens nothing.
    if (codeState(code) != DataTransferState::idle)
        return emptyAnswer(409);
    logDebug(QStringLiteral("接收到数据"));
    std::optional<QByteArray> plain;
    if (const std::optional<SealedData> sealed = readTransferEnvelope(body))
        plain = m_keys.open(code, sealed->nonce, sealed->cipherText);
    if (!plain) {
        // A failed attempt uses up the consent: the code leaves idle, so a repeated post with it
        // gets 409.
        setCodeIfHeld(code, DataTransferState::reject);
        logError(QStringLiteral("接收数据失败：") + QStringLiteral("the payload does not open"));
        emit announced(Outcome::error(transferText::failed.text()));
        return emptyAnswer(400);
    }
    setCodeIfHeld(code, DataTransferState::success);
    logDebug(QStringLiteral("数据解密成功"));
    // Set at once rather than in the queued step, so start refuses to listen again in between. The
    // queued call has this as its context, so Qt drops it if the receiver is destroyed first.
    m_delivered = true;
    // The answer goes out first; then the listener closes and the page moves on.
    QMetaObject::invokeMethod(
        this,
        [this, text = QString::fromUtf8(*plain)] {
            m_responder.close();
            emit changed();
            if (m_onData)
                m_onData(text);
        },
        Qt::QueuedConnection);
    return emptyAnswer(200);
}

void DataTransferServer::setCodeIfHeld(const QString& code, DataTransferState state)
{
    // A code that is not in the table is not added, so accepting one not issued here does not let
    // it deliver: onPayload would still answer 409.
    for (auto& [held, current] : m_codes) {
        if (held == code)
            current = state;
    }
}

bool DataTransferServer::noCodeAccepted() const
{
    // True for an empty table, and again once the accepted code has turned to success or reject.
    return std::none_of(m_codes.begin(), m_codes.end(),
                        [](const auto& entry) { return entry.second == DataTransferState::idle; });
}

} // namespace vantelo
