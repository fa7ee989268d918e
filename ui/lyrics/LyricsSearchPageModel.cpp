/*
 * Searches lyrics for one song, previews the candidates and applies the user's choice. The query
 * fills the editable terms; runLyricsSearch() reads the song from the current server, looks up
 * candidates and fills m_results and m_lines, two lists that data() and currentLine() read by the
 * same row number. Meanwhile follow() turns player events into the preview position. Saving and
 * disabling meet in applyChosenLyrics(), which stores the text, publishes it, confirms it and asks
 * for the page to close. The coroutines await through m_lifetime's guard, as the page may go away
 * in between.
 */
#include "ui/lyrics/LyricsSearchPageModel.h"

#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/lyrics/SongLyricsLookup.h"
#include "library/songs/SongDetail.h"
#include "model/events/AppEvents.h"
#include "model/lyrics/LrcText.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/lyrics/CustomLyricsClient.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

using namespace std::chrono;

namespace {
// The header starts m_previewPosition at the same 3000, so opening the page for a song that is not
// playing emits no change; keep the two equal.
constexpr qint64 kSearchOtherSongPreviewMs = 3000;
constexpr int kSearchCandidateCount = 10;

// Read by QML from the catalogue.
const Message kSearchSave{"lyricsSearchSave", "保存", "保存", "Guardar", "Save"};
const Message kSearchTitle{"lyricsSearchTitle", "标题", "標題", "Título", "Title"};
const Message kSearchTitleHint{"lyricsSearchTitleHint", "请输入歌曲名", "請輸入歌曲名", "Nombre de la canción",
                         "Enter song name"};
const Message kSearchArtist{"lyricsSearchArtist", "歌手", "歌手", "Artista", "Artist"};
const Message kSearchArtistHint{"lyricsSearchArtistHint", "请输入歌手名", "請輸入歌手名", "Nombre del artista",
                          "Enter artist name"};
const Message kSearchSwitchSource{"lyricsSwitchSource", "切换数据源", "切換數據源", "Cambiar fuente de datos",
                            "Switch Data Source"};
const Message kSearchDisable{"lyricsDisable", "禁用歌词", "禁用歌詞", "Desactivar letras", "Disable Lyrics"};
const Message kSearchRun{"lyricsSearchRun", "搜索", "搜尋", "Buscar", "Search"};
const Message kSearchMore{"lyricsSearchMore", "更多", "更多", "Más", "More"};

// Spaces alone count as blank. Besides the search title, this judges the custom service's URL and
// a candidate's lyrics.
bool blankTerm(const QString& text) { return text.trimmed().isEmpty(); }
} // namespace

LyricsSearchPageModel::LyricsSearchPageModel(QObject* parent) : QAbstractListModel(parent) {}

LyricsSearchPageModel::~LyricsSearchPageModel() = default;

LyricsPageServices* LyricsSearchPageModel::services() const { return m_services; }

void LyricsSearchPageModel::setServices(LyricsPageServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    // Runs after the assignment because it subscribes to the new services' player and drops the
    // old subscription.
    follow();
    emit servicesChanged();
    emit termsChanged();
}

void LyricsSearchPageModel::setUiState(SharedUiState* state)
{
    if (m_uiState == state)
        return;
    m_uiState = state;
    emit uiStateChanged();
}

void LyricsSearchPageModel::setQueryMap(const QVariantMap& map)
{
    m_query = LyricsSearchQuery::fromMap(map);
    // A new query overwrites whatever was typed in both fields; there is no check for an equal
    // one.
    m_title = m_query.title;
    m_artist = m_query.artist;
    // The position depends on whether the playing song is the query's, so it is worked out again
    // for the new id.
    follow();
    emit queryChanged();
    emit termsChanged();
}

void LyricsSearchPageModel::setTitleText(const QString& text)
{
    if (m_title == text)
        return;
    // Only the search term changes: m_query keeps its own title, and that is the one sent with the
    // confirmation.
    m_title = text;
    emit termsChanged();
}

void LyricsSearchPageModel::setArtistText(const QString& text)
{
    if (m_artist == text)
        return;
    m_artist = text;
    emit termsChanged();
}

QString LyricsSearchPageModel::sourceName() const
{
    if (!m_source)
        return {};
    switch (*m_source) {
    case LyricsSource::server:
        return QStringLiteral("server");
    case LyricsSource::custom:
        return QStringLiteral("custom");
    case LyricsSource::none:
        break;
    }
    return QStringLiteral("none");
}

void LyricsSearchPageModel::setSelectedIndex(int index)
{
    if (m_selected == index)
        return;
    // The index is not checked here; saveChosenLyrics() checks the range before using it.
    m_selected = index;
    emit selectedIndexChanged();
}

