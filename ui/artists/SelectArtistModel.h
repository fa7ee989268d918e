#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Artist.h"
#include "ui/widgets/CoverGridMetrics.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The "selectArtist" page: the artists a song or an album names, track
// artists and album artists, each fetched from the server once, from which
// one artist's page opens.
//
// QML: set `services` and `query` (the route's query parameters "songId",
// "albumId", "onlyLoadAlbumArtist"); read `artists` and `albumArtists`
// (each entry: name, cover) and call `open`.
class SelectArtistModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList artists READ artistEntries NOTIFY changed)
    Q_PROPERTY(QVariantList albumArtists READ albumArtistEntries NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    enum Section { TrackArtists, AlbumArtists };
    Q_ENUM(Section)

    explicit SelectArtistModel(QObject* parent = nullptr);

    SongsPageServices* services() const { return m_services; }
    void setServices(SongsPageServices* services);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);

    const QList<ArtistEntity>& artists() const { return m_artists; }
    const QList<ArtistEntity>& albumArtists() const { return m_albumArtists; }
    bool loading() const { return m_loading; }

    // Opens the page of artist `index` of `section`.
    Q_INVOKABLE void open(int section, int index) const;
    // Columns and cell width of both grids for the page's width.
    Q_INVOKABLE static vantelo::CoverGridMetrics gridMetrics(double width);

signals:
    void inputsChanged();
    void changed();

private:
    void start();
    QCoro::Task<> load(std::optional<QString> songId, std::optional<QString> albumId, std::optional<bool> only);
    // Fetches the artists of `ids` not listed yet, one after another, into `into`.
    QCoro::Task<> resolve(QStringList ids, QStringList names, QList<ArtistEntity>* into);
    QVariantList entriesOf(const QList<ArtistEntity>& artists) const;
    QVariantList artistEntries() const { return entriesOf(m_artists); }
    QVariantList albumArtistEntries() const { return entriesOf(m_albumArtists); }
    bool listed(const QString& itemId) const;

    QPointer<SongsPageServices> m_services;
    QVariantMap m_query;
    bool m_started = false;
    bool m_loading = false;
    QList<ArtistEntity> m_artists;
    QList<ArtistEntity> m_albumArtists;
    Lifetime m_lifetime;
};

} // namespace vantelo
