#pragma once

#include "core/async/Lifetime.h"
#include "library/search/LibrarySearch.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SongsPageServices;

// One strip of a search result: the found albums or artists, paged in as
// the strip scrolls (each page ranked as it lands and put after the tiles
// shown, which never move). Roles: "title", "subtitle" (an album's artists
// joined with "/"; empty for an artist), "cover".
class SearchTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the search session")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, CoverRole };

    SearchTileModel(SearchSection section, QObject* parent = nullptr);

    void setServices(SongsPageServices* services);
    // The first page of a new result.
    void showFirstPage(const QString& keyword, const LibrarySearchPage& page);
    int count() const { return rowCount(); }
    const QList<AlbumEntity>& albums() const { return m_albums; }
    const QList<ArtistEntity>& artists() const { return m_artists; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The strip shows tile `row`: near its end the next page is read.
    Q_INVOKABLE void showTile(int row);
    // An album opens its song list, an artist its page.
    Q_INVOKABLE void open(int row) const;

    // The next page, awaited.
    QCoro::Task<> loadNextPage();

signals:
    void countChanged();

private:
    SearchSection m_section;
    QPointer<SongsPageServices> m_services;
    QString m_keyword;
    QList<AlbumEntity> m_albums;
    QList<ArtistEntity> m_artists;
    qint64 m_nextPage = 2;
    bool m_hasMore = false;
    bool m_loading = false;
    quint64 m_generation = 0;  // a new result makes pages on their way stale
    Lifetime m_lifetime;
};

} // namespace vantelo
