/*
 * Feeds readRequestHead() a table of raw byte strings and checks the state it returns and, for
 * whole heads, the parsed parts. The cases cover line ends, missing parts, trailing body bytes and
 * the size limit.
 */
#include "server/net/RequestHead.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(RequestHeadTest, RequestHeadsAreReadOnlyWhenWhole)
{
    using State = RequestHeadRead::State;
    // The fields after state are compared only when it is complete; other rows leave them empty.
    struct Case {
        const char* name;
        QByteArray received;
        State state;
        QByteArray method;
        QByteArray target;
        QByteArray version;
        QByteArray range;
        // Bytes up to and including the blank line, without the body. For the bare line ends that
        // is 15 + 16 + 1 = 32; for the mixed ones 16 + 16 + 2 = 34.
        qsizetype size;
    };
    const QByteArray get = "GET /id/k HTTP/1.1\r\nHost: x\r\nRANGE:  bytes=1-2 \r\n\r\n";
    // The filler alone is as long as the limit, so the blank line comes too late.
    const QByteArray longHead = "GET / HTTP/1.1\r\nX-Long: " + QByteArray(kMaxRequestHeadSize, 'a') + "\r\n\r\n";
    const Case cases[] = {
        {"whole, names folded", get, State::complete, "GET", "/id/k", "HTTP/1.1", "bytes=1-2", get.size()},
        {"body after the head", get + "body", State::complete, "GET", "/id/k", "HTTP/1.1", "bytes=1-2", get.size()},
        {"head not finished", "GET /id/k HTTP/1.1\r\nHost: x\r\n", State::incomplete, {}, {}, {}, {}, 0},
        {"bare line ends", "GET / HTTP/1.1\nRange: bytes=0-\n\nbody", State::complete, "GET", "/", "HTTP/1.1",
         "bytes=0-", 32},
        {"mixed line ends", "GET / HTTP/1.1\r\nRange: bytes=0-\n\r\n", State::complete, "GET", "/", "HTTP/1.1",
         "bytes=0-", 34},
        {"lone carriage returns end nothing", "GET / HTTP/1.1\r\r\r\r", State::incomplete, {}, {}, {}, {}, 0},
        {"empty start line", "\r\n\r\n", State::complete, "", "", "", {}, 4},
        {"two-part start line", "GET /x\r\n\r\n", State::complete, "GET", "/x", "", {}, 10},
        {"header without colon", "HEAD /x HTTP/1.1\r\nbroken\r\n\r\n", State::complete, "HEAD", "/x", "HTTP/1.1",
         {}, 28},
        {"no blank line within the limit", longHead, State::tooLarge, {}, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RequestHeadRead read = readRequestHead(c.received);
        ASSERT_EQ(read.state, c.state);
        if (read.state != State::complete)
            continue;
        EXPECT_EQ(read.head.method, c.method);
        EXPECT_EQ(read.head.target, c.target);
        EXPECT_EQ(read.head.version, c.version);
        // The lower-case name must find "RANGE", with the spaces around its value removed.
        EXPECT_EQ(read.head.headers.valueOr("range"), c.range);
        EXPECT_EQ(read.head.size, c.size);
    }
}

} // namespace
} // namespace vantelo
