#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vantelo {

// What a desktop portal answered to one request.
struct PortalAnswer {
    uint response = 2; // 0 done, 1 cancelled by the user, 2 ended otherwise
    QVariantMap results;
    QString error; // the call itself failed (no portal, bad arguments)
    bool succeeded() const { return error.isEmpty() && response == 0; }
};

// One call of a desktop portal that answers later through the "Response"
// signal of a Request object. The answer is listened for on the request's
// path before the call goes out, so a quick portal is never missed. The
// request belongs to `owner`: once the owner is gone, no answer arrives.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const PortalAnswer&)>;

    // `call`'s last argument, `options`, gets the request's "handle_token".
    static void send(QDBusConnection bus, QDBusMessage call, QVariantMap options, QObject* owner, Done done);

    // The path the portal gives the Request object of `token` for a caller
    // with the unique name `sender` (":1.42" -> "1_42").
    static QString requestPath(const QString& sender, const QString& token);
    // A token not used before in this run.
    static QString newToken(const QString& prefix);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    PortalRequest(QDBusConnection bus, Done done, QObject* owner);
    bool listen(const QString& path);
    void stopListening();
    void finish(const PortalAnswer& answer);

    QDBusConnection m_bus;
    Done m_done;
    QString m_path;
    bool m_finished = false;
};

} // namespace vantelo
