/*
 * Checks the reader that turns the bytes of a connection into one HTTP request. Bytes go in
 * through feed, which answers whether more are needed, the request is complete or it has failed;
 * after that the request or the failure status can be read. The tests cover a request arriving in
 * pieces, the limits and malformed forms it refuses, and the optional check that sees the head
 * before the body is read.
 */
#include "server/transfer/TransferRequestReader.h"

#include <gtest/gtest.h>

using namespace vantelo;
using Progress = TransferRequestReader::Progress;

TEST(TransferRequestReader, AssemblesARequestArrivingInPieces)
{
    const QByteArray wire = "POST /accept/abc?x=1 HTTP/1.1\r\nHost: 10.0.0.1\r\nX-Transfer-Proof: ab\r\n"
                            "Content-Length: 11\r\n\r\n{\"i\":\"xy\"}!";
    TransferRequestReader reader;
    // One byte at a time puts a break at every possible place, also inside a line end and inside
    // the blank line that closes the head. The last byte is held back, as only it may complete the
    // request.
    for (qsizetype i = 0; i + 1 < wire.size(); ++i)
        ASSERT_EQ(reader.feed(wire.mid(i, 1)), Progress::needMore) << i;
    ASSERT_EQ(reader.feed(wire.right(1)), Progress::complete);
    const ReceivedRequest& request = reader.request();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/accept/abc");
    EXPECT_EQ(request.query, "x=1");
    // Asked for in lower case though sent in mixed case, as header names ignore case.
    EXPECT_EQ(request.headers.value("x-transfer-proof"), "ab");
    EXPECT_EQ(request.body, "{\"i\":\"xy\"}!");
}

TEST(TransferRequestReader, RefusesWhatItWillNotRead)
{
    // Too large a body gives 413, even where the number overflows an integer, while a length that
    // is no valid length gives 400. The last row never sends the blank line, so the reader must
    // give up on the size of the head alone and not wait for its end.
    const struct {
        const char* name;
        QByteArray wire;
        int status;
    } cases[] = {
        {"2 MiB body, unread", "POST /accept/a HTTP/1.1\r\nContent-Length: 2097152\r\n\r\nxx", 413},
        {"1 MiB + 1", "POST /accept/a HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n", 413},
        {"a length beyond any integer", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"a negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"no version", "GET /\r\n\r\n", 400},
        {"absolute target", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", 400},
        {"head too long", "GET / HTTP/1.1\r\nA: " + QByteArray(20000, 'a'), 431},
    };
    for (const auto& c : cases) {
        TransferRequestReader reader;
        EXPECT_EQ(reader.feed(c.wire), Progress::failed) << c.name;
        EXPECT_EQ(reader.failureStatus(), c.status) << c.name;
    }
    // Exactly 1048576 bytes pass, where the table above refuses 1048577.
    TransferRequestReader exact;
    const QByteArray limit = "POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n";
    EXPECT_EQ(exact.feed(limit + QByteArray(1048576, 'b')), Progress::complete) << "1 MiB is allowed";
}

TEST(TransferRequestReader, TheHeadCheckJudgesTheHeadBeforeAnyBody)
{
    const QByteArray head = "POST /accept/a HTTP/1.1\r\nX-Transfer-Proof: ab\r\nContent-Length: 1048576\r\n\r\n";
    const struct {
        const char* name;
        std::optional<int> refusal;
        Progress afterHead;
        int status;
    } cases[] = {
        {"refused", 403, Progress::failed, 403},
        {"let through", std::nullopt, Progress::needMore, 0},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, because each row expects exactly one call of its own reader's
        // check.
        int checks = 0;
        // The check returns the status to refuse with, or no value to let the request go on to its
        // body.
        TransferRequestReader reader([&](const ReceivedRequest& seen) {
            ++checks;
            EXPECT_EQ(seen.path, "/accept/a") << c.name;
            EXPECT_EQ(seen.headers.value("x-transfer-proof"), "ab") << c.name;
            EXPECT_TRUE(seen.body.isEmpty()) << c.name;
            return c.refusal;
        });
        // The head and the first bytes of the body arrive together.
        EXPECT_EQ(reader.feed(head + "xyz"), c.afterHead) << c.name;
        // The status stays 0 as long as the reader has not failed.
        EXPECT_EQ(reader.failureStatus(), c.status) << c.name;
        // A refused reader stays failed whatever follows. The other one has three bytes of the
        // body already, so this feed takes it past the announced length and it completes.
        EXPECT_EQ(reader.feed(QByteArray(1048576, 'b')), c.refusal ? Progress::failed : Progress::complete) << c.name;
        // The further feed must not run the check again.
        EXPECT_EQ(checks, 1) << c.name;
    }
    int checks = 0;
    // This check would let everything through, so the failure below comes from the reader's own
    // size limit.
    TransferRequestReader malformed([&](const ReceivedRequest&) {
        ++checks;
        return std::optional<int>();
    });
    EXPECT_EQ(malformed.feed("POST / HTTP/1.1\r\nContent-Length: 2097152\r\n\r\n"), Progress::failed);
    EXPECT_EQ(checks, 0) << "a head refused on its form is not judged";
}
