/*
 * Hosts a library page in a window for the benchmarks and hands out its view once the rows are
 * loaded and drawn. The constructor fills in default settings, then show() loads the QML file,
 * waits for the view and its data, and grabs a frame. The songs page runs both while it is being
 * made, so callers check ready() before they use view or list.
 */
#include "bench/ui/SongsPageWindow.h"

#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"

#include <QQuickItem>

namespace vantelo::bench {

namespace {

QVariantMap allSongsRoute()
{
    QVariantMap query;
    const QMap<QString, QString> args = songListPageArgs(SongListPageInfo{QStringLiteral("all_music")});
    for (auto it = args.begin(); it != args.end(); ++it)
        query.insert(it.key(), it.value());
    return {{QStringLiteral("queryParameters"), query}};
}

} // namespace

// The header declares settings and bus before services, so both exist when services is built from
// them. The callbacks stand in for a player: no queue, and false from the first coroutine.
LibraryPageWindow::LibraryPageWindow(QSize size)
    : services(ops().registry, fullLibrary(), settings, bus, [] { return static_cast<const PlayQueue*>(nullptr); },
               SongListPlayer{[]() -> QCoro::Task<bool> { co_return false; },
                              [](PlayQueue) -> QCoro::Task<> { co_return; }, {}}),
      screen(size)
{
    ops().record->directMode = false;
    settings.sortType.set(SortTypeSettings{});
    settings.transform.set(TransformSettings{});
    settings.playMode.set(PlayModeSettings{});
    settings.player.set(PlayerSettings{});
    settings.dataFetch.set(DataFetchSettings{});
}

bool LibraryPageWindow::show(const QString& file, const QVariantMap& route, const QString& viewName,
                             const std::function<bool()>& loaded, int boundMs)
{
    if (!screen.load(file, {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                            {QStringLiteral("route"), route}})) {
        error = screen.errors();
        return false;
    }
    view = screen.item(viewName);
    if (!view || !test::waitUntil([&] { return loaded(); }, boundMs)) {
        // The view may have been found before the wait ran out; cleared, it keeps ready() false.
        view = nullptr;
        error = QStringLiteral("the page did not load");
        return false;
    }
    screen.grab();
    return true;
}

int LibraryPageWindow::topIndex() const
{
    int index = -1;
    // indexAt takes content coordinates, hence the added contentY: with 64-pixel rows from 0 and
    // contentY 640, y is 641, in row 10. Where no item lies, the result is -1.
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 1.0),
                              Q_ARG(qreal, view->property("contentY").toReal() + 1.0));
    return index;
}

SongsPageWindow::SongsPageWindow(QSize size, int boundMs) : LibraryPageWindow(size)
{
    const bool shown = show(
        QStringLiteral("ui/songs/SongsRoutePage.qml"), allSongsRoute(), QStringLiteral("songsList"),
        [this] {
            // Runs repeatedly during the wait, so the lookup repeats until the page has its list.
            if (!list)
                list = qobject_cast<SongListPageBase*>(screen.root()->property("list").value<QObject*>());
            return list && !list->listLoading() && list->rowCount() > 0;
        },
        boundMs);
    // The wait may have set the list before failing.
    if (!shown)
        list = nullptr;
}

bool SongsPageWindow::rowShown(int index) const
{
    // A matching index is not enough: hidden rows and rows with an empty title do not count.
    for (QQuickItem* row : screen.items(QStringLiteral("songsRow")))
        if (row->isVisible() && row->property("index").toInt() == index
            && !row->property("title").toString().isEmpty())
            return true;
    return false;
}

} // namespace vantelo::bench
