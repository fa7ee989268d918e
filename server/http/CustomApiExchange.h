#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

namespace vantelo {

class HttpError;
struct HttpRequest;
struct HttpResponse;

// One captured exchange with the custom interface, for the page that shows
// what the interface last answered.
struct CustomApiExchange {
    QString url;
    QString method;
    // Empty when the request had none. The values of the secret headers
    // (secretHeaderNames: the user's interface secret, sessions) show as "***".
    QMap<QString, QString> requestHeaders;
    std::optional<int> statusCode;                        // none for an error
    std::optional<QMap<QString, QString>> responseHeaders; // none for an error
    QString body;                                         // reply text, or the error's text form

    static CustomApiExchange fromResponse(const HttpResponse& response);
    static CustomApiExchange fromError(const HttpError& error);
    bool operator==(const CustomApiExchange&) const = default;
};

// The exchange kept last (replaced by each new capture).
class CapturedCustomApiExchange : public QObject {
    Q_OBJECT
public:
    const std::optional<CustomApiExchange>& last() const { return m_last; }
    void keep(CustomApiExchange exchange);

signals:
    void changed();

private:
    std::optional<CustomApiExchange> m_last;
};

} // namespace vantelo
