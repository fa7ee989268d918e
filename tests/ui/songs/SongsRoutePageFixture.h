/*
 * Sets up what the songs page needs and loads it, so a test can start from a filled list. SetUp
 * puts the settings at their defaults and joins the services to the screen's dialogs and router;
 * show() then turns a SongListPageInfo into route arguments, loads the page and waits for rows. A
 * queue the page asks to play lands in played, and currentQueue points to it. Members are built in
 * the order they are declared, and later ones use earlier ones.
 */
#pragma once

#include "core/settings/DataFetchSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"
#include "EventLoop.h"
#include "QmlScreen.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace vantelo::test {

// The songs page over a real library database, with a player whose plays are
// recorded instead of sounded.
class SongsRoutePageFixture : public LibraryOpsFixture {
protected:
    explicit SongsRoutePageFixture(FakeSubsonicLibrary library = {}) : LibraryOpsFixture(std::move(library)) {}

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        setQmlSettings(screen->engine(), settings.screen);
        settings.sections.sortType.set(SortTypeSettings{});
        settings.sections.transform.set(TransformSettings{});
        settings.sections.playMode.set(PlayModeSettings{});
        settings.sections.player.set(PlayerSettings{});
        settings.sections.dataFetch.set(DataFetchSettings{});
        services.setShell({*screen->pageShell().playlistDialogs(), *screen->pageShell().songListDialogs(),
                           screen->router(), &player, {}, &sharedUiState});
    }
    void TearDown() override
    {
        // The page goes first, while the services and the database it uses still exist.
        screen.reset();
        LibraryOpsFixture::TearDown();
    }
    // The page of the stored list, once its first page is in: the "songs"
    // route's page, or `page` with `route` added to the route's arguments.
    SongListPageBase* show(const SongListPageInfo& info, const QString& page = QStringLiteral("ui/songs/SongsRoutePage.qml"),
                           QVariantMap route = {})
    {
        QVariantMap query;
        const QMap<QString, QString> args = songListPageArgs(info);
        for (auto it = args.begin(); it != args.end(); ++it)
            query.insert(it.key(), it.value());
        // Replaces any "queryParameters" a caller put into route.
        route.insert(QStringLiteral("queryParameters"), query);
        const bool loaded = screen->load(page, {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                                {QStringLiteral("route"), route}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
        EXPECT_NE(list, nullptr);
        // Waits for at least one row, so a list meant to be empty cannot be opened this way. On a
        // failed load the result may be nullptr, which callers check.
        if (list)
            EXPECT_TRUE(waitUntil([&] { return !list->listLoading() && list->rowCount() > 0; }));
        drainEvents();
        return list;
    }

    TestSettings settings;
    QList<PlayQueue> played;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    // Read through a lambda at each call, so a test may point it at a queue of its own.
    const PlayQueue* currentQueue = nullptr;
    SongsPageServices services{registry, database, settings.sections, bus, [this] { return currentQueue; },
                               SongListPlayer{[]() -> QCoro::Task<bool> { co_return true; },
                                              [this](PlayQueue queue) -> QCoro::Task<> {
                                                  played.append(std::move(queue));
                                                  // Taken anew after each append, because a growing
                                                  // list may move its elements and leave the old
                                                  // pointer dangling.
                                                  currentQueue = &played.last();
                                                  co_return;
                                              },
                                              [this] { return connectivity.current(); }}};
    // Optional so that TearDown can destroy it early.
    std::optional<QmlScreen> screen{std::in_place, bus};
};

} // namespace vantelo::test
