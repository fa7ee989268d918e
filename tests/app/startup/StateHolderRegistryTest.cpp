/*
 * Checks that the registry creates a state holder at its first lookup, hands out the same instance
 * afterwards, and lets a creator see only what was registered before it. The first tests use small
 * local holders. The later ones fill a real AppContext through registerServices() and look up the
 * application's own holders by type or by class name. They then send events through those holders
 * or the player and watch the printed state, to show that the holders are wired to the objects of
 * that same context. Settings and services a holder depends on are put into the context before the
 * holder is looked up.
 */
#include "app/context/AppContext.h"
#include "core/settings/SettingsSections.h"
#include "app/startup/RegisterServices.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/AppBloc.h"
#include "core/shell/WindowModeBloc.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "playback/events/PlayerEventStream.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/player/PlaybackSystem.h"
#include "store/download/DownloadTaskTable.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "library/downloads/DownloadScreenServices.h"
#include "library/downloads/LibraryDownloadRunner.h"
#include "store/db/LibraryDatabase.h"
#include "TempAppDirs.h"
#include <QDir>

#include "EventLoop.h"

#include "FakeWindowManager.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Two holders standing in for any pair where the later one needs the earlier.
class FirstHolder : public QObject {
    Q_OBJECT
};
// Keeps a reference, so the FirstHolder it was built with must live at least as long as this
// object.
class SecondHolder : public QObject {
    Q_OBJECT
public:
    explicit SecondHolder(FirstHolder& first) : first(first) {}
    FirstHolder& first;
};
// Used in two roles: shared from outside in the first test, and never registered in
// LookupFailures, where it is the unknown type.
class GlobalHolder : public QObject {
    Q_OBJECT
};

} // namespace

TEST(StateHolderRegistry, CreatesOnFirstLookupAndSharesTheInstance)
{
    StateHolderRegistry registry;
    // Counts runs of the FirstHolder creator. It must be 0 after registration and stay at 1
    // however often, and from wherever, the holder is looked up.
    int created = 0;
    registry.provide<FirstHolder>([&](StateHolderRegistry&) {
        ++created;
        return std::make_unique<FirstHolder>();
    });
    registry.provide<SecondHolder>([](StateHolderRegistry& r) { return std::make_unique<SecondHolder>(r.get<FirstHolder>()); });
    GlobalHolder global;
    // The object lives on this test's stack, so the creator returns a plain address and the
    // registry must not take ownership of it.
    registry.provideShared<GlobalHolder>([&] { return &global; });

    EXPECT_EQ(created, 0);
    EXPECT_FALSE(registry.isCreated<FirstHolder>());
    SecondHolder& second = registry.get<SecondHolder>(); // its creator looks up the earlier one
    EXPECT_EQ(created, 1);
    // The holder that the creator received and the one a direct lookup returns must be the same
    // object, not two equal ones.
    EXPECT_EQ(&second.first, &registry.get<FirstHolder>());
    EXPECT_EQ(&registry.get<SecondHolder>(), &second);
    EXPECT_EQ(created, 1);
    // The global holder: the registry gives the process-wide object itself.
    EXPECT_EQ(&registry.get<GlobalHolder>(), &global);
    // A lookup by name takes the bare class name, although the class sits in an unnamed namespace,
    // and finds the instance that already exists.
    EXPECT_EQ(registry.holder(QStringLiteral("FirstHolder")), &registry.get<FirstHolder>());
}

TEST(StateHolderRegistry, LookupFailures)
{
    StateHolderRegistry registry;
    // An earlier holder's creator cannot see a later one.
    registry.provide<SecondHolder>([](StateHolderRegistry& r) { return std::make_unique<SecondHolder>(r.get<FirstHolder>()); });
    registry.provide<FirstHolder>([](StateHolderRegistry&) { return std::make_unique<FirstHolder>(); });
    // Both types are registered by now, so it is the order of registration that makes this throw:
    // FirstHolder was added after SecondHolder.
    EXPECT_THROW(registry.get<SecondHolder>(), ProviderNotFoundError);
    EXPECT_FALSE(registry.isCreated<SecondHolder>());
    EXPECT_THROW(registry.get<GlobalHolder>(), ProviderNotFoundError);
    // The lookup by name reports an unknown holder with null, where the typed lookup throws.
    EXPECT_EQ(registry.holder(QStringLiteral("GlobalHolder")), nullptr);
    // The failed creation left the registry usable.
    EXPECT_NO_THROW(registry.get<FirstHolder>());
}

