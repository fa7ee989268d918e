#pragma once

#include "server/transfer/TransferCrypto.h"

#include <QByteArray>
#include <optional>

namespace vantelo {

// The body of a payload POST: a JSON object with the nonce as "i" and the
// sealed bytes as "data", both standard Base64.
QByteArray writeTransferEnvelope(const SealedData& sealed);
// None unless the body is such an object with both texts in valid Base64.
std::optional<SealedData> readTransferEnvelope(const QByteArray& body);

} // namespace vantelo
