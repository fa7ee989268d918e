/*
 * Backs the action sheet of one song. The model keeps its own copy of the song, which library
 * events and rating answers refresh, and builds the cells from that copy, the current server, the
 * player and the sleep timer each time they are read. A tapped cell comes back as its key:
 * activateTask either runs a menu action through SongActions or emits a signal for the sheet's
 * opener. Change signals make QML read the properties again, so whatever alters the song or the
 * timer must emit them.
 */
#include "ui/songs/SongActionSheetModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/text/TitleArtist.h"
#include "core/time/Clock.h"
#include "library/current/CurrentServerType.h"
#include "library/songs/SongRating.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"
#include "server/records/ServerCapabilities.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/songlist/SongActions.h"

namespace vantelo {

namespace {

const Message kSheetPlayed{"songSheetPlayed", "已播放", "已播放", "Reproducido", "Played"};
const Message kSheetTimer{"songSheetTimer", "定时停止", "定時停止", "Temporizador", "Timer"};
const Message kSheetSpeed{"songSheetSpeed", "播放速度", "播放速度", "Velocidad", "Speed"};

// These keys link the two directions: actionCells and infoCells put them into the cells,
// activateTask compares against them. A cell with a key unknown there does nothing when tapped.
const QString kPlayNext = QStringLiteral("playNext");
const QString kPlayed = QStringLiteral("played");
const QString kAdd = QStringLiteral("add");
const QString kRemove = QStringLiteral("remove");
const QString kDownload = QStringLiteral("download");
const QString kDeleteFile = QStringLiteral("deleteFile");
const QString kTimer = QStringLiteral("timer");
const QString kSpeed = QStringLiteral("speed");
const QString kArtist = QStringLiteral("artist");
const QString kAlbum = QStringLiteral("album");
const QString kInfo = QStringLiteral("info");

QVariantMap cell(const QString& key, const QString& label, const QString& icon, bool enabled = true)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("enabled"), enabled}};
}

} // namespace

QString sleepTimerRemainingText(const std::optional<QDateTime>& stopAt, const QDateTime& now)
{
    if (!stopAt)
        return {};
    const qint64 remaining = now.msecsTo(*stopAt);
    const qint64 hours = remaining / 3'600'000;
    // The whole hours are taken out of the total minutes: 3,900,000 ms is 1 hour and 65 - 60 = 5
    // minutes, "01:05". Seconds are cut off, so 59 s reads "00:00".
    const qint64 minutes = remaining / 60'000 - 60 * hours;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QChar(u'0')).arg(minutes, 2, 10, QChar(u'0'));
}

SongActionSheetModel::SongActionSheetModel(SongActions& actions, SongEntity song, bool showRemove, QObject* parent)
    : QObject(parent), m_actions(actions), m_song(std::move(song)), m_showRemove(showRemove)
{
    m_libraryItems = actions.services().player.bus().eventsOfType<LibraryItemsUpdatedEvent>().listen(
        this, [this](const LibraryItemsUpdatedEvent& event) {
            // An update that carries no song list leaves the sheet as it is.
            if (!event.songs)
                return;
            for (const Song& updated : *event.songs) {
                // The event brings plain songs, so each is built into a model to get the row id
                // that identifies the sheet's song. The first match ends the search.
                if (buildSongModel(updated).rowId == m_song.rowId) {
                    follow(updated);
                    return;
                }
            }
        });
    // The timer cell's label depends on the stop time, so a timer change has the cells read again.
    m_timerChanged = actions.services().player.bus().eventsOfType<SleepTimerChangedEvent>().listen(
        this, [this](const SleepTimerChangedEvent&) { emit cellsChanged(); });
}

SongActionSheetModel::~SongActionSheetModel()
{
    // Both handlers capture this, so the subscriptions end with the model.
    m_libraryItems.cancel();
    m_timerChanged.cancel();
}

void SongActionSheetModel::setSleepTimer(const SleepTimer* timer)
{
    // Kept as a QPointer: if the timer is destroyed first, the cell falls back to its plain label.
    m_sleepTimer = timer;
    emit cellsChanged();
}

void SongActionSheetModel::setCover(QVariant cover)
{
    m_cover = std::move(cover);
    emit songChanged();
}

