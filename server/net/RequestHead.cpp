/*
 * Finds the end of an HTTP request head in the bytes received so far and splits it into request
 * line and header fields. Nothing is kept between calls, so a caller adds bytes to its buffer and
 * asks again while the state is `incomplete`.
 */
#include "server/net/RequestHead.h"

#include <QList>

namespace vantelo {

namespace {

// The size of the head up to and with its blank line, or -1 while there is
// none: the first LF followed by LF or by CRLF.
qsizetype headSize(const QByteArray& received)
{
    // For "GET / HTTP/1.1" CRLF CRLF the first LF is at 15, so the size is 15 + 3 = 18.
    for (qsizetype lineEnd = received.indexOf('\n'); lineEnd >= 0; lineEnd = received.indexOf('\n', lineEnd + 1)) {
        if (received.size() > lineEnd + 1 && received[lineEnd + 1] == '\n')
            return lineEnd + 2;
        if (received.size() > lineEnd + 2 && received[lineEnd + 1] == '\r' && received[lineEnd + 2] == '\n')
            return lineEnd + 3;
    }
    return -1;
}

} // namespace

RequestHeadRead readRequestHead(const QByteArray& received)
{
    RequestHeadRead read;
    // The cut holds complete heads to the limit too: one of 16385 bytes loses its last LF here and
    // becomes `tooLarge`.
    const qsizetype size = headSize(received.left(kMaxRequestHeadSize));
    if (size < 0) {
        read.state = received.size() >= kMaxRequestHeadSize ? RequestHeadRead::State::tooLarge
                                                             : RequestHeadRead::State::incomplete;
        return read;
    }
    read.state = RequestHeadRead::State::complete;
    RequestHead& head = read.head;
    head.size = size;
    // Splitting at LF leaves a CR on CRLF lines; the trimming of each line removes it.
    const QList<QByteArray> lines = received.left(size).trimmed().split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    head.method = requestLine.value(0);
    head.target = requestLine.value(1);
    if (requestLine.size() == 3)
        head.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            head.headers.add(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return read;
}

} // namespace vantelo
