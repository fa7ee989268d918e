#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "core/time/ScheduledCall.h"
#include "model/lists/ListFilter.h"
#include "store/db/ArtistQueries.h"
#include "ui/artists/ArtistFilterMenu.h"
#include "ui/widgets/CoverGridMetrics.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class MusicServerApi;
struct LibraryItemsUpdatedEvent;

// The artists (or album artists) of the current library in alphabet-index
// order, for the artist list page and the compact artist grid.
//
// The model has as many rows as the list holds: the letter counts tell the
// length and where each letter starts, and the rows are read a page at a
// time as the view shows them (a row whose page is on its way is a
// placeholder), so a letter jump lands at once however long the list.
//
// Every load is numbered: the answer of a load that was overtaken by a newer
// one is dropped, so the newest filter and search always win. The rows shown
// stay until a load's first page is in: a reset load (new filter or search)
// then replaces them all and views start from the top; a soft one (songs were
// deleted) swaps them in place, so the view keeps its position. A failed load
// keeps what is shown and offers retry().
class ArtistListModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool albumArtist READ albumArtist WRITE setAlbumArtist NOTIFY albumArtistChanged)
    Q_PROPERTY(QString title READ title NOTIFY albumArtistChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QStringList letters READ letters NOTIFY lettersChanged)
    Q_PROPERTY(bool grid READ grid NOTIFY gridChanged)
    Q_PROPERTY(QString gridToggleText READ gridToggleText NOTIFY gridChanged)
    Q_PROPERTY(QString gridToggleIcon READ gridToggleIcon NOTIFY gridChanged)
    Q_PROPERTY(bool filterBarShown READ filterBarShown NOTIFY filterChanged)
    Q_PROPERTY(int filterControl READ filterControl NOTIFY filterChanged)
    Q_PROPERTY(QString filterIcon READ filterIcon NOTIFY filterChanged)
    Q_PROPERTY(QVariantList filterMenu READ filterMenu NOTIFY filterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SongCountRole,
        StarredRole,
        CoverRole,
        ItemIdRole,
        LoadedRole,
    };
    enum FilterControl { NoFilterControl, RatingMenu, FavoriteToggle };
    Q_ENUM(FilterControl)

    static constexpr int kPageSize = 100;

    explicit ArtistListModel(QObject* parent = nullptr);
    ~ArtistListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void classBegin() override {}
    void componentComplete() override { start(); }

    SongsPageServices* services() const;
    void setServices(SongsPageServices* services);
    bool albumArtist() const { return m_albumArtist; }
    void setAlbumArtist(bool albumArtist);
    // "Artists", or "Album Artist".
    QString title() const;
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    int count() const { return rowCount(); }
    QStringList letters() const;
    bool grid() const;
    QString gridToggleText() const;
    QString gridToggleIcon() const;
    // Hidden without a server, and in direct mode on Subsonic.
    bool filterBarShown() const;
    int filterControl() const;
    QString filterIcon() const;
    // The rating menu, as maps: "label", "icon", "isTitle", "enabled" (the
    // title line is never enabled).
    QVariantList filterMenu() const;
    QString searchText() const { return m_searchText; }
    // Loads again 500 ms after the last change (on the clock).
    void setSearchText(const QString& text);
    const std::optional<ListFilter>& currentFilter() const { return m_filter; }

    // Listens to the bus and loads the first page; once services are set
    // (QML: when the component is complete).
    Q_INVOKABLE void start();
    // Loads the list again; `reset` empties it first, else the old rows stay
    // until the new ones are in.
    Q_INVOKABLE void reload(bool reset = true);
    // Runs the failed load again, keeping the rows.
    Q_INVOKABLE void retry();
    // The menu entry at `index` takes effect 200 ms later, once the menu closed.
    Q_INVOKABLE void chooseFilterEntry(int index);
    // The favourites when no filter is set, else no filter.
    Q_INVOKABLE void toggleFavorite();
    // Between list and grid, for the artist and album-artist pages alike.
    Q_INVOKABLE void toggleGrid();
    // The row where letter `letterIndex` of `letters` starts (0 when unknown).
    Q_INVOKABLE int letterPosition(int letterIndex) const;
    // Opens the artist page of the artist on `row` (nothing for a placeholder row).
    Q_INVOKABLE void openArtist(int row) const;
    // The app's hot keys stay off while the search field has the focus.
    Q_INVOKABLE void setSearchFocused(bool focused);
    // The columns of the page's grid (tiles of at least 108) or, `compact`,
    // of the compact grid (120) over `width`, less 16 on either side:
    // "columns" and "tileWidth".
    Q_INVOKABLE QVariantMap gridMetrics(double width, bool compact = false) const;

    // The artist on `row`, when its page is in.
    std::optional<ArtistEntity> artistAt(int row) const;
    // The pages read since the model started.
    int pageReads() const { return m_pageReads; }

signals:
    void servicesChanged();
    void albumArtistChanged();
    void loadingChanged();
    void loadFailedChanged();
    void countChanged();
    void lettersChanged();
    void gridChanged();
    void filterChanged();
    void searchTextChanged();
    // A reset load put in its first rows: views start again from the top.
    void restarted();

private:
    struct Page {
        QList<ArtistEntity> rows;
        quint64 load = 0;  // the load it was read for; older pages are shown until read again
    };

    MusicServerApi* server() const;
    QCoro::Task<> loadFirstPage(quint64 load, bool reset);
    QCoro::Task<> loadPage(quint64 load, qint64 page);
    void requestPage(qint64 page) const;
    void applyFirstPage(quint64 load, bool reset, QList<ArtistLetterCount> letters, QList<ArtistEntity> rows,
                        bool wholeList);
    void setRowCount(qint64 rows);
    void setLoading(bool loading);
    void setLoadFailed(bool failed);
    void setFilter(std::optional<ListFilter> filter);
    void replaceArtist(const LibraryItemsUpdatedEvent& event);
    ListFilters loadFilters() const;
    const ArtistEntity* entryAt(int row) const;

    QPointer<SongsPageServices> m_services;
    bool m_albumArtist = false;
    bool m_started = false;
    QString m_searchText;
    std::optional<ListFilter> m_filter;
    QHash<qint64, Page> m_pages;
    mutable QSet<qint64> m_pagesWanted;  // asked by the view, read on the next turn of the loop
    QList<ArtistLetterCount> m_letters;
    qint64 m_rowCount = 0;
    quint64 m_load = 0;  // the newest load; answers of older ones are dropped
    bool m_wholeList = false;
    bool m_loading = false;
    bool m_loadFailed = false;
    bool m_firstPageFailed = false;
    int m_pageReads = 0;
    ScheduledCall m_searchDelay;
    ScheduledCall m_menuDelay;
    BusSubscription m_itemsUpdated;
    BusSubscription m_songsDeleted;
    Lifetime m_lifetime;
};

} // namespace vantelo
