#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace vantelo {

// One running instance per user: a second launch asks the running one to
// show its window, then ends. The socket lives in a folder only the user
// may enter; a connection carries one fixed message and is read no further.
class ReopenChannel : public QObject {
    Q_OBJECT
public:
    static constexpr QByteArrayView kMessage = "reopen\n";
    // A peer that sends nothing is dropped after this long.
    static constexpr int kPeerTimeoutMs = 2000;

    // `folder`: where the socket lives; created with mode 0700 if missing.
    explicit ReopenChannel(QString folder, QObject* parent = nullptr);
    ~ReopenChannel() override;

    // The user's runtime folder (0700) with a folder of our own.
    static QString defaultFolder();

    // Tells a running instance to reopen its window; true when one took it,
    // and this process should end.
    bool handOverToRunningInstance();
    // Starts taking reopen requests; false when the socket cannot be made
    // (the folder is not ours alone, or the name is taken).
    bool listen();
    QString socketPath() const;

signals:
    void reopenRequested();

private:
    void accept();
    void read(QLocalSocket* peer);

    QString m_folder;
    QLocalServer* m_server = nullptr;
};

} // namespace vantelo
