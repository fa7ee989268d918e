#pragma once

#include "library/transfer/OpenTransferTarget.h"

#include <QString>

namespace vantelo {

// The data page in send mode for a probed receiver: "/data_transfer?" with
// "targetUrl", "targetName" and "isSender" = "true", in that order. The
// location holds the address and the name only; the pairing text with its
// secret rides in the route's extra value (`target.pairingText`).
QString senderTransferLocation(const TransferRouteArgs& target);

} // namespace vantelo
