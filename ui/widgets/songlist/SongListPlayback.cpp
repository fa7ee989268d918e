#include "ui/widgets/songlist/SongListPlayback.h"

#include "app/outcome/ShowOutcome.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/lists/SourceSongs.h"
#include "playback/service/PlayServiceBloc.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QPointer>

namespace vantelo {

namespace {

const Message kPlaybackNothingToPlay{"songListNothingToPlay", "没有可以播放的音乐", "沒有可以播放的音樂",
                             "No hay música para reproducir", "No music to play"};

} // namespace

QCoro::Task<> playSongList(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, SongListPageBase& page,
                           const SongListPlayer& player, std::optional<int> row, PlayMode mode, int folderRows)
{
    // Nothing of the page or the caller's player is read after the first
    // wait: either may be gone by then. A page closed meanwhile plays nothing.
    QList<SongEntity> loaded = page.songs();
    std::optional<int> index;
    if (row)
        index = *row - folderRows;
    // A row further down than the songs read in order: its song joins them.
    if (index && *index >= loaded.size()) {
        if (const std::optional<SongEntity> far = page.songAt(*index)) {
            loaded.append(*far);
            index = int(loaded.size() - 1);
        }
    }
    if (loaded.isEmpty() && folderRows == 0)
        co_return;
    const SongListPlayer own = player;
    SettingsSections& settings = page.settings();
    const QPointer<SongListPageBase> open(&page);
    SongListSource source = page.source();
    if (source.pageInfo.type != QLatin1String("local_music")) {
        const ConnectivityResult network = own.network ? own.network() : ConnectivityResult::none;
        QCoro::Task<bool> ask = mobileStreamingAllowed(settings.transform, network, own.confirmMobileNetwork);
        if (!co_await std::move(ask) || !open)
            co_return;
    }
    // The one overlay of a play: open while the queue is built, closed on every path.
    QCoro::Task<std::optional<PlayQueue>> build = underOverlay([&] {
        return buildListPlayQueue(servers, database, settings, loaded, source, source.hasMore, index, mode);
    });
    std::optional<PlayQueue> queue = co_await std::move(build);
    if (!open)
        co_return;
    if (!queue || queue->songs().isEmpty()) {
        showWarningToast(kPlaybackNothingToPlay.text());
        co_return;
    }
    QCoro::Task<> play = own.playQueue(std::move(*queue));
    co_await std::move(play);
}

QCoro::Task<> tapSongRow(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, SongListPageBase& page,
                         const SongListPlayer& player, int row, PlayMode mode, int folderRows)
{
    if (page.multiSelect()) {
        page.toggleSelected(row - folderRows);
        co_return;
    }
    QCoro::Task<> play = playSongList(servers, database, page, player, row, mode, folderRows);
    co_await std::move(play);
}

} // namespace vantelo
