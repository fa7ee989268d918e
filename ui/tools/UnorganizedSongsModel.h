#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>

namespace vantelo {

class AppRouter;
class SongsPageServices;

// The unorganised-song tool of one artist ("unorganized_detail"): the songs
// whose files lie at a folder depth other than the artist's usual one, read
// once when the page opens.
//
// QML: set `services`, `router` and `query` (the artist's columns); rows have
// `heading`, `created`, `path` and `hasPath`; call `copyPath`, `play` and
// `openDetails` with a row.
class UnorganizedSongsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServicesObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY inputsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    enum Role { HeadingRole = Qt::UserRole + 1, CreatedRole, PathRole, HasPathRole };

    explicit UnorganizedSongsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* servicesObject() const;
    void setServicesObject(QObject* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);

    bool loaded() const { return m_loaded; }
    int count() const { return rowCount(); }
    const QList<SongEntity>& songs() const { return m_songs; }

    Q_INVOKABLE void copyPath(int row) const;
    Q_INVOKABLE void play(int row) const;
    Q_INVOKABLE void openDetails(int row) const;

signals:
    void inputsChanged();
    void changed();

private:
    void start();
    QCoro::Task<> load(Artist artist);
    const SongEntity* songAt(int row) const;

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariantMap m_query;
    bool m_started = false;
    bool m_loaded = false;
    // Counts the restarts: a load of an earlier artist is dropped.
    quint64 m_generation = 0;
    QList<SongEntity> m_songs;
    Lifetime m_lifetime;
};

} // namespace vantelo
