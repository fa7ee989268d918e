#pragma once

#include "server/transfer/TransferClientInfo.h"

namespace vantelo {

// This installation's descriptor, with a newly drawn friendly name.
TransferClientInfo ownTransferClientInfo();

} // namespace vantelo
