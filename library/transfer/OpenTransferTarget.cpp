/*
 * Turns a scanned or typed text into route arguments in two steps: the client probes the receiver
 * with it, then the text is parsed here for its base address.
 */
#include "library/transfer/OpenTransferTarget.h"

#include "library/transfer/DataTransferClient.h"
#include "library/transfer/TransferTexts.h"

namespace vantelo {

QCoro::Task<WithOutcome<std::optional<TransferRouteArgs>>> openTransferTarget(DataTransferClient& client,
                                                                               QString text, BusyScope busy)
{
    TransferProbeResult probe;
    {
        // The inner scope drops this handle as soon as the probe is done, before any result is
        // built.
        const std::shared_ptr<void> probing = busyWhile(busy);
        probe = co_await client.probeTransferTarget(text);
    }
    // Tested ahead of the general status check, which would otherwise answer with the generic
    // text.
    if (probe.status == DataTransferState::lowVersion)
        co_return {std::nullopt, Outcome::error(transferText::clientVersionTooLow.text())};
    const std::optional<PairingTarget> target = parsePairingText(text);
    if (probe.status || !target)
        co_return {std::nullopt, Outcome::error(transferText::unableToPerform.text())};
    co_return {TransferRouteArgs{target->baseText(), probe.name.value_or(QString()), text.trimmed()}, Outcome::none()};
}

} // namespace vantelo
