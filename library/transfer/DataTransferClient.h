#pragma once

#include "core/async/Lifetime.h"
#include "model/outcome/Outcome.h"
#include "server/http/HttpClient.h"
#include "server/http/QueryItems.h"
#include "server/transfer/PairingText.h"
#include "server/transfer/TransferClientInfo.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace vantelo {

struct TransferProbeResult {
    std::optional<DataTransferState> status; // none: a compatible receiver
    std::optional<QString> name;             // the receiver's friendly name
};

// The sending end of a device transfer, owned by the data page in send mode.
// Every request carries the proof made with the QR code's secret, and every
// answer must carry the receiver's: an answer without it counts as a failure.
// Nothing is sent to a text that is not a well-formed pairing text.
class DataTransferClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kPolls = 120;
    static constexpr auto kPollInterval = std::chrono::seconds(1);
    static constexpr auto kConnectTimeout = std::chrono::seconds(3);

    explicit DataTransferClient(QObject* parent = nullptr);
    ~DataTransferClient() override;

    const TransferClientInfo& ownInfo() const { return m_ownInfo; }
    // How many more "waiting" answers the running poll accepts; above 0 the
    // page shows its waiting state.
    int remainingPolls() const { return m_remainingPolls; }

    QCoro::Task<TransferProbeResult> probeTransferTarget(QString text);
    QCoro::Task<std::optional<QString>> requestPairingCode(PairingTarget target);
    QCoro::Task<DataTransferState> pollPairingStatus(PairingTarget target, QString code,
                                                     std::optional<int> remainingPolls = std::nullopt);
    // True only for a proven 200 answer.
    QCoro::Task<bool> postTransferPayload(PairingTarget target, QString code, QByteArray plain);
    // The whole send: code (under `busy`, the caller's loading overlay),
    // consent poll, sealed post. Answers "Sent Success" as a success, or the
    // error "Sent Failed" whatever step failed; the caller shows it.
    QCoro::Task<Outcome> sendTransferData(QString targetText, QString payload, BusyScope busy = {});

signals:
    void changed();

private:
    // One proven exchange; throws when it fails or its answer is not proven.
    QCoro::Task<HttpResponse> exchange(PairingTarget target, QByteArray method, QString path, QueryItems query,
                                       QByteArray body);
    void setRemainingPolls(int count);

    std::shared_ptr<HttpClient> m_http;
    TransferClientInfo m_ownInfo;
    int m_remainingPolls = 0;
    Lifetime m_lifetime;
};

} // namespace vantelo
