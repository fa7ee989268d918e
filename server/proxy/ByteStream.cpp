/*
 * Hands out whatever bytes are there and, once a read comes back empty, checks for the end or a
 * failure and reports it once.
 */
#include "server/proxy/ByteStream.h"

namespace vantelo {

QByteArray ByteStream::read(qint64 maxBytes)
{
    if (m_ended || m_error)
        return {};
    QByteArray data = readAvailable(maxBytes);
    if (!data.isEmpty())
        return data;
    if (isComplete()) {
        m_ended = true;
        emit ended();
    } else if (const std::optional<QString> problem = failure()) {
        m_error = problem;
        emit failed(*problem);
    }
    return data;
}

} // namespace vantelo
