#pragma once

#include "server/proxy/ByteStream.h"

#include <QFile>
#include <memory>

namespace vantelo {

class StreamDownload;

// Bytes [from, to) of a file. With a download, the file is its partial file
// and the stream follows the download: it gives what has arrived, waits for
// more, ends with the body (or at `to`) and fails when the download fails.
// The file stays open, so a rename of the finished partial file or its
// deletion does not disturb a reader.
class FileRangeStream final : public ByteStream {
    Q_OBJECT
public:
    FileRangeStream(const QString& path, qint64 from, std::optional<qint64> to,
                    std::shared_ptr<StreamDownload> download = nullptr);

protected:
    QByteArray readAvailable(qint64 maxBytes) override;
    bool isComplete() const override;
    std::optional<QString> failure() const override;

private:
    std::optional<qint64> endPosition() const;

    QFile m_file;
    qint64 m_position;
    std::optional<qint64> m_to;
    qint64 m_fileSize = 0;
    std::shared_ptr<StreamDownload> m_download;
    std::optional<QString> m_readError;
};

} // namespace vantelo
