#include "library/transfer/OpenTransferTarget.h"

#include "core/text/Toasts.h"
#include "library/transfer/DataTransferClient.h"
#include "library/transfer/TransferTexts.h"

namespace vantelo {

QCoro::Task<std::optional<TransferRouteArgs>> openTransferTarget(DataTransferClient& client, QString text)
{
    TransferProbeResult probe;
    {
        const LoadingGuard loading = showLoading();
        probe = co_await client.probeTransferTarget(text);
    }
    if (probe.status == DataTransferState::lowVersion) {
        showErrorToast(transferText::clientVersionTooLow.text());
        co_return std::nullopt;
    }
    const std::optional<PairingTarget> target = parsePairingText(text);
    if (probe.status || !target) {
        showErrorToast(transferText::unableToPerform.text());
        co_return std::nullopt;
    }
    co_return TransferRouteArgs{target->baseText(), probe.name.value_or(QString()), text.trimmed()};
}

} // namespace vantelo