bool LyricsSearchPageModel::customAvailable() const
{
    SectionHolder<CustomApiConfig>* custom = loadedSection<CustomApiConfig>(m_settings);
    // Settings that are not loaded and a blank URL both mean that there is no custom source.
    return custom && !blankTerm(custom->get().lyricUrl.value_or(QString()));
}

void LyricsSearchPageModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
    // customAvailable reads m_settings but notifies through termsChanged, so without this QML
    // would keep its old value.
    emit termsChanged();
}

QString LyricsSearchPageModel::serverKind() const
{
    const MusicServerApi* server = m_services ? currentServerEntry(m_services->servers()) : nullptr;
    return server ? serverTypeName(server->serverType()) : QString();
}

void LyricsSearchPageModel::follow()
{
    m_connections.clear();
    if (!m_services)
        return;
    const PlayerController& player = m_services->player();
    m_connections << positionEvents(m_services->playerEvents()).listen(this, [this, &player](const DurationStateEvent& e) {
        const QueueSong* playing = player.currentSong();
        const bool thisSong = playing && playing->rowId.text() == m_query.id;
        // Progress is cut to whole milliseconds: 12.3456 s gives 12345. With another song playing,
        // each event sets the same 3000.
        setPreviewPosition(thisSong ? duration_cast<milliseconds>(e.progress).count() : kSearchOtherSongPreviewMs);
    });
    const QueueSong* playing = player.currentSong();
    // Zero before the first position of the song searched for.
    setPreviewPosition(playing && playing->rowId.text() == m_query.id ? 0 : kSearchOtherSongPreviewMs);
}

void LyricsSearchPageModel::setPreviewPosition(qint64 position)
{
    // Position events come often; returning here spares QML a signal when nothing moved, as with
    // the fixed position for another song.
    if (m_previewPosition == position)
        return;
    m_previewPosition = position;
    emit previewPositionChanged();
}

void LyricsSearchPageModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

int LyricsSearchPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant LyricsSearchPageModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes, so the at() calls below stay in range
    // as long as both lists have the same length.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LyricsInfo& candidate = m_results.at(index.row());
    switch (role) {
    case TitleRole:
        return candidate.title;
    case ArtistRole:
        return candidate.artist;
    case LinesRole: {
        QVariantList lines;
        for (const LyricDisplayLine& line : m_lines.at(index.row()))
            lines.append(QVariantMap{{QStringLiteral("main"), line.main}, {QStringLiteral("extra"), line.extra}});
        return lines;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> LyricsSearchPageModel::roleNames() const
{
    return {{TitleRole, "title"}, {ArtistRole, "artist"}, {LinesRole, "lines"}};
}

int LyricsSearchPageModel::currentLine(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return -1;
    int current = -1;
    const LyricDisplayLineList& lines = m_lines.at(row);
    // Stops at the first line that starts later, so the lines must be in order of start. With
    // starts 0, 2000 and 5000 and the position at 3000 the result is 1; an empty list gives -1.
    for (int i = 0; i < lines.size() && lines.at(i).start <= m_previewPosition; ++i)
        current = i;
    return current;
}

void LyricsSearchPageModel::search() { startLogged(runLyricsSearch(), "runLyricsSearch"); }

void LyricsSearchPageModel::switchDataSource()
{
    // From the server, from none and before the first search this goes to custom; only custom goes
    // back to the server.
    m_source = m_source == LyricsSource::custom ? LyricsSource::server : LyricsSource::custom;
    emit resultsChanged();
    search();
}

void LyricsSearchPageModel::save() { startLogged(saveChosenLyrics(), "saveChosenLyrics"); }

void LyricsSearchPageModel::disableLyrics() { startLogged(applyChosenLyrics(std::nullopt), "applyChosenLyrics"); }

void LyricsSearchPageModel::pageOpened()
{
    if (m_uiState)
        closeNowPlayingPanel(*m_uiState);
}

void LyricsSearchPageModel::pageClosed()
{
    // The page may close with the focus still in a field; without this the hot keys would stay
    // suspended.
    setFieldFocused(false);
    if (m_uiState)
        m_uiState->setNowPlayingPanelShown(true);
}

void LyricsSearchPageModel::setFieldFocused(bool focused)
{
    if (m_services)
        m_services->suspendHotkeys(focused);
}

QCoro::Task<> LyricsSearchPageModel::runLyricsSearch()
{
    // One search at a time.
    if (m_loading || !m_services)
        co_return;
    // Set before the first co_await, so a second call made while this one is suspended finds it
    // and returns.
    setLoading(true);
    LyricsPageServices* services = m_services;
    try {
        MusicServerApi* server = currentServerEntry(services->servers());
        std::optional<SongEntity> song;
        if (server) {
            QCoro::Task<std::optional<SongEntity>> reading = songDetailExt(*server, services->database(), m_query.itemId);
            song = co_await guarded(m_lifetime.guard(), std::move(reading));
        }
        // Without a server or a song the earlier candidates stay and no message appears.
        if (song) {
            // A blank title is replaced by the song's own, and the field shows what was searched;
            // a blank artist is passed on as it is.
            if (blankTerm(m_title)) {
                m_title = song->title;
                emit termsChanged();
            }
            // m_source is unset on a first search; the result's first part then says which source
            // the candidates belong to.
            LyricsQuery asked{m_source, m_title, m_artist, kSearchCandidateCount};
            QCoro::Task<LyricsLookupResult> finding =
                loadSongLyrics(services->servers(), services->database(), services->http(),
                               services->player().settings().customApi, *song, asked);
            LyricsLookupResult found = co_await guarded(m_lifetime.guard(), std::move(finding));
            // Both lists change inside one reset, one entry of m_lines per candidate in the same
            // order, so a view cannot read a row that only one of them has.
            beginResetModel();
            m_source = found.first;
            m_results = found.second;
            m_lines.clear();
            const bool ignoreEmptyLine = sectionOrDefaults<ThemeSettings>(m_settings).ignoreEmptyLine;
            for (const LyricsInfo& candidate : m_results)
                m_lines.append(buildLyricDisplayLines(lyricsToLrcText(candidate.lyric, ignoreEmptyLine), ignoreEmptyLine));
            endResetModel();
            emit resultsChanged();
            // New candidates start at the first (the old index may be out of range).
            setSelectedIndex(0);
        }
    } catch (const OwnerGone&) {
        // The model is gone, so neither setLoading() below nor another member may be touched.
        throw;
    } catch (...) {
        logError(QStringLiteral("runLyricsSearch error: ") + errorText(std::current_exception()));
        showErrorToast(errorText(std::current_exception()));
    }
    // Reached after success, no song and reported errors alike; otherwise later searches would
    // return at the top.
    setLoading(false);
}

QCoro::Task<> LyricsSearchPageModel::saveChosenLyrics()
{
    if (m_results.isEmpty() || m_selected < 0 || m_selected >= m_results.size()
        || blankTerm(m_results.at(m_selected).lyric)) {
        showInfoToast(msg::noLyricsFound.text());
        co_return;
    }
    // Copied, since a search may replace m_results while the save is awaited.
    const LyricsInfo chosen = m_results.at(m_selected);
    co_await applyChosenLyrics(chosen.lyric, chosen.id);
}

QCoro::Task<> LyricsSearchPageModel::applyChosenLyrics(std::optional<QString> lyric, std::optional<QString> lyricsId)
{
    if (!m_services)
        co_return;
    LyricsPageServices* services = m_services;
    // One copy serves all steps, so a query set during an await cannot spread the result over two
    // songs.
    const LyricsSearchQuery query = m_query;
    // The language in force now names the disabled lyrics.
    const QString text = lyric.value_or(msg::noLyrics.text());

    SongQueries queries(services->database());
    QCoro::Task<std::optional<SongEntity>> reading = queries.querySongByKey(query.id);
    const std::optional<SongEntity> stored = co_await guarded(m_lifetime.guard(), std::move(reading));
    // A song that is not in the database stores nothing, yet the event and the confirmation below
    // still go out.
    if (stored) {
        QCoro::Task<std::optional<LocalSong>> readingState = queries.queryLocalSongById(query.id);
        std::optional<LocalSong> found = co_await guarded(m_lifetime.guard(), std::move(readingState));
        // Starts from the existing record to keep its other fields; a fresh one needs the row id
        // set.
        LocalSong local = found.value_or(LocalSong{});
        local.rowId = query.id;
        local.savedLyrics = text;
        QCoro::Task<qint64> saving = queries.saveLocalSong(local);
        co_await guarded(m_lifetime.guard(), std::move(saving));
    }
    // Published after the save, so a listener that reads the database finds the new text.
    services->player().bus().publishEvent(SongLyricsFoundEvent{RowKey(query.id), true, text});

    SectionHolder<CustomApiConfig>* custom = loadedSection<CustomApiConfig>(m_settings);
    const CustomApiConfig config = custom ? custom->get() : CustomApiConfig();
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    if (!confirmUrl.isEmpty()) {
        const LyricsSong target{query.title, query.artist, query.album, query.path};
        QCoro::Task<bool> confirming =
            confirmCustomLyrics(services->http(), confirmUrl, config.authentication, target, text, lyricsId);
        QCoro::Task<bool> confirmingWhileOpen = guarded(m_lifetime.guard(), std::move(confirming));
        const bool confirmed = co_await std::move(confirmingWhileOpen);
        // A refused confirmation only shows a toast: the lyrics are already stored and the page
        // still closes.
        if (!confirmed)
            showErrorToast(msg::confirmationFailed.text());
    }
    // An exception in an earlier step leaves the coroutine before this, and the page stays open.
    emit closeRequested();
}

} // namespace vantelo
