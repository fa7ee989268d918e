// What a peer on the local network can send the receiver after the proof:
// the payload envelope, opened with a fixed key, and the descriptor the
// sender's poll query and the receiver's join answer carry.
#include "FuzzSupport.h"
#include "core/text/NestingDepth.h"
#include "server/transfer/TransferClientInfo.h"
#include "server/transfer/TransferEnvelope.h"
#include "server/transfer/TransferKeys.h"

#include <stdexcept>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray body = fuzz::bytesOf(data, size);
    static const TransferKeys keys(QByteArray(TransferKeys::kSecretSize, '\x11'));
    if (const std::optional<SealedData> sealed = readTransferEnvelope(body)) {
        // Only a sealed payload opens, so random input never does.
        if (keys.open(QStringLiteral("code"), sealed->nonce, sealed->cipherText))
            __builtin_trap();
    }
    fuzz::readOrRefuse<std::runtime_error>([&] {
        TransferClientInfo::fromJson(parseJsonOrDiscarded<Json>(std::string_view(body.constData(), size_t(body.size()))));
    });
    QueryItems query;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        query.append({QString::fromUtf8(pair.left(equals)), QString::fromUtf8(equals < 0 ? QByteArray() : pair.mid(equals + 1))});
    }
    fuzz::readOrRefuse<std::runtime_error>([&] {
        const TransferClientInfo info = TransferClientInfo::fromQuery(query);
        if (peerDisplayName(info.friendlyName).size() > kPeerNameMaxLength)
            __builtin_trap();
    });
    return 0;
}
