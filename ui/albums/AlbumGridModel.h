#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/SortType.h"
#include "core/time/ScheduledCall.h"
#include "model/lists/ListFilter.h"
#include "model/records/Album.h"
#include "ui/albums/AlbumMenuRules.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SongsPageServices;
struct LibraryItemsUpdatedEvent;

// The albums of the library as the album pages show them: read 100 at a time
// (from the server in direct mode or for a genre, else from the local copy),
// narrowed by a keyword and at most one filter, in the stored album order (a
// genre's by name). The TV page (`tv`) has neither keyword nor filter.
//
// Loads run one at a time. A new first page asked for while one runs (a
// keyword typed, a filter chosen) runs once that load ends, with the inputs
// of then; the rows of the load it outdated are not shown. A failed load
// keeps the rows shown and waits for retry(). An album re-read elsewhere
// takes its row's place.
class AlbumGridModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* services READ services WRITE setServices NOTIFY servicesChanged)
    // The genre the page shows ({ "id", "name" }); none: every album.
    Q_PROPERTY(QVariant genre READ genre WRITE setGenre NOTIFY genreChanged)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    Q_PROPERTY(QString title READ title NOTIFY genreChanged)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY rulesChanged)
    Q_PROPERTY(bool filterShown READ filterShown NOTIFY rulesChanged)
    Q_PROPERTY(bool sortShown READ sortShown NOTIFY rulesChanged)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY filterChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Moves when shown albums change in place or are replaced.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, SongCountRole, CoverRole, AlbumIdRole };

    static constexpr int kPageSize = 100;
    static constexpr int kSearchDelayMilliseconds = 500;

    explicit AlbumGridModel(QObject* parent = nullptr);
    ~AlbumGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void classBegin() override {}
    // Reads the first page once QML set every property.
    void componentComplete() override;

    QObject* services() const;
    void setServices(QObject* services);
    QVariant genre() const { return m_genre; }
    void setGenre(const QVariant& genre);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    QString keyword() const { return m_keyword; }
    // Reads the first page again 500 ms (on the clock) after the last change.
    void setKeyword(const QString& keyword);

    // "Album", the genre's name, or "Unknown Genre" for a genre without one.
    QString title() const;
    bool searchShown() const;
    bool filterShown() const;
    bool sortShown() const;
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_failedPage.has_value(); }
    bool hasMore() const { return m_hasMore; }
    const QList<AlbumEntity>& albums() const { return m_albums; }

    // The server in use and the page's mode, read now.
    AlbumPageInput input() const;
    const std::optional<ListFilter>& filter() const { return m_filter; }
    bool filterActive() const { return m_filter && m_filter->type != FilterType::none; }
    // Replaces the filter (none: clears it) and reads the first page again.
    void setFilter(std::optional<ListFilter> filter);
    // The stored album order.
    SortType albumSortType() const;
    // Stores a new album order ("sort_type_settings") and reads the first page
    // again; the order in force changes nothing.
    void setAlbumSortType(SortType type);

    // Loads one page (the first: the rows are replaced once it arrives).
    QCoro::Task<> loadAlbums(qint64 page = 1);

    int revision() const { return m_revision; }
    // What a tile shows of the album of `row`, by role name ("title",
    // "subtitle", "songCount", "cover"): the grid lays its tiles out in rows
    // of its own, so that a row leaving the view is reused for the next.
    Q_INVOKABLE QVariantMap tileAt(int row) const;

    // The grid's "columns" and "tileWidth" for a body `width` wide.
    Q_INVOKABLE QVariantMap gridMetrics(double width) const;
    // The scroll moved: the next page once the end is within the page's margin.
    Q_INVOKABLE void scrolled(double contentY, double maxContentY);
    // Fetches the page that failed again.
    Q_INVOKABLE void retry();
    // The song list of the album of `row` ("/songs?…").
    Q_INVOKABLE QString locationOf(int row) const;
    // The app's hot keys stay off while the search box has the focus.
    Q_INVOKABLE void setSearchFocused(bool focused);
    // Reads the server's kind and mode again (the menus do as they open).
    Q_INVOKABLE void refreshRules();

signals:
    void servicesChanged();
    void genreChanged();
    void tvChanged();
    void keywordChanged();
    void rulesChanged();
    void filterChanged();
    void loadingChanged();
    void countChanged();
    void sortTypeChanged();
    void revisionChanged();

private:
    std::optional<QString> genreId() const;
    void replaceAlbum(const LibraryItemsUpdatedEvent& event);
    void reloadFromFirstPage();
    void setLoading(bool loading);

    QPointer<SongsPageServices> m_services;
    QVariant m_genre;
    bool m_tv = false;
    bool m_complete = false;
    QString m_keyword;
    std::optional<ListFilter> m_filter;
    QList<AlbumEntity> m_albums;
    qint64 m_page = 1;
    bool m_hasMore = true;
    int m_revision = 0;
    bool m_loading = false;
    bool m_reloadPending = false;
    std::optional<qint64> m_failedPage;
    ScheduledCall m_search;
    BusSubscription m_libraryItems;
    Lifetime m_lifetime;
};

} // namespace vantelo
