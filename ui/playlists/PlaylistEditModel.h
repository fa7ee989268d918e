#pragma once

#include "core/async/Lifetime.h"
#include "server/core/routes/PlaylistUpdateRequest.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class HomeDataBloc;
class SongListDialogs;

// The playlist editor (route "playlistsEdit"): creates a playlist on the
// current server, filled with the route's songs, or renames an existing one
// and sets its public flag and comment. The public switch asks first; the
// switch and comment are offered only where the server keeps them. On
// success the home page's playlists are read again and the route closes.
// QML: `PlaylistEditModel { services; router; homeData; dialogs; extra }`.
class PlaylistEditModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY servicesChanged)
    Q_PROPERTY(QObject* homeData READ homeData WRITE setHomeData NOTIFY servicesChanged)
    Q_PROPERTY(QObject* dialogs READ dialogs WRITE setDialogs NOTIFY servicesChanged)
    Q_PROPERTY(QVariant extra READ extra WRITE setExtra NOTIFY requestChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY requestChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY requestChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY requestChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY requestChanged)
    Q_PROPERTY(bool isPublic READ isPublic NOTIFY publicChanged)
    Q_PROPERTY(bool showPublic READ showPublic NOTIFY servicesChanged)
    Q_PROPERTY(bool showComment READ showComment NOTIFY servicesChanged)
public:
    // What Enter in the name field does on this server.
    enum class NameSubmit { FocusComment, LeaveField, Save };
    Q_ENUM(NameSubmit)

    using QObject::QObject;

    SongsPageServices* services() const;
    void setServices(SongsPageServices* services);
    QObject* router() const;
    void setRouter(QObject* router);
    QObject* homeData() const;
    void setHomeData(QObject* homeData);
    QObject* dialogs() const;
    void setDialogs(QObject* dialogs);
    QVariant extra() const { return m_extra; }
    // The route's extra map; a value of the wrong type gives an empty request.
    void setExtra(const QVariant& extra);
    void setRequest(const PlaylistUpdateRequest& request);

    QString heading() const;
    QString actionText() const;
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString comment() const { return m_comment; }
    void setComment(const QString& comment);
    bool isPublic() const { return m_isPublic; }
    bool showPublic() const;
    bool showComment() const;

    Q_INVOKABLE vantelo::PlaylistEditModel::NameSubmit nameSubmitAction() const;
    // Off at once; on only after the warning is confirmed.
    Q_INVOKABLE void requestPublic(bool on);
    QCoro::Task<> requestPublicTask(bool on);
    Q_INVOKABLE void save();
    // True when the server accepted.
    QCoro::Task<bool> saveTask();
    // The app's hot keys rest while a field has the focus.
    Q_INVOKABLE void setEditing(bool editing);

signals:
    void servicesChanged();
    void requestChanged();
    void publicChanged();

private:
    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QPointer<HomeDataBloc> m_homeData;
    QObject* m_dialogsObject = nullptr;
    SongListDialogs* m_dialogs = nullptr;
    QVariant m_extra;
    PlaylistUpdateRequest m_request;
    QString m_name;
    QString m_comment;
    bool m_isPublic = false;
    bool m_saving = false;
    // The playlist an earlier save created although its songs were refused.
    std::optional<QString> m_createdId;
    Lifetime m_lifetime;
};

} // namespace vantelo
