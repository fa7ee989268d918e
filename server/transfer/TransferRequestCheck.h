#pragma once

#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferRequestReader.h"

#include <QByteArray>
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace vantelo {

// The receiver's judgement of a request, in two steps. Its head must carry a
// proof made with the secret, over a stamp whose time lies within kWindow of
// the clock and whose nonce has not been seen; all of that is settled before
// any body is read. The body must then match the digest the head proved.
// The sender's clock may be set differently from ours: the first proven head
// (which cannot be a replay, nothing having been sent before it) fixes how
// far, and later stamps are judged on the sender's clock so corrected.
// Nonces are remembered until their time leaves the window; at most
// kMaxRemembered of them, and past that fresh requests are refused rather
// than a nonce forgotten early.
class TransferRequestCheck {
public:
    static constexpr std::chrono::minutes kWindow{5};
    static constexpr std::size_t kMaxRemembered = 4096;

    explicit TransferRequestCheck(const QByteArray& secret);

    // None when the head passes (its nonce is now remembered); otherwise the
    // status to refuse it with: 403 unproven, out of the window or replayed,
    // 503 too many requests within the window.
    std::optional<int> checkHead(const ReceivedRequest& head);
    // Whether the whole request's body is the one its proven head announced.
    static bool bodyMatches(const ReceivedRequest& request);

private:
    void forgetBefore(qint64 time);

    TransferKeys m_keys;
    std::optional<qint64> m_senderClockOffset;
    std::set<QByteArray> m_seen;
    std::multimap<qint64, QByteArray> m_seenByTime;
};

} // namespace vantelo
