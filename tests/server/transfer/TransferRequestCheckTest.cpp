/*
 * Checks how incoming transfer requests are screened in two steps: the head by its proof, time and
 * nonce, and later the body by the digest that the head carried. A helper writes heads with a
 * valid proof, and the fake clock lets the time window pass without waiting.
 */
#include "server/transfer/TransferRequestCheck.h"

#include "server/transfer/TransferKeys.h"
#include "server/transfer/TransferStamp.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

const QByteArray kCheckSecret(TransferKeys::kSecretSize, '\x5a');

// A head as a sender with the secret writes it, stamped now.
ReceivedRequest provenHead(const QByteArray& body = {})
{
    ReceivedRequest head{"GET", "/codes", {}, {}, {}};
    const TransferStamp stamp = TransferStamp::fresh(body);
    stamp.writeTo(head.headers);
    // Built once, since the first test calls this helper more than kMaxRemembered times.
    static const TransferKeys keys(kCheckSecret);
    head.headers.set(TransferKeys::kProofHeader, keys.requestProof("GET", "/codes", {}, stamp));
    return head;
}

} // namespace

TEST(TransferRequestCheck, RemembersAWindowsWorthOfNoncesAndNoMore)
{
    test::ScopedFakeClock clock;
    TransferRequestCheck check(kCheckSecret);
    std::vector<ReceivedRequest> heads;
    // Each head gets a nonce of its own and takes up one place. The heads are kept so that the
    // first can be sent again later.
    for (std::size_t i = 0; i < TransferRequestCheck::kMaxRemembered; ++i) {
        heads.push_back(provenHead());
        ASSERT_EQ(check.checkHead(heads.back()), std::nullopt) << i;
    }
    EXPECT_EQ(check.checkHead(provenHead()), 503) << "full: refused rather than a nonce forgotten early";
    // A known nonce answers 403 even while the memory is full, so the repeat is recognised before
    // the lack of room matters.
    EXPECT_EQ(check.checkHead(heads.front()), 403) << "still remembered";
    clock->advance(TransferRequestCheck::kWindow + 1ms);
    EXPECT_EQ(check.checkHead(provenHead()), std::nullopt) << "the old nonces left with their window";
    EXPECT_EQ(check.checkHead(heads.front()), 403) << "and their time is refused";
}

TEST(TransferRequestCheck, TheBodyMustMatchTheDigestItsHeadProved)
{
    ReceivedRequest request = provenHead("payload");
    request.body = "payload";
    // Needs neither the secret nor a check object: it only compares the body with the digest
    // header, so it says something about the sender only once the head has passed checkHead.
    EXPECT_TRUE(TransferRequestCheck::bodyMatches(request));
    request.body = "payloaD";
    EXPECT_FALSE(TransferRequestCheck::bodyMatches(request));
    // The right body is put back below, so the refusal comes from the absent digest alone.
    request.headers.remove(TransferStamp::kDigestHeader);
    request.body = "payload";
    EXPECT_FALSE(TransferRequestCheck::bodyMatches(request));
}
