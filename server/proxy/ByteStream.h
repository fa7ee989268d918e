#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

namespace vantelo {

// The body of one proxy answer, pulled by its reader as fast as the reader's
// socket takes it (so memory stays bounded whatever the source's speed).
// read() never blocks: it gives what is there now; readable() tells when more
// bytes, the end or an error came. ended() and failed() are emitted once,
// when the reader has met the end or the error.
class ByteStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Up to `maxBytes` available now; empty when none is (yet).
    QByteArray read(qint64 maxBytes);
    // Every byte has been read.
    bool atEnd() const { return m_ended; }
    // Why the stream broke off; none while it is sound.
    std::optional<QString> error() const { return m_error; }

signals:
    void readable();
    void ended();
    void failed(const QString& error);

protected:
    virtual QByteArray readAvailable(qint64 maxBytes) = 0;
    virtual bool isComplete() const = 0;
    virtual std::optional<QString> failure() const = 0;

private:
    bool m_ended = false;
    std::optional<QString> m_error;
};

} // namespace vantelo
