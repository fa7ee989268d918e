/*
 * Turns a byte stream, cut at arbitrary points, into one parsed request or a failure status. feed
 * gathers bytes up to the blank line, lets readHead parse and judge the head, then waits for the
 * declared body length. Complete and failed are final: later calls to feed return the same result
 * and ignore their bytes.
 */
#include "server/transfer/TransferRequestReader.h"

#include <algorithm>
#include <cctype>

namespace vantelo {

namespace {

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    }
    return true;
}

} // namespace

TransferRequestReader::Progress TransferRequestReader::feed(const QByteArray& bytes)
{
    if (m_progress != Progress::needMore)
        return m_progress;
    m_buffer += bytes;
    if (!m_headRead) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        // The last three bytes may be the start of a terminator. With 16,387 bytes buffered the
        // head can still end at exactly 16,384; with 16,388 it cannot.
        if (headEnd < 0)
            // A terminator still to come would start past the limit.
            return m_buffer.size() - 3 > kMaxHeadSize ? fail(431) : Progress::needMore;
        if (headEnd > kMaxHeadSize)
            return fail(431);
        // Success comes back as needMore, so control falls through to the body, part of which may
        // have arrived with the head. Without a "content-length" the expected length stays 0 and
        // the request completes at once.
        if (readHead(headEnd) == Progress::failed)
            return m_progress;
    }
    if (m_buffer.size() < m_bodyLength)
        return Progress::needMore;
    // Anything after the body (a pipelined request) is not served: one
    // request per connection.
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    m_progress = Progress::complete;
    return m_progress;
}

TransferRequestReader::Progress TransferRequestReader::readHead(qsizetype headEnd)
{
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // Two spaces in a row yield an empty fourth part, so such a line is refused too.
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/') ||
        !requestLine[2].startsWith("HTTP/1."))
        return fail(400);
    m_request.method = requestLine[0];
    const QByteArray& target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    m_request.path = question < 0 ? target : target.left(question);
    m_request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // The name is not trimmed before the colon, so "host : x" fails on its space.
        if (colon <= 0 || !isToken(line.left(colon)))
            return fail(400);
        m_request.headers.add(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    if (m_request.headers.contains("transfer-encoding"))
        return fail(501);
    // Repeated lengths are refused even when they agree, so the body's end is never a matter of
    // choice.
    const QList<QByteArray> lengths = m_request.headers.values("content-length");
    if (lengths.size() > 1)
        return fail(400);
    if (!lengths.isEmpty()) {
        const QByteArray& text = lengths.first();
        if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail(400);
        // Eight digits already exceed the limit; longer ones need no parsing.
        const qint64 length = text.size() > 8 ? kMaxBodySize + 1 : text.toLongLong();
        if (length > kMaxBodySize)
            return fail(413);
        m_bodyLength = length;
    }
    m_headRead = true;
    // Skips the four terminator bytes as well, leaving the buffer at the first body byte.
    m_buffer.remove(0, headEnd + 4);
    if (m_headCheck) {
        if (const std::optional<int> refusal = m_headCheck(m_request))
            return fail(*refusal);
    }
    return Progress::needMore;
}

TransferRequestReader::Progress TransferRequestReader::fail(int status)
{
    // Whatever part of a refused body came with the head is dropped at once.
    m_buffer.clear();
    m_failureStatus = status;
    m_progress = Progress::failed;
    return m_progress;
}

} // namespace vantelo
