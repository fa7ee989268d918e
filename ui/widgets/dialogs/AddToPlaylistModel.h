#pragma once

#include "library/playlists/PlaylistsPage.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class LibraryDatabase;
class ServerRegistry;

// The add-to-playlist dialog for its songs: row 0 is the favourites, then one
// row per playlist that can take songs (smart ones left out), each with its
// song count. Choosing a row closes the dialog (`closeWanted`) and starts the
// add, which runs on after the dialog is gone; without a current server the
// dialog stays open with a warning. "Create Playlist" closes it and opens the
// playlist editor with the songs to put in the new playlist.
class AddToPlaylistModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the song list dialogs")
    Q_PROPERTY(bool skipDuplicates READ skipDuplicates WRITE setSkipDuplicates NOTIFY skipDuplicatesChanged)
    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(QString createText READ createText CONSTANT)
    Q_PROPERTY(QString skipDuplicatesText READ skipDuplicatesText CONSTANT)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, FavouritesRole };
    // Marks the songs as favourites on the current server; it reports its own failures.
    using FavouriteAdder = std::function<QCoro::Task<>(QStringList songIds)>;

    // `sortTypes` orders the playlists as the playlists page does.
    AddToPlaylistModel(const ServerRegistry& servers, LibraryDatabase& database, SectionHolder<SortTypeSettings>& sortTypes,
                       AppRouter& router, FavouriteAdder addToFavourites, QStringList songIds,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool skipDuplicates() const { return m_skipDuplicates; }
    void setSkipDuplicates(bool skip);
    QString titleText() const;
    QString createText() const;
    QString skipDuplicatesText() const;

    // Reads the targets; rows appear as they arrive.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask() { return m_targets.load(); }
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void createPlaylist();

signals:
    void skipDuplicatesChanged();
    void closeWanted();

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    AppRouter& m_router;
    FavouriteAdder m_addToFavourites;
    QStringList m_songIds;
    PlaylistsPageModel m_targets;
    bool m_skipDuplicates = false;
};

} // namespace vantelo
