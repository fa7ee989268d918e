#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace vantelo {

// The CGI paths a station announces for its APIs ("SYNO.API.Info"), asked
// once per client: DSM versions place the same API at different paths, so
// none is assumed. Callers that arrive while the query runs wait for it
// instead of asking again; a failed query is asked again by the next caller.
class AudioStationApiPaths : public QObject {
    Q_OBJECT
public:
    // Asks the station for every API's path (API name to path).
    using Query = std::function<QCoro::Task<QHash<QString, QString>>()>;

    explicit AudioStationApiPaths(Query query, QObject* parent = nullptr);

    // The path of `api`; none when the station does not list it. Failures of
    // the query reach the caller.
    QCoro::Task<std::optional<QString>> pathOf(QString api);
    // The path when the query already ran; none otherwise.
    std::optional<QString> knownPath(const QString& api) const;

signals:
    void answered();

private:
    Query m_query;
    std::optional<QHash<QString, QString>> m_paths;
    bool m_running = false;
    std::exception_ptr m_lastError;
};

} // namespace vantelo