TEST(StateHolderRegistry, ApplicationHoldersAreRegisteredLazily)
{
    auto window = std::make_unique<test::FakeWindowManager>();
    // Taken before the move, because the context owns the window manager from then on. The pointer
    // is good only while the context keeps it.
    test::FakeWindowManager* fake = window.get();
    AppContext context;
    context.platform().setWindowManager(std::move(window));
    {
        registerServices(context);
        StateHolderRegistry& registry = context.stateHolders();
        EXPECT_FALSE(registry.isCreated<WindowModeBloc>());
        // Registering alone must not touch the window. The title is set only once WindowModeBloc
        // is looked up below.
        EXPECT_TRUE(fake->calls.isEmpty());
        WindowModeBloc& windowMode = registry.get<WindowModeBloc>();
        // Without a stored window frame the holder starts at 1000 x 600.
        EXPECT_EQ(windowMode.state(), (WindowModeState{1000, 600, false}));
        EXPECT_TRUE(fake->calls.contains(QStringLiteral("setTitle Vantelo")));
        EXPECT_EQ(printed(registry.get<AppBloc>().state()), QStringLiteral("AppInitial"));
        EXPECT_FALSE(registry.isCreated<HomeDataBloc>());
        EXPECT_EQ(registry.holder(QStringLiteral("HomeDataBloc")), &registry.get<HomeDataBloc>());
        // The printed state may go on with its fields after a space. section() keeps what stands
        // before the first space, so "LibraryInitial { ... }" is compared as "LibraryInitial".
        EXPECT_EQ(printed(registry.get<LibraryBloc>().state()).section(u' ', 0, 0), QStringLiteral("LibraryInitial"));
    }
}

TEST(StateHolderRegistry, TheCurrentLyricsHolderFollowsTheContextsPlayer)
{
    {
        AppContext context{AppContext::Options{{{"ao", "null"}}}};
        context.settings().player.set(PlayerSettings{});
        context.settings().other.set(OtherSettings{});
        registerServices(context);
        // The player is created before the lyrics holder is looked up, and the event is published
        // on this same player below. A holder listening to any other player would never change
        // state.
        PlaybackSystem& playback = context.createPlayback();
        CurrentLyricsBloc& lyrics = context.stateHolders().get<CurrentLyricsBloc>();
        EXPECT_EQ(printed(lyrics.state()), QStringLiteral("CurrentLyricsInitial"));
        // A new track clears the lines: the holder heard the player.
        playback.playerEvents().publish(PlayerEvent::ofAudioInfo(std::nullopt));
        // The new state may need turns of the event loop to arrive, so the test polls for it
        // instead of checking at once.
        EXPECT_TRUE(test::waitUntil([&] { return printed(lyrics.state()) == QStringLiteral("CurrentLyricsChanged"); }));
    }
}

TEST(StateHolderRegistry, TheBackgroundTaskHolderDrivesTheContextsDownloadWorker)
{
    test::TempAppDirs dirs;
    AppContext context;
    // The table used below works on this database, so opening it has to be complete before a row
    // is added.
    test::awaitTask(context.database().open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
    registerServices(context);
    BackgroundTaskBloc& holder = context.stateHolders().get<BackgroundTaskBloc>();
    EXPECT_TRUE(printed(holder.state()).startsWith(QStringLiteral("BackgroundTaskInitial")));

    // A start with a queued row and no server reaches the context's worker,
    // which stops at once and so is free for the next start.
    DownloadTask task;
    task.id = QStringLiteral("k1");
    task.title = QStringLiteral("Song_abc123");
    task.suffix = QStringLiteral("mp3");
    task.createTime = QDateTime::fromMSecsSinceEpoch(1);
    test::awaitTask(DownloadTaskTable(context.database()).addDownloadTasks({task}));
    // The flag is raised by hand, so the last check, which expects false, shows that it was
    // cleared along the way and was not simply never set.
    context.downloads().running = true;
    context.downloads().cancel();
    holder.add(StartDownloadAudioEvent{false});
    // One row was queued above, so the holder has to report a count of exactly 1.
    EXPECT_TRUE(test::waitUntil([&] { return fieldsOf(holder.state()).downloadCount == 1; }));
    EXPECT_FALSE(context.downloads().running);
}

TEST(StateHolderRegistry, TheDownloadScreensReachTheContextsWorkerThroughTheBackgroundTaskHolder)
{
    test::TempAppDirs dirs;
    AppContext context;
    test::awaitTask(context.database().open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
    registerServices(context);
    StateHolderRegistry& registry = context.stateHolders();
    // The lookup by name returns a general pointer, and the cast gives null if the holder is
    // missing or of another class. The assertion after it ends the test before that pointer is
    // used.
    auto* services = qobject_cast<DownloadScreenServices*>(registry.holder(QStringLiteral("DownloadScreenServices")));
    ASSERT_NE(services, nullptr);
    // Addresses are compared, because a second worker that merely looked the same would not share
    // the running and cancelled state.
    EXPECT_EQ(&services->runner(), &context.downloads());
    DownloadTask task;
    task.id = QStringLiteral("k1");
    task.createTime = QDateTime::fromMSecsSinceEpoch(1);
    test::awaitTask(DownloadTaskTable(context.database()).addDownloadTasks({task}));
    context.downloads().running = true;
    context.downloads().cancel();
    // backgroundTasks() gives a callable that takes the event. The test never passes it a holder.
    // It reads the result from the registry's BackgroundTaskBloc afterwards, so the count arrives
    // only if both are the same object.
    services->backgroundTasks()(StartDownloadAudioEvent{false});
    BackgroundTaskBloc& holder = registry.get<BackgroundTaskBloc>();
    EXPECT_TRUE(test::waitUntil([&] { return fieldsOf(holder.state()).downloadCount == 1; }));
}

#include "StateHolderRegistryTest.moc"
