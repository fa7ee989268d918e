#pragma once

#include "model/outcome/Outcome.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace vantelo {

class DataTransferClient;

// Where the data page in send mode goes. The route's query carries only the
// address ("targetUrl") and the name; the pairing text with the secret rides
// in the route's extra argument, so it never lands in a route location, a
// log line or the search history.
struct TransferRouteArgs {
    QString targetUrl;   // "http://address:port"
    QString targetName;  // the receiver's friendly name, "" when none
    QString pairingText; // the whole scanned or typed text
};

// The scanner's "Open" (and the search field's typed road): probes the text,
// showing `busy` (the caller's loading overlay) meanwhile. Not a compatible
// receiver: the error outcome "Unable to perform this operation"; a newer
// format: "The current client version is too low"; both give none. The
// caller shows the outcome.
QCoro::Task<WithOutcome<std::optional<TransferRouteArgs>>> openTransferTarget(DataTransferClient& client,
                                                                               QString text, BusyScope busy = {});

} // namespace vantelo
