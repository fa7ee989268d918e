/*
 * Checks the stamp of nonce, time and body digest that travels in the headers of a transfer
 * request. The first test writes a fresh stamp and reads it back. The second starts from valid
 * headers and spoils one field per row, and each of these has to give no stamp at all, not a
 * partly filled one.
 */
#include "server/transfer/TransferStamp.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(TransferStamp, AFreshStampIsNewEachTimeAndReadsBackFromItsHead)
{
    // The fake clock makes the time of the stamp an exact value to compare with.
    test::ScopedFakeClock clock;
    const TransferStamp stamp = TransferStamp::fresh("body");
    EXPECT_EQ(stamp.time, clock->now().toMSecsSinceEpoch());
    EXPECT_EQ(stamp.bodyDigest, "230d8358dc8e8890b4c58deeb62912ee2f20357ae92a5cc861b98e68fe31acb5") << "SHA-256 of \"body\"";
    // Same body and same clock, so the nonce is what keeps two such requests apart.
    EXPECT_NE(TransferStamp::fresh("body").nonce, stamp.nonce);
    HttpHeaders headers;
    stamp.writeTo(headers);
    const std::optional<TransferStamp> read = TransferStamp::fromHeaders(headers);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nonce, stamp.nonce);
    EXPECT_EQ(read->time, stamp.time);
    EXPECT_EQ(read->bodyDigest, stamp.bodyDigest);
}

TEST(TransferStamp, AnythingButTheExactFormIsNoStamp)
{
    // Valid in every field: 32 and 64 lower-case hex digits and a plain decimal time. Each refusal
    // below is therefore due to its own row.
    const TransferStamp stamp{QByteArray(32, 'a'), 1700000000000, QByteArray(64, 'b')};
    const struct {
        const char* name;
        const char* header;
        QByteArray value; // empty: the field is left out
        bool repeat = false;
    } cases[] = {
        {"no nonce", TransferStamp::kNonceHeader, {}},
        {"no time", TransferStamp::kTimeHeader, {}},
        {"no digest", TransferStamp::kDigestHeader, {}},
        {"a short nonce", TransferStamp::kNonceHeader, QByteArray(31, 'a')},
        {"an upper-case nonce", TransferStamp::kNonceHeader, QByteArray(32, 'A')},
        {"a nonce not in hex", TransferStamp::kNonceHeader, QByteArray(32, 'g')},
        {"a long digest", TransferStamp::kDigestHeader, QByteArray(65, 'b')},
        {"a negative time", TransferStamp::kTimeHeader, "-1"},
        {"a time with a sign", TransferStamp::kTimeHeader, "+1700000000000"},
        {"a time beyond any clock", TransferStamp::kTimeHeader, "9999999999999999999999"},
        {"a time with spaces inside", TransferStamp::kTimeHeader, "17 00"},
        {"two nonces", TransferStamp::kNonceHeader, QByteArray(32, 'c'), true},
    };
    for (const auto& c : cases) {
        HttpHeaders headers;
        stamp.writeTo(headers);
        // The second nonce is well formed by itself. It is added and not set, since with two of
        // them it would be unclear which one counts.
        if (c.repeat)
            headers.add(c.header, c.value);
        else if (c.value.isEmpty())
            headers.remove(c.header);
        else
            headers.set(c.header, c.value);
        EXPECT_FALSE(TransferStamp::fromHeaders(headers)) << c.name;
    }
}
