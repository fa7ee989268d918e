/*
 * Refuses forged, stale and repeated requests from their head alone, then ties the body to that
 * head. checkHead tests proof, time, replay and capacity in that order, and records a nonce only
 * when all of them pass. bodyMatches keeps no state and proves nothing by itself, so it needs a
 * head that checkHead has already passed.
 */
#include "server/transfer/TransferRequestCheck.h"

#include "core/time/Clock.h"
#include "server/transfer/TransferStamp.h"

namespace vantelo {

TransferRequestCheck::TransferRequestCheck(const QByteArray& secret) : m_keys(secret)
{
}

std::optional<int> TransferRequestCheck::checkHead(const ReceivedRequest& head)
{
    const std::optional<TransferStamp> stamp = TransferStamp::fromHeaders(head.headers);
    if (!stamp ||
        !TransferKeys::proves(head.headers.value(TransferKeys::kProofHeader),
                              m_keys.requestProof(head.method, head.path, head.query, *stamp)))
        return 403;
    const qint64 ownTime = Clock::instance().now().toMSecsSinceEpoch();
    // With a first stamp of 1,000,000 against our 940,000 the offset is 60,000; at our 950,000 a
    // later stamp is then compared with 1,010,000.
    if (!m_senderClockOffset)
        m_senderClockOffset = stamp->time - ownTime;
    const qint64 now = ownTime + *m_senderClockOffset;
    const qint64 window = std::chrono::milliseconds(kWindow).count();
    if (stamp->time < now - window || stamp->time > now + window)
        return 403;
    forgetBefore(now - window);
    if (m_seen.contains(stamp->nonce))
        return 403;
    if (m_seen.size() >= kMaxRemembered)
        return 503;
    m_seen.insert(stamp->nonce);
    m_seenByTime.emplace(stamp->time, stamp->nonce);
    return std::nullopt;
}

bool TransferRequestCheck::bodyMatches(const ReceivedRequest& request)
{
    const std::optional<TransferStamp> stamp = TransferStamp::fromHeaders(request.headers);
    return stamp && stamp->bodyDigest == transferBodyDigest(request.body);
}

void TransferRequestCheck::forgetBefore(qint64 time)
{
    // A nonce older than the window can never come back: its time is refused.
    const auto end = m_seenByTime.lower_bound(time);
    // lower_bound keeps entries stamped exactly at the limit, which checkHead still accepts.
    for (auto it = m_seenByTime.begin(); it != end; ++it)
        m_seen.erase(it->second);
    m_seenByTime.erase(m_seenByTime.begin(), end);
}

} // namespace vantelo
