#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/SectionHolder.h"
#include "ui/songs/SongListMenuEntries.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>

namespace vantelo {

class HomeDataBloc;
class LibraryDatabase;
class PlayerController;
class PlaylistDialogs;
class ServerRegistry;
class SongListDialogs;
class SongListPageBase;

// The "More" menu of a song list page and the actions behind it. An entry
// acts 200 ms after its tap (once the menu has closed). The whole-list
// actions (download, delete files, export) read the whole list first, which
// the page then keeps showing. What needs the screen is asked for by signal:
// the sort and quantity sheets (`sheetWanted`, answered through
// chooseSheetOption), the delete-files dialog, the delete-playlist
// confirmation (answered through confirmDeletePlaylist) and the favourite
// toggle of the page's album. The download dialog for the whole list is
// opened through the song lists' dialogs, and waited for.
class SongListMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(bool itemStarred READ itemStarred WRITE setItemStarred NOTIFY changed)
    Q_PROPERTY(QString headTitle READ headTitle NOTIFY changed)
    Q_PROPERTY(QString headSubtitle READ headSubtitle NOTIFY changed)
    Q_PROPERTY(bool headRefreshes READ headRefreshes NOTIFY changed)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
    Q_PROPERTY(QString deletePlaylistMessage READ deletePlaylistMessage NOTIFY changed)
public:
    static constexpr int kActDelayMilliseconds = 200;

    struct Services {
        const ServerRegistry& servers;
        LibraryDatabase& database;
        PlaylistDialogs& dialogs;
        SectionHolder<DataFetchSettings>& dataFetch;  // the recommendation's quantity
        HomeDataBloc* home = nullptr;  // told to reload its recommendation and to delete playlists
        SongListDialogs* songDialogs = nullptr;  // the download dialog (none: "Download All" shows nothing)
        PlayerController* player = nullptr;  // reads its song again when its files are deleted (none: nothing plays)
    };

    SongListMenu(Services services, SongListPageBase& page, QObject* parent = nullptr);

    QVariantList entries() const;
    QList<SongListMenuEntry> menuEntries() const { return songListMenuEntries(m_rules); }
    bool itemStarred() const { return m_itemStarred; }
    void setItemStarred(bool starred);
    QString headTitle() const;
    QString headSubtitle() const;
    bool headRefreshes() const;
    QString sheetTitle() const { return m_sheetTitle; }
    QVariantList sheetItems() const;
    QString deletePlaylistMessage() const;

    // Reads the server again (each time the menu opens).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void chooseEntry(int index);
    // The head row of a refreshable list.
    Q_INVOKABLE void chooseHead();
    Q_INVOKABLE void chooseSheetOption(int index);
    Q_INVOKABLE void confirmDeletePlaylist();

    // Runs one action now (what an entry runs after its delay).
    QCoro::Task<> run(SongListMenuAction action);
    QCoro::Task<> refreshList();

signals:
    void changed();
    void sheetChanged();
    void sheetWanted();
    // `deletion` is a DeleteLocalFilesModel owned by the menu until the next one.
    void deleteFilesWanted(QObject* deletion);
    void deletePlaylistConfirmWanted();
    void favoriteToggleWanted(bool starred);
    void editPlaylistWanted(const QVariantMap& args);
    void playlistDeleted();

private:
    enum class Sheet { none, sort, quantity };
    QCoro::Task<> actAfterDelay(SongListMenuAction action);
    QCoro::Task<QList<SongEntity>> loadWholeList();
    void openSheet(Sheet sheet);
    void applySort(SortType type);
    QCoro::Task<> applyQuantity(int quantity);
    void reloadHomeRecommendation();

    Services m_services;
    SongListPageBase& m_page;
    SongListRuleInput m_rules;
    bool m_itemStarred = false;
    Sheet m_sheet = Sheet::none;
    QString m_sheetTitle;
    std::unique_ptr<QObject> m_deletion;
    Lifetime m_lifetime;
};

} // namespace vantelo