// The sheet keeps its song's local state; the song's own fields follow the library.
void SongActionSheetModel::follow(const Song& updated)
{
    // The cast limits the assignment to the Song part, so the members SongEntity adds keep their
    // values.
    static_cast<Song&>(m_song) = updated;
    emit songChanged();
    // The cells depend on the song as well: a play count above 0, for example, removes the
    // "Played" cell.
    emit cellsChanged();
}

QString SongActionSheetModel::secondLine() const
{
    // Stars and text exclude each other: the line is empty wherever stars are shown.
    if (showStars())
        return {};
    return joinTitleAndArtist(m_song.artists.join(u'/'), m_song.album);
}

bool SongActionSheetModel::showStars() const
{
    // Stars are also shown when there is no current server; with one, only Jellyfin and Emby go
    // without.
    if (!currentServerEntry(m_actions.services().servers))
        return true;
    const MusicServerType type = currentServerType(m_actions.services().servers);
    return type != MusicServerType::jellyfin && type != MusicServerType::emby;
}

bool SongActionSheetModel::halfStars() const
{
    // The entry is checked first, so the type is asked for only when a current server exists.
    return currentServerEntry(m_actions.services().servers) &&
           currentServerType(m_actions.services().servers) == MusicServerType::plex;
}

double SongActionSheetModel::stars() const
{
    const std::optional<MusicServerType> server =
        currentServerEntry(m_actions.services().servers)
            ? std::optional(currentServerType(m_actions.services().servers))
            : std::nullopt;
    // The song stores its rating on the server's scale. With a factor of 2, a rating of 7 would
    // show as 3.5 stars; rateSongFromSheetTask multiplies by the same factor on the way back.
    return double(m_song.rating) / ratingScaleFactor(server);
}

bool SongActionSheetModel::isCurrentSong() const
{
    const QueueSong* current = m_actions.services().player.currentSong();
    // No current song means false, which leaves "play next" enabled.
    return current && current->itemId == ItemId(m_song.id);
}

QVariantList SongActionSheetModel::actionCells() const
{
    const ServerRegistry& servers = m_actions.services().servers;
    const std::optional<MusicServerType> server =
        currentServerEntry(servers) ? std::optional(currentServerType(servers)) : std::nullopt;
    QVariantList cells;
    // For the song now playing the cell stays in place but is disabled, unlike the cells below
    // that are left out when they don't apply.
    cells << cell(kPlayNext, songActionLabel(SongMenuAction::playNext), QStringLiteral("playlist_play"),
                  !isCurrentSong());
    // Offered only for a song with no plays yet, on a server that can mark songs as played.
    if (serverSupportsMarkPlayed(server) && m_song.playCount == 0)
        cells << cell(kPlayed, kSheetPlayed.text(), QStringLiteral("task_alt"));
    cells << cell(kAdd, songActionLabel(SongMenuAction::addToPlaylist), QStringLiteral("add"));
    if (m_showRemove)
        cells << cell(kRemove, songActionLabel(SongMenuAction::removeFromSongList), QStringLiteral("remove"));
    // Left out once the song has a cached file; a local record without a file path still gets the
    // cell.
    if (!m_song.localSong || !m_song.localSong->cachedFilePath)
        cells << cell(kDownload, songActionLabel(SongMenuAction::download), QStringLiteral("download"));
    cells << cell(kDeleteFile, songActionLabel(SongMenuAction::deleteFile), QStringLiteral("remove_circle_outline"));
    // The remaining time is computed from the clock at the moment the cells are read. An empty
    // text, from no timer or no stop time, selects the plain label.
    const QString remaining =
        m_sleepTimer ? sleepTimerRemainingText(m_sleepTimer->stopAt(), Clock::instance().now()) : QString();
    cells << cell(kTimer, remaining.isEmpty() ? kSheetTimer.text() : remaining, QStringLiteral("timer"));
    cells << cell(kSpeed, kSheetSpeed.text(), QStringLiteral("speed"));
    return cells;
}

QVariantList SongActionSheetModel::infoCells() const
{
    return {cell(kArtist, songActionLabel(SongMenuAction::artist), QStringLiteral("person")),
            cell(kAlbum, songActionLabel(SongMenuAction::album), QStringLiteral("album")),
            cell(kInfo, songActionLabel(SongMenuAction::info), QStringLiteral("info"))};
}

