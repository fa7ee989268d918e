#pragma once

#include "core/async/Lifetime.h"
#include "ui/widgets/songlist/SongTileMenu.h"

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace vantelo {

class AppRouter;
class LibraryDatabase;
class PlayerController;
class ServerRegistry;
class SharedUiState;
class SongListDialogs;

// What the song actions reach: the servers and the local copy, the player
// "Play Next" queues into, the dialogs they open, the router of the info,
// artist and album pages and the window state the artist page closes the
// now-playing page through (none: the artist entry does nothing).
struct SongActionServices {
    const ServerRegistry& servers;
    LibraryDatabase& database;
    PlayerController& player;
    SongListDialogs& dialogs;
    AppRouter& router;
    SharedUiState* uiState = nullptr;
};

// What a song's menu entries and action-sheet cells do for one song, wherever
// the song is shown (a list row, the home page, the action sheet): queue it
// next, mark it played, open the playlist, download and delete-files
// dialogs, star or unstar it, rate it and open its info, artist and album
// pages. The waits end with this object.
class SongActions : public QObject {
    Q_OBJECT
public:
    explicit SongActions(SongActionServices services, QObject* parent = nullptr);

    // The song's menu as QML's menu reads it; `inSongList` adds "Remove".
    QVariantList menuFor(const SongEntity& song, bool inSongList) const;

    // Runs the action for the song; false (doing nothing) for the one that
    // belongs to the opener (remove from its list).
    // `showRating` gets a rating to show at once, and the previous one back
    // when the server refuses it.
    QCoro::Task<bool> run(SongMenuAction action, double stars, SongEntity song,
                          std::function<void(qint64 rating)> showRating = {});

    const SongActionServices& services() const { return m_services; }

private:
    SongActionServices m_services;
    Lifetime m_lifetime;
};

} // namespace vantelo
