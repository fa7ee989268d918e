/*
 * Runs the whole application on a fixed mobile network and checks that both ways of starting
 * playback wait for the user's answer in the prompt. The fixture prepares settings, network,
 * player and one stored song; a test then sends a request, presses a button found by object name
 * in the root window, and looks at the queue and the stored permission. Everything runs on one
 * event loop, so each effect is waited for instead of read at once.
 */
#include "app/context/AppContext.h"
#include "app/startup/Application.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/service/PlayServiceBloc.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"
#include "ui/root/AppServices.h"
#include "ui/root/QmlRootView.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FixedNetwork.h"
#include "RunningTask.h"
#include "TempAppDirs.h"
#include "tests/store/support/LibraryFixture.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Depth first, like a search by name, but it skips hidden matches: an item that exists without
// being shown does not count as the prompt.
QQuickItem* findVisible(QQuickItem* root, const QString& objectName)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName && child->isVisible())
            return child;
        if (QQuickItem* found = findVisible(child, objectName))
            return found;
    }
    return nullptr;
}

// The whole application on a mobile network with streaming there not
// allowed: the play requests of the home page (through the play service) and
// of the song lists ask in the same dialog and follow its answer.
class MobileStreamPromptTest : public ::testing::Test {
protected:
    // The order matters: the server addresses and the network are in place before start(). A
    // failed ASSERT in here makes GoogleTest skip the test body.
    void SetUp() override
    {
        {
            // No version check leaves the machine.
            SettingsStore store(SettingsStore::defaultFilePath());
            // Both addresses point at the fixture's own HTTP server.
            const std::string url = updates.baseUrl().toString().toStdString();
            store.saveSection(QStringLiteral("custom_content_settings"),
                              Json{{"updateFileServerUrl", url}, {"updateDocsSiteUrl", url}});
        }
        context.platform().setNetworkInformation(
            std::make_unique<test::FixedNetwork>(QList<ConnectivityResult>{ConnectivityResult::mobile}));
        test::awaitTask(application.start());
        window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        // A finished start() is not enough, as the player's controller may become ready later.
        ASSERT_TRUE(test::waitUntil([&] { return context.playback().controller().isInitialized(); }));
        // A precondition of all the tests: with streaming already allowed there would be nothing
        // to ask.
        ASSERT_FALSE(context.settings().transform.get().allowMobileStream);
        song = test::LibraryFixture::song(QStringLiteral("s1"), QStringLiteral("Tone"));
        // The tests put this same entity into their play events and compare its rowId with the
        // song being played.
        test::awaitTask(SongQueries(context.database()).saveSongsWithLocalState({song}));
    }
    // The toast center and the localization outlive the fixture, so their state is put back here,
    // while the context still exists.
    void TearDown() override
    {
        ToastCenter::instance().clear();
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
    }

    // Waits for the prompt, then presses one of its buttons.
    void answer(const char* button)
    {
        QQuickItem* prompt = nullptr;
        // The assignment inside the condition is intended: the wait ends once the pointer is not
        // null, and the pointer is then used below.
        ASSERT_TRUE(test::waitUntil([&] { return (prompt = findVisible(window->contentItem(), "cellularPrompt")); }));
        QQuickItem* choice = findVisible(prompt, QString::fromLatin1(button));
        ASSERT_NE(choice, nullptr);
        // Invokes clicked by name, so neither the pointer's position nor the window's focus plays
        // a part.
        QMetaObject::invokeMethod(choice, "clicked");
    }
    bool promptShown() const { return findVisible(window->contentItem(), "cellularPrompt") != nullptr; }

    // The order of these members is needed: the directories come first so that they exist before
    // the context and the application are built and are removed after both are destroyed.
    test::TempAppDirs dirs;
    test::FakeHttpServer updates;
    AppContext context;
    Application application{context, qmlRootViewFactory()};
    QQuickWindow* window = nullptr;
    SongEntity song;
};

TEST_F(MobileStreamPromptTest, TheHomePagesPlayServiceAsksAndPlaysWhenLiftedThisTimeOnly)
{
    PlayServiceBloc& service = context.stateHolders().get<PlayServiceBloc>();
    service.add(PlayServicePlayEvent{{song}, SongListPageInfo{QStringLiteral("recent_played_song")}, PlayMode::all, 0});
    answer("cellularLiftOnce");
    // The queue stays null until the answer lets playback go ahead, which makes it the sign that
    // the request went through.
    ASSERT_TRUE(test::waitUntil([&] { return context.playback().controller().queue() != nullptr; }));
    EXPECT_EQ(context.playback().controller().currentSong()->rowId, RowKey(song.rowId));
    EXPECT_FALSE(context.settings().transform.get().allowMobileStream) << "this time only";
}

TEST_F(MobileStreamPromptTest, TheHomePagesPlayServicePlaysNothingOnCancel)
{
    PlayServiceBloc& service = context.stateHolders().get<PlayServiceBloc>();
    service.add(PlayServicePlayEvent{{song}, SongListPageInfo{QStringLiteral("recent_played_song")}, PlayMode::all, 0});
    answer("cellularCancel");
    ASSERT_TRUE(test::waitUntil([&] { return !promptShown(); }));
    // That nothing happens cannot be waited for, so the pending events are delivered first; a
    // queue made late would then be seen.
    test::drainEvents();
    EXPECT_EQ(context.playback().controller().queue(), nullptr);
}

TEST_F(MobileStreamPromptTest, SongListsAskInTheSameDialogAndFollowTheAnswer)
{
    // Fetches the singleton from the window's own engine, since each QML engine has its own
    // instances.
    auto* app = qmlEngine(window)->singletonInstance<AppServices*>(qmlTypeId("Vantelo", 1, 0, "AppServices"));
    ASSERT_NE(app, nullptr);
    SongsPageServices* services = app->songsPageServices();
    ASSERT_NE(services, nullptr);
    {
        // The question is started and left open while answer() runs the event loop; its result may
        // be read once done() is true.
        test::RunningTask<bool> asked(services->player().confirmMobileNetwork());
        answer("cellularCancel");
        ASSERT_TRUE(test::waitUntil([&] { return asked.done(); }));
        EXPECT_FALSE(asked.result());
    }
    // The first prompt has to be gone before the second question, or answer() could find the old
    // one and press its button.
    ASSERT_TRUE(test::waitUntil([&] { return !promptShown(); }));
    {
        test::RunningTask<bool> asked(services->player().confirmMobileNetwork());
        answer("cellularLift");
        ASSERT_TRUE(test::waitUntil([&] { return asked.done(); }));
        EXPECT_TRUE(asked.result());
        // Unlike the this-time-only button, this one also changes the stored setting.
        EXPECT_TRUE(context.settings().transform.get().allowMobileStream) << "lifted for good";
    }
}

} // namespace
