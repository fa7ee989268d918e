/*
 * Listens for found lyrics and writes them to the database. Each event starts a save that nobody
 * awaits; it reads the song and its local row, decides whether the present lyrics stay, stores the
 * new text and has the player reload. Every wait in it goes through m_lifetime, which the
 * destructor ends.
 */
#include "library/lyrics/FoundLyricsSaver.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "store/db/SongQueries.h"

#include <QRegularExpression>
#include <optional>

namespace vantelo {

namespace {

bool hasTimedLine(const std::optional<QString>& lyrics)
{
    // Matches [1:02], [01:23.45] and [01:23:45] but not [ar:Name], because digits must follow the
    // bracket.
    static const QRegularExpression timed(QStringLiteral("\\[\\d+:\\d+(?:[.:]\\d+)?\\]"));
    return lyrics && timed.match(*lyrics).hasMatch();
}

} // namespace

FoundLyricsSaver::FoundLyricsSaver(AppEventBus& bus, LibraryDatabase& database, PlayerController& player,
                                   QObject* parent)
    : QObject(parent), m_database(database), m_player(player)
{
    bus.eventsOfType<SongLyricsFoundEvent>().listen(this, [this](const SongLyricsFoundEvent& event) {
        save(event.rowKey, event.overwrite, event.lyrics);
    });
}

FoundLyricsSaver::~FoundLyricsSaver() { m_lifetime.end(); }

QCoro::Task<> FoundLyricsSaver::save(RowKey rowKey, bool overwrite, QString lyrics)
{
    const QString& rowId = rowKey.text();
    try {
        SongQueries queries(m_database);
        const std::optional<SongEntity> song = co_await m_lifetime.guarded(queries.querySongByKey(rowId));
        if (!song)
            co_return;
        std::optional<LocalSong> local = co_await m_lifetime.guarded(queries.queryLocalSongById(rowId));
        const std::optional<QString> saved = local ? local->savedLyrics : std::nullopt;
        // Blank saved lyrics count as absent, so the song's own lyric is examined instead.
        const std::optional<QString> existing = saved && !saved->trimmed().isEmpty() ? saved : song->lyric;
        const bool keepExisting = existing && !existing->trimmed().isEmpty() && hasTimedLine(existing);
        if (!overwrite && keepExisting)
            co_return;
        // The lyrics alone: a download may have finished since the row was read.
        if (saved != lyrics)
            co_await m_lifetime.guarded(queries.saveSavedLyrics(rowId, lyrics));
        // Outside the check above on purpose of order: saveLyricsChanges stores its text before
        // publishing, so saved can already equal lyrics here while the player still has to reload.
        if (m_player.currentSong() && m_player.currentSong()->rowId == rowKey)
            co_await m_lifetime.guarded(m_player.queryQueueSongFromDb());
    } catch (const std::exception& error) {
        // The listener drops the task, so a failure has no caller to reach and ends in the log.
        logError(QStringLiteral("保存歌词失败：") + QString::fromUtf8(error.what()));
    }
}

} // namespace vantelo
