/*
 * Loads a song, composes the lyrics text to show for it and saves an edited text. Composing is a
 * plain function of the song, the translation and the choices, so it can be repeated whenever a
 * choice changes. Saving runs in a fixed order: database first, then the event, then the
 * confirmation service, so a refusal at the end undoes nothing.
 */
#include "library/lyrics/LyricsTextEdits.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/CustomApiConfig.h"
#include "library/actions/ActionMessages.h"
#include "model/outcome/Outcome.h"
#include "library/songs/SongDetail.h"
#include "model/events/AppEvents.h"
#include "model/lyrics/LrcText.h"
#include "playback/lyrics/translation/SplitTranslationLyrics.h"
#include "server/lyrics/CustomLyricsClient.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

namespace vantelo {

QString baseLyricsText(const SongEntity& song)
{
    // A saved text counts as soon as it is set, so even an empty one is returned in place of the
    // song's own lyric.
    if (song.localSong && song.localSong->savedLyrics)
        return *song.localSong->savedLyrics;
    return song.lyric.value_or(QString());
}

QString composeLyricsText(const std::optional<SongEntity>& song, const std::optional<QString>& translatedText,
                          const LyricsTextChoices& choices)
{
    if (!song)
        return {};
    QString text = baseLyricsText(*song);
    if (choices.translate && translatedText && !translatedText->trimmed().isEmpty())
        text = *translatedText;
    if (choices.applyOffset) {
        const qint64 offset = song->localSong ? song->localSong->lyricOffset.value_or(0) : 0;
        // Runs after the translation may have replaced the text, so a translation's time tags are
        // shifted too.
        text = applyLyricsOffset(text, offset);
    }
    if (choices.separateTranslation)
        text = splitTranslationLyrics(text, choices.ignoreEmptyLine);
    return text;
}

QCoro::Task<std::optional<SongEntity>> loadLyricsPageSong(const ServerRegistry& servers,
                                                          WeakRef<LibraryDatabase> database,
                                                          QString itemId)
{
    if (itemId.isEmpty())
        co_return std::nullopt;
    // Holding the record keeps its client alive across the wait.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* server = record ? record->api() : nullptr;
    if (!server)
        co_return std::nullopt;
    QCoro::Task<std::optional<SongEntity>> loading = songDetailExt(*server, database, itemId);
    co_return co_await std::move(loading);
}

QCoro::Task<Outcome> saveLyricsChanges(WeakRef<LibraryDatabase> database, NativeHttpClientHolder& http,
                                       AppEventBus& bus,
                                       SectionHolder<CustomApiConfig>& customApi, SongEntity song, QString text,
                                       bool clearOffset)
{
    SongQueries queries(database);
    std::optional<LocalSong> found = co_await queries.queryLocalSongById(song.rowId);
    // Starting from the stored row carries its other fields along, since the whole record is
    // written back. A song without a row starts from an empty record, which is why rowId is set
    // next.
    LocalSong local = found.value_or(LocalSong{});
    local.rowId = song.rowId;
    // With the offset baked into the time tags, keeping it would shift twice.
    if (clearOffset)
        local.lyricOffset.reset();
    local.savedLyrics = text;
    co_await queries.saveLocalSong(local);
    // Published after the write, so a listener that reads the row, as FoundLyricsSaver does, finds
    // the new text there.
    bus.publishEvent(SongLyricsFoundEvent{RowKey(song.rowId), true, text});

    const CustomApiConfig& config = customApi.get();
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    if (!confirmUrl.isEmpty()) {
        // The service gets the artists as one string: A and B are sent as "A/B".
        const LyricsSong target{song.title, song.artists.join(QLatin1Char('/')), song.album, song.path};
        QCoro::Task<bool> confirming = confirmCustomLyrics(http, confirmUrl, config.authentication, target, text);
        const bool confirmed = co_await std::move(confirming);
        if (!confirmed)
            co_return Outcome::error(msg::confirmationFailed.text());
    }
    co_return Outcome::success(msg::saveSuccess.text());
}

} // namespace vantelo