void SongActionSheetModel::activate(const QString& key)
{
    startLogged(activateTask(key), "songActionSheet");
}

QCoro::Task<> SongActionSheetModel::activateTask(QString key)
{
    // Stays none in the branches that only emit a signal, and for an unknown key; the task then
    // ends before SongActions is involved.
    SongMenuAction action = SongMenuAction::none;
    if (key == kPlayNext) {
        // Checked again here because the song may have become the current one after the cells were
        // read.
        if (isCurrentSong())
            co_return;
        action = SongMenuAction::playNext;
    } else if (key == kPlayed) {
        action = SongMenuAction::markPlayed;
    } else if (key == kAdd) {
        action = SongMenuAction::addToPlaylist;
    } else if (key == kDeleteFile) {
        action = SongMenuAction::deleteFile;
    } else if (key == kInfo) {
        action = SongMenuAction::info;
    } else if (key == kRemove) {
        emit closeWanted(QStringLiteral("removeFromSongList"));
    } else if (key == kDownload) {
        emit downloadWanted(m_song);
    } else if (key == kTimer) {
        emit timerWanted();
    } else if (key == kSpeed) {
        emit speedWanted();
    } else if (key == kArtist) {
        // The sheet is asked to close, with an empty result, before the artist is requested.
        emit closeWanted({});
        emit artistWanted(m_song.id);
    } else if (key == kAlbum) {
        emit albumWanted(m_song);
    }
    if (action == SongMenuAction::none)
        co_return;
    // Guarded by the model's lifetime, since the sheet can be gone before the action finishes.
    QCoro::Task<bool> ran = guarded(m_lifetime.guard(), m_actions.run(action, 0, m_song));
    co_await std::move(ran);
}

void SongActionSheetModel::toggleFavorite()
{
    // The lambda takes the model as a parameter instead of capturing it: parameters are kept in
    // the coroutine's frame, while captures would vanish with the temporary lambda once the task
    // is suspended.
    startLogged(
        [](SongActionSheetModel* self) -> QCoro::Task<> {
            QCoro::Task<bool> ran = guarded(self->m_lifetime.guard(),
                                            self->m_actions.run(SongMenuAction::toggleFavorite, 0, self->m_song));
            co_await std::move(ran);
        }(this),
        "songActionSheetFavorite");
}

void SongActionSheetModel::rateSongFromSheet(double stars)
{
    startLogged(rateSongFromSheetTask(stars), "rateSongFromSheet");
}

QCoro::Task<> SongActionSheetModel::rateSongFromSheetTask(double stars)
{
    // One rating at a time: a second one during the wait would remember the unconfirmed value as
    // its previous rating.
    if (m_busy)
        co_return;
    const qint64 previous = m_song.rating;
    const ServerRegistry& servers = m_actions.services().servers;
    const std::optional<MusicServerType> server =
        currentServerEntry(servers) ? std::optional(currentServerType(servers)) : std::nullopt;
    // Converts to the server's scale and cuts off any fraction: 3.5 stars give 7 with a factor of
    // 2, but 3 with a factor of 1.
    const int rating = int(stars * ratingScaleFactor(server));
    setBusy(true);
    // The new stars show at once, before the answer; the old rating was saved above so that it can
    // be put back.
    setRating(rating);
    QCoro::Task<std::optional<SongEntity>> rated = guarded(
        m_lifetime.guard(), withOutcomeShown(setSongRating(servers, m_actions.services().database,
                                                           m_actions.services().player.bus(), m_song.id, rating)));
    const std::optional<SongEntity> answer = co_await std::move(rated);
    // The answer replaces the song's own fields, including the rating shown in advance. Without an
    // answer the previous rating returns.
    if (answer)
        follow(*answer);
    else
        setRating(previous);
    // Reached after success and failure alike, so the next rating is accepted again.
    setBusy(false);
}

void SongActionSheetModel::setRating(qint64 rating)
{
    m_song.rating = rating;
    emit songChanged();
}

void SongActionSheetModel::setBusy(bool busy)
{
    // Announces real changes only.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace vantelo
