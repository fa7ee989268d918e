#pragma once

#include "core/async/Lifetime.h"
#include "core/settings/ListSourceSettings.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SongFilterPanel;
class SongListActions;
class SongListMenu;
class SongListPageController;
class SongMenuActions;
class SongsPageServices;

// The "songs" page: builds the list's controller from the route's query once
// both the query and the services are known, and turns the page's gestures
// into the list's actions.
class SongsPageModel : public QObject, public ListSourcePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY controllerChanged)
    Q_PROPERTY(QObject* list READ listObject NOTIFY controllerChanged)
    Q_PROPERTY(QString playAllText READ playAllText NOTIFY totalChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY totalChanged)
    Q_PROPERTY(QObject* filterPanel READ filterPanelObject NOTIFY controllerChanged)
    Q_PROPERTY(QObject* listMenu READ listMenuObject NOTIFY controllerChanged)
    Q_PROPERTY(QObject* rowMenu READ rowMenuObject NOTIFY controllerChanged)
    // The multi-select bar's actions (none without the shell's parts).
    Q_PROPERTY(QObject* selectionActions READ selectionActionsObject NOTIFY controllerChanged)
    // The bar's last button removes from the shown playlist rather than from the favourites.
    Q_PROPERTY(bool removesFromPlaylist READ removesFromPlaylist NOTIFY controllerChanged)
    Q_PROPERTY(QString currentRowId READ currentRowId NOTIFY currentSongChanged)
    Q_PROPERTY(bool locateOffered READ locateOffered NOTIFY currentSongChanged)
public:
    explicit SongsPageModel(QObject* parent = nullptr);
    ~SongsPageModel() override;

    QObject* services() const;
    void setServices(QObject* services);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);
    SongListPageController* controller() const { return m_controller; }
    QObject* controllerObject() const;
    QObject* listObject() const;
    // "Play All (Total N)", or "Shuffle Play (Total N)" in shuffle mode.
    QString playAllText() const;
    bool shuffle() const { return m_playMode == PlayMode::shuffle; }
    // Between sequential and shuffle; remembered per source.
    Q_INVOKABLE void togglePlayMode() { choosePlayMode(shuffle() ? PlayMode::all : PlayMode::shuffle); }

    QString sourceKey() const override;
    QString playSourceTag() const override;
    void showPlayMode(PlayMode mode) override;
    void reloadFromFirstPage() override;

    // In multi-select mode a tap toggles the row's selection; otherwise it plays.
    Q_INVOKABLE void tapRow(int row);
    // The song rows' menu as QML's menu reads it (empty without a row menu).
    Q_INVOKABLE QVariantList rowMenuFor(int row) const;
    Q_INVOKABLE void chooseRowMenu(int action, double stars, int row);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void setSearchFocused(bool focused);
    // The header's artists line: the artist page of the page's album.
    Q_INVOKABLE void openHeaderArtist();
    // Stars or unstars the page's album (the list menu's favourite entry).
    Q_INVOKABLE void starAlbum(bool starred);

    SongFilterPanel* filterPanel() const { return m_filterPanel; }
    SongListMenu* listMenu() const { return m_listMenu; }
    QObject* filterPanelObject() const;
    QObject* listMenuObject() const;
    QObject* rowMenuObject() const;
    QObject* selectionActionsObject() const;
    bool removesFromPlaylist() const;
    // The bar's last button: off the playlist on a playlist page, else off the favourites.
    Q_INVOKABLE void removeSelection();
    // The row id of the queue's current song when the queue was started from
    // this list; empty otherwise. The playing row is marked by it.
    QString currentRowId() const { return m_currentRowId; }
    bool locateOffered() const { return m_locateOffered; }
    // Reads the current queue again (the shell calls it when the song changes).
    Q_INVOKABLE void refreshCurrentSong();

signals:
    void servicesChanged();
    void queryChanged();
    void controllerChanged();
    void totalChanged();
    void currentSongChanged();

protected:
    // The mode the list starts in, and how a chosen one is kept.
    virtual PlayMode rememberedPlayMode() const;
    virtual void choosePlayMode(PlayMode mode);
    SongsPageServices* songsServices() const { return m_services; }

private:
    void build();
    void buildMenus();
    void play(std::optional<int> row);

    SongsPageServices* m_services = nullptr;
    QVariantMap m_query;
    SongListPageController* m_controller = nullptr;
    SongFilterPanel* m_filterPanel = nullptr;
    SongListMenu* m_listMenu = nullptr;
    SongListActions* m_listActions = nullptr;
    SongMenuActions* m_rowMenu = nullptr;
    PlayMode m_playMode = PlayMode::all;
    QString m_currentRowId;
    bool m_locateOffered = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
