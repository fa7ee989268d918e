#pragma once

#include "core/time/Timer.h"
#include "model/outcome/Outcome.h"
#include "server/transfer/TransferClientInfo.h"
#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferRequestCheck.h"
#include "server/transfer/TransferResponder.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantelo {

class NetworkInformation;

// The receiving end of a device transfer, alive while the receive page is
// open. It listens on the one address it shows (never on all interfaces),
// hands out pairing codes, asks its user before any code may deliver, and
// passes the one payload it opens to `onData`, after which it stops
// listening. Every request but "favicon.ico" must carry the proof made with
// the secret of its QR code over a fresh nonce and time; one without it, or a
// replayed one, gets 403 before its body is read and changes nothing.
class DataTransferServer : public QObject {
    Q_OBJECT
public:
    using OnData = std::function<void(const QString& payload)>;

    static constexpr auto kConsentTime = std::chrono::seconds(100);
    // A new code that finds more entries than this in the codes table first
    // drops the oldest ones not accepted; an accepted code is never dropped.
    static constexpr int kMaxCodes = 1000;

    // Starts listening on the first of this device's addresses at once.
    // `addresses` replaces the device's own list (tests).
    DataTransferServer(const NetworkInformation& network, OnData onData, QObject* parent = nullptr);
    DataTransferServer(QStringList addresses, OnData onData, QObject* parent = nullptr);
    ~DataTransferServer() override;

    const TransferClientInfo& ownInfo() const { return m_ownInfo; }
    const QStringList& addresses() const { return m_addresses; }
    std::optional<QString> address() const { return m_address; }
    quint16 port() const { return m_responder.port(); }
    bool isListening() const { return m_responder.isListening(); }
    // The text of the QR code and of the button under it: the address and the
    // secret. Empty while not listening.
    QString pairingText() const;
    // Listens on another of `addresses` instead (a new port).
    void chooseAddress(const QString& address);

    // The request waiting for the user's decision.
    std::optional<QString> pendingCode() const { return m_pendingCode; }
    std::optional<QString> pendingName() const { return m_pendingName; }
    bool consentTimerActive() const { return m_consentTimer.isActive(); }
    // The consent panel's buttons; they act only while `shownCode` is still
    // the pending one, so a switch of sender under the user's finger is no
    // consent.
    void acceptPendingTransfer(const QString& shownCode);
    void rejectPendingTransfer(const QString& shownCode);

    std::optional<DataTransferState> codeState(const QString& code) const;
    // Stops listening and forgets the codes and the pending request.
    void dispose();

    // The secret behind the QR code (for the page's tests and the peer program).
    const QByteArray& secret() const { return m_secret; }

signals:
    void changed();
    // What the user is told, by the page that owns the receiver: "A new
    // device has joined" (a proven peer asked who this is) and "Failed" (a
    // payload that did not open).
    void announced(const vantelo::Outcome& outcome);

private:
    void start();
    std::optional<int> checkHead(const ReceivedRequest& head);
    TransferAnswer handle(const ReceivedRequest& request);
    TransferAnswer route(const ReceivedRequest& request, const QByteArray& relativePath);
    TransferAnswer onJoin();
    TransferAnswer issueCode();
    TransferAnswer answerPoll(const QString& code, const QByteArray& query);
    TransferAnswer onPayload(const QString& code, const QByteArray& body);
    void checkPeerAndAwaitConsent(const QString& code, const QByteArray& query);
    void onConsentTimeout();
    void decide(const QString& shownCode, DataTransferState state);
    void clearPending();
    void setCodeIfHeld(const QString& code, DataTransferState state);
    bool noCodeAccepted() const;

    const QByteArray m_secret;
    const TransferKeys m_keys;
    TransferRequestCheck m_requestCheck;
    const TransferClientInfo m_ownInfo;
    OnData m_onData;
    QStringList m_addresses;
    std::optional<QString> m_address;
    std::vector<std::pair<QString, DataTransferState>> m_codes; // in issue order
    std::optional<QString> m_pendingCode;
    std::optional<QString> m_pendingName;
    Timer m_consentTimer;
    TransferResponder m_responder;
    bool m_delivered = false;
};

} // namespace vantelo
