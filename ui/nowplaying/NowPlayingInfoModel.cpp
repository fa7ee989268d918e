/*
 * Feeds the info strip as a list model that has at least one row. Queue and song events refresh a
 * cached copy of the queue and of the playing song, then move the current page to the queue's
 * index; a change of lyrics or settings repaints just that page. Row texts are not stored: they
 * are worked out on each read from the cached songs, the lyrics holder and the settings, so a
 * change to any of these has to be announced with dataChanged.
 */
#include "ui/nowplaying/NowPlayingInfoModel.h"

#include "core/settings/OtherSettings.h"
#include "core/text/Localization.h"
#include "core/text/TitleArtist.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/player/NowPlaying.h"
#include "ui/nowplaying/SongLineTexts.h"

namespace vantelo {

// With showTitle off, previous "A", current "B" and next "C" give "B" over "C". Without a next
// line they give "A" over "B", and topIsTitle false tells the view that the bottom row takes the
// title style.
LyricStripRows lyricStripRows(const LyricsLines& lines, bool showTitle, const QString& titleArtist)
{
    const QString current = lines.currentLine.value_or(QString());
    if (lines.nextLine)
        return {current, true, showTitle ? titleArtist : *lines.nextLine};
    return {lines.prevLine.value_or(QString()), false, showTitle ? titleArtist : current};
}

NowPlayingInfoModel::NowPlayingInfoModel(QObject* parent) : QAbstractListModel(parent)
{
    // Rows can hold localized text, such as the idle line, so a language change repaints them all.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
}

void NowPlayingInfoModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_connections.clear();
    m_services = services;
    if (services) {
        m_connections << queueEventsOf(services->nowPlaying().announcements()).listen(this, [this](const QList<QueueSong>&) {
            reloadSongs();
        });
        m_connections << audioInfoEvents(services->playerEvents()).listen(this, [this](const std::optional<QueueSong>&) {
            reloadSongs();
        });
    }
    // Runs for null services too: the list then empties down to its placeholder row. It comes
    // before the signal so that handlers read the new rows.
    reloadSongs();
    emit servicesChanged();
}

void NowPlayingInfoModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    currentRowChanged();
    emit settingsChanged();
}

void NowPlayingInfoModel::setLyrics(CurrentLyricsBloc* lyrics)
{
    if (lyrics == m_lyrics)
        return;
    // On the first call the handle is still empty, and disconnecting it does nothing.
    disconnect(m_lyricsConnection);
    m_lyrics = lyrics;
    if (lyrics)
        m_lyricsConnection = connect(lyrics, &BlocBase::stateChanged, this, &NowPlayingInfoModel::currentRowChanged);
    currentRowChanged();
    emit lyricsChanged();
}

void NowPlayingInfoModel::reloadSongs()
{
    const NowPlaying* controller = m_services ? &m_services->nowPlaying() : nullptr;
    const QueueSong* current = controller ? controller->currentSong() : nullptr;
    // Copied, so that later reads do not depend on how long the player keeps the song behind the
    // pointer.
    m_current = current ? std::optional<QueueSong>(*current) : std::nullopt;
    QList<QueueSong> songs = controller ? controller->playQueueSongs() : QList<QueueSong>();
    // A reset makes views drop their state, so it is kept for a queue that really differs, in
    // length or in a song. Otherwise the current row alone is repainted, since the playing song
    // may have changed by itself.
    if (!std::equal(songs.begin(), songs.end(), m_songs.begin(), m_songs.end())) {
        beginResetModel();
        m_songs = std::move(songs);
        endResetModel();
    } else {
        currentRowChanged();
    }
    // Must follow the reset, because the page is checked against the new row count.
    followQueue();
}

void NowPlayingInfoModel::followQueue()
{
    const PlayQueue* queue = m_services ? m_services->nowPlaying().queue() : nullptr;
    // Without a queue or a current index the last page stays, so m_currentPage can lie past the
    // end of a shorter list; users of it check the row first.
    if (!queue || !queue->currentIndex() || *queue->currentIndex() == m_currentPage)
        return;
    const int previous = m_currentPage;
    m_currentPage = *queue->currentIndex();
    emit currentPageChanged();
    // Both pages change their text: the one left goes back to title and artist, and the one
    // entered may show lyrics. The old row may no longer exist.
    for (int row : {previous, m_currentPage}) {
        if (row < rowCount())
            emit dataChanged(index(row), index(row));
    }
}

void NowPlayingInfoModel::currentRowChanged()
{
    if (m_currentPage < rowCount())
        emit dataChanged(index(m_currentPage), index(m_currentPage));
}

int NowPlayingInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, int(m_songs.size()));
}

LyricStripRows NowPlayingInfoModel::rowsAt(int row) const
{
    const bool current = row == m_currentPage;
    // The playing page prefers the separate copy of the current song over the queue's entry. For
    // the placeholder row of an empty queue with no current song, the pointer stays null.
    const QueueSong* song = current && m_current ? &*m_current : (row < m_songs.size() ? &m_songs[row] : nullptr);
    const SharedLyricsLines lines = current && m_lyrics ? m_lyrics->currentLines() : nullptr;
    if (lines && lines->currentLine) {
        SectionHolder<OtherSettings>* other = loadedSection<OtherSettings>(m_settings);
        const bool showTitle = other && other->get().showTitleInControlBar;
        const QString titleArtist = song ? joinTitleAndArtist(song->title, song->artist) : QString();
        // A blank title and artist would leave the row empty, so the idle line stands in, chosen
        // by whether the song is a radio station.
        const QString shown = titleArtist.trimmed().isEmpty() ? idleSongLine(song && song->isRadioStation()) : titleArtist;
        return lyricStripRows(*lines, showTitle, shown);
    }
    return {songTitleLine(song), true, songSubtitleLine(song)};
}

QVariant NowPlayingInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LyricStripRows rows = rowsAt(index.row());
    switch (role) {
    case TopTextRole: return rows.top;
    case TopIsTitleRole: return rows.topIsTitle;
    case BottomTextRole: return rows.bottom;
    default: return {};
    }
}

QHash<int, QByteArray> NowPlayingInfoModel::roleNames() const
{
    return {{TopTextRole, "topText"}, {TopIsTitleRole, "topIsTitle"}, {BottomTextRole, "bottomText"}};
}

} // namespace vantelo
