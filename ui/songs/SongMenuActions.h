#pragma once

#include "core/async/Lifetime.h"
#include "ui/songs/SongTileMenu.h"

#include <QCoroTask>
#include <QObject>

namespace vantelo {

class AppRouter;
class LibraryDatabase;
class PlayerController;
class ServerRegistry;
class SharedUiState;
class SongListActions;
class SongListDialogs;
class SongListPageBase;

// What a song row's menu entries do for the row's song: queue it next, mark
// it played, open the playlist and delete-files dialogs, remove it from the
// shown playlist, star or unstar it, rate it (the row shows the new rating
// at once and the old one again when the server refuses) and open its info
// page, the download dialog for it, and its artist's and album's pages. QML: a row's
// `menuChosen(action, stars)` goes to `run(action, stars, row)`.
class SongMenuActions : public QObject {
    Q_OBJECT
public:
    SongMenuActions(SongListPageBase& page, SongListActions& listActions, const ServerRegistry& servers,
                    LibraryDatabase& database, PlayerController& player, SongListDialogs& dialogs, AppRouter& router,
                    SharedUiState& uiState, QObject* parent = nullptr);

    // The entries of the row's menu as QML's menu reads them; in a playlist with "Remove".
    Q_INVOKABLE QVariantList menuFor(int row) const;
    Q_INVOKABLE void run(int action, double stars, int row);
    QCoro::Task<> runTask(SongMenuAction action, double stars, int row);

private:
    // The row's song shown with another rating, as a library change would.
    void showRating(const SongEntity& song, qint64 rating);

    SongListPageBase& m_page;
    SongListActions& m_listActions;
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    PlayerController& m_player;
    SongListDialogs& m_dialogs;
    AppRouter& m_router;
    SharedUiState& m_uiState;
    Lifetime m_lifetime;
};

} // namespace vantelo
