// The transfer responder's request reader, fed the input in two pieces (the
// first byte says where to cut): a complete request never holds more body
// than the limit or than was sent, and the cut never changes the outcome.
// The receiver's head check, run by a third reader, never lets an unproven
// head through, and a stamp read from a head reads back the same once written.
#include "FuzzSupport.h"
#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferRequestCheck.h"
#include "server/transfer/TransferRequestReader.h"
#include "server/transfer/TransferStamp.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    if (size == 0)
        return 0;
    const QByteArray wire = fuzz::bytesOf(data + 1, size - 1);
    const qsizetype cut = qsizetype(data[0]) % (wire.size() + 1);
    TransferRequestReader pieces;
    pieces.feed(wire.left(cut));
    const TransferRequestReader::Progress split = pieces.feed(wire.mid(cut));
    TransferRequestReader whole;
    const TransferRequestReader::Progress once = whole.feed(wire);
    if (split != once)
        __builtin_trap();
    if (once == TransferRequestReader::Progress::complete) {
        const ReceivedRequest& request = whole.request();
        if (request.body.size() > TransferRequestReader::kMaxBodySize || request.body.size() > wire.size() ||
            !request.path.startsWith('/') || request.body != pieces.request().body)
            __builtin_trap();
        if (const std::optional<TransferStamp> stamp = TransferStamp::fromHeaders(request.headers)) {
            HttpHeaders written;
            stamp->writeTo(written);
            const std::optional<TransferStamp> again = TransferStamp::fromHeaders(written);
            if (!again || again->nonce != stamp->nonce || again->time != stamp->time ||
                again->bodyDigest != stamp->bodyDigest)
                __builtin_trap();
        }
    }
    static TransferRequestCheck check(QByteArray(TransferKeys::kSecretSize, '\x22'));
    TransferRequestReader guarded([](const ReceivedRequest& head) { return check.checkHead(head); });
    if (guarded.feed(wire) == TransferRequestReader::Progress::complete)
        __builtin_trap();
    return 0;
}
