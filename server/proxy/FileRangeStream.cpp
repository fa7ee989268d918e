/*
 * Hands out a byte range of a file piece by piece, whether the file is finished or a
 * StreamDownload is still filling it. endPosition() works out where the range stops,
 * readAvailable() gives bytes up to that point but not beyond what has arrived, and isComplete()
 * compares the position with it. A failed open, seek or read is kept in m_readError, which
 * failure() reports ahead of the download's error.
 */
#include "server/proxy/FileRangeStream.h"

#include "server/proxy/StreamDownload.h"

namespace vantelo {

FileRangeStream::FileRangeStream(const QString& path, qint64 from, std::optional<qint64> to,
                                 std::shared_ptr<StreamDownload> download)
    : m_file(path), m_position(from), m_to(to), m_download(std::move(download))
{
    if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(from)) {
        m_readError = QStringLiteral("Cannot read ") + path;
        return;
    }
    m_fileSize = m_file.size();
    if (m_download)
        connect(m_download.get(), &StreamDownload::advanced, this, &ByteStream::readable);
}

std::optional<qint64> FileRangeStream::endPosition() const
{
    if (!m_download)
        return m_to ? std::min(*m_to, m_fileSize) : m_fileSize;
    if (m_download->finished)
        return m_to ? std::min(*m_to, m_download->received) : m_download->received;
    // An open-ended range has no known end while the download runs, so isComplete() stays false
    // even when the reader has caught up.
    return m_to;
}

QByteArray FileRangeStream::readAvailable(qint64 maxBytes)
{
    if (m_readError)
        return {};
    qint64 limit = m_download ? m_download->received : m_fileSize;
    if (const std::optional<qint64> end = endPosition())
        limit = std::min(limit, *end);
    // With 1000 bytes received, position 900 and maxBytes 400, this gives 100. Zero or less means
    // nothing to give yet, which is not an error.
    const qint64 wanted = std::min(maxBytes, limit - m_position);
    if (wanted <= 0)
        return {};
    QByteArray data = m_file.read(wanted);
    if (data.size() != wanted) {
        m_readError = QStringLiteral("Cannot read ") + m_file.fileName();
        return {};
    }
    m_position += data.size();
    return data;
}

bool FileRangeStream::isComplete() const
{
    const std::optional<qint64> end = endPosition();
    return end && m_position >= *end;
}

std::optional<QString> FileRangeStream::failure() const
{
    if (m_readError)
        return m_readError;
    if (m_download && m_download->error)
        return m_download->error;
    return std::nullopt;
}

} // namespace vantelo
