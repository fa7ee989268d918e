/*
 * Ties the general songs page to one artist. Setting the id builds the page's query from the
 * list's arguments, and the play mode is read from and saved to the artist slot of the settings.
 */
#include "ui/songs/ArtistSongListModel.h"

#include "core/logging/Log.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SettingsSections.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

void ArtistSongListModel::setArtistId(const QString& id)
{
    // Setting the same id again returns here, so the query is not set a second time.
    if (id == m_artistId)
        return;
    m_artistId = id;
    emit artistIdChanged();
    QVariantMap query;
    const QMap<QString, QString> args = songListPageArgs(SongListPageInfo{QStringLiteral("artist_song"), id});
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        query.insert(it.key(), it.value());
    setQuery(query);
}

void ArtistSongListModel::playArtistSongs(bool shuffle)
{
    choosePlayMode(shuffle ? PlayMode::shuffle : PlayMode::all);
    playAll();
}

PlayMode ArtistSongListModel::rememberedPlayMode() const
{
    SongsPageServices* services = songsServices();
    // Without services the mode is the default of a fresh PlayModeSettings.
    return services ? services->settings().playMode.get().artistSong : PlayModeSettings().artistSong;
}

void ArtistSongListModel::choosePlayMode(PlayMode mode)
{
    logInfo(QStringLiteral("播放模式切换至：PlayMode.") + enumName(mode));
    if (SongsPageServices* services = songsServices()) {
        services->settings().playMode.get().artistSong = mode;
        saveSection(services->settings().playMode);
    }
    // Runs with or without services, so the page shows the chosen mode even when it could not be
    // stored.
    showPlayMode(mode);
}

} // namespace vantelo
