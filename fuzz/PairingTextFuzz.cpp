// Scanned, typed or pasted pairing texts: whatever passes must name a local
// IPv4 address, a port and a whole secret, and write back to itself.
#include "FuzzSupport.h"
#include "server/transfer/PairingText.h"
#include "server/transfer/TransferKeys.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString text = fuzz::textOf(data, size);
    if (const std::optional<QByteArray> secret = secretFromText(text)) {
        if (secret->size() != TransferKeys::kSecretSize || secretFromText(secretText(*secret)) != secret)
            __builtin_trap();
    }
    const std::optional<PairingTarget> target = parsePairingText(text);
    if (!target)
        return 0;
    if (!isLocalTransferAddress(target->address) || target->port == 0 ||
        target->secret.size() != TransferKeys::kSecretSize)
        __builtin_trap();
    const std::optional<PairingTarget> again = parsePairingText(pairingText(target->address, target->port, target->secret));
    if (!again || again->baseText() != target->baseText() || again->secret != target->secret)
        __builtin_trap();
    return 0;
}
