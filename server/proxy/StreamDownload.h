#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

namespace vantelo {

// What is known of one running upstream download while it fills the partial
// file: readers of that file follow `received` and learn of every change
// through advanced().
class StreamDownload : public QObject {
    Q_OBJECT
public:
    explicit StreamDownload(QString partPath) : m_partPath(std::move(partPath)) {}

    const QString& partPath() const { return m_partPath; }

    bool headReceived = false;
    std::optional<qint64> sourceLength; // the upstream's announced length
    QByteArray contentType;
    bool originSupportsRanges = false;
    qint64 received = 0; // bytes in the partial file
    bool finished = false; // the whole body is in the partial file
    std::optional<QString> error; // the download broke off

    // Tells the readers that `received`, `finished` or `error` changed.
    void announce() { emit advanced(); }

signals:
    void advanced();

private:
    QString m_partPath;
};

} // namespace vantelo
