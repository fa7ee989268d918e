#include "app/context/AppContext.h"
#include "app/startup/Application.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/AppBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/SharedUiState.h"
#include "core/shell/WindowModeBloc.h"
#include "core/platform/FileCreationMask.h"
#include "core/storage/AppPaths.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "core/text/Toasts.h"
#include "core/platform/Connectivity.h"
#include "core/platform/PlatformServices.h"
#include "core/secrets/SecretStore.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "store/db/LibraryDatabase.h"
#include "ui/root/QmlRootView.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/theme/LanguageFontWarmup.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FileModes.h"
#include "FixedNetwork.h"
#include "TempAppDirs.h"
#include "fakes/FakeSubsonicLibraryServer.h"

#include <QCryptographicHash>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Walks the visual tree (delegates of repeaters are not QObject children).
QQuickItem* findItem(QQuickItem* root, const QString& objectName, const QString& text = {})
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == objectName && (text.isNull() || child->property("text").toString() == text))
            return child;
        if (QQuickItem* found = findItem(child, objectName, text))
            return found;
    }
    return nullptr;
}

// Back to the system language for the tests that follow.
void resetProcessState()
{
    ToastCenter::instance().clear();
    Localization::instance().setLanguageSource([] { return AppLanguage::system; });
    Localization::instance().refresh();
    shutdownLogger();
}

QString todaysLog()
{
    flushLog();
    return loadLatestLog().value_or(QString());
}

// Every start here reads the version file from `server`, never from the
// deployment's hosts.
void storeUpdateHosts(SettingsStore& store, const test::FakeHttpServer& server)
{
    const std::string url = server.baseUrl().toString().toStdString();
    store.saveSection(QStringLiteral("custom_content_settings"),
                      Json{{"updateFileServerUrl", url}, {"updateDocsSiteUrl", url}});
}

// Written to the settings file the application opens, before it starts.
void storeUpdateHostsInClosedStore(const test::FakeHttpServer& server)
{
    SettingsStore store(SettingsStore::defaultFilePath());
    storeUpdateHosts(store, server);
}

} // namespace

// The whole application library, offscreen: start-up with the real steps
// brings the root window up, and a toast shows in it.
TEST(Application, StartsAndShowsTheRootWindowWithAToast)
{
    test::TempAppDirs dirs;
    test::FakeHttpServer updates;
    updates.route("GET", QStringLiteral("/vantelo/latest_version.json"),
                  test::FakeReply::json(R"({"version": "2.1.0", "build": 215, "updateAt": "2026-12-01",
                                            "list": [], "enList": []})"));
    storeUpdateHostsInClosedStore(updates);
    {
        AppContext context;
        Application application(context, qmlRootViewFactory());
        // Start-up now completes after the first frame, when the player has
        // started and the title follows its state: the title of that frame.
        QString firstTitle;
        QObject::connect(&application, &Application::firstFrameShown, &application,
                         [&] { firstTitle = application.rootWindow()->title(); });
        test::awaitTask(application.start());
        QQuickWindow* window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible() && window->isExposed(); }));
        EXPECT_EQ(firstTitle, QStringLiteral("Vantelo"));
        EXPECT_EQ(window->size(), QSize(1000, 600));

        // QML's SharedUiState is this context's object.
        context.sharedUiState().setNowPlayingPanelShown(true);
        QQmlExpression shown(qmlContext(window), window, QStringLiteral("SharedUiState.nowPlayingPanelShown"));
        EXPECT_EQ(shown.evaluate(), QVariant(true));
        // Esc closes the page again, as its Close button does.
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(test::waitUntil([&] { return !context.sharedUiState().nowPlayingPanelShown(); }));

        showSuccessToast(QStringLiteral("Operation successful"));
        EXPECT_TRUE(test::waitUntil([&] { 
            QQuickItem* toast = findItem(window->contentItem(), QStringLiteral("toastText"),
                                         QStringLiteral("Operation successful"));
            return toast && toast->isVisible();
         }));

        // Other languages' glyphs are drawn ahead only once the language
        // choice opens, not for every user at start.
        auto* view = static_cast<QmlRootView*>(application.rootView());
        ASSERT_NE(view->fontWarmup(), nullptr);
        test::drainEvents();
        EXPECT_FALSE(view->fontWarmup()->busy());
        EXPECT_EQ(findItem(window->contentItem(), LanguageFontWarmup::stageName()), nullptr);
        QQmlExpression services(qmlContext(window), window, QStringLiteral("AppServices.settingsServices"));
        auto* settingsServices = qobject_cast<SettingsPageServices*>(services.evaluate().value<QObject*>());
        ASSERT_NE(settingsServices, nullptr);
        emit settingsServices->languageChoiceOpened();
        EXPECT_TRUE(test::waitUntil([&] {
            QQuickItem* stage = findItem(window->contentItem(), LanguageFontWarmup::stageName());
            return stage && stage->isVisible();
        }));

        {
            const LoadingGuard loading = showLoading();
            QQuickItem* overlay = findItem(window->contentItem(), QStringLiteral("loadingOverlay"));
            ASSERT_NE(overlay, nullptr);
            EXPECT_TRUE(test::waitUntil([&] { return overlay->isVisible(); }));
            auto* text = findItem(window->contentItem(), QStringLiteral("loadingText"));
            EXPECT_EQ(text->property("text").toString(), QStringLiteral("Loading..."));
        }

        // The holders are reachable from QML by class name, created on first
        // lookup. AppBloc and WindowModeBloc are created with the window: the
        // start-up shell listens to the one, and the window's close requests
        // go to the other from the start.
        EXPECT_TRUE(context.stateHolders().isCreated<AppBloc>());
        EXPECT_TRUE(context.stateHolders().isCreated<WindowModeBloc>());
        EXPECT_EQ(context.stateHolders().holder(QStringLiteral("WindowModeBloc")),
                  &context.stateHolders().get<WindowModeBloc>());
        // Nothing stored: logging runs at INFO, so debug lines are not written.
        // The library database was created in the application support folder.
        const QString databasePath = QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vantelo.db"));
        EXPECT_TRUE(context.database().isOpen());
        EXPECT_EQ(context.database().path(), databasePath);
        EXPECT_TRUE(QFile::exists(databasePath));
        const QString log = todaysLog();
        EXPECT_TRUE(log.contains(QStringLiteral("数据库位置：") + databasePath));
        EXPECT_TRUE(log.contains(QStringLiteral("应用初始化完毕")));
        EXPECT_FALSE(log.contains(QStringLiteral("初始化应用失败")));
        EXPECT_FALSE(log.contains(QStringLiteral("初始化应用中...")));

        // After the first frame the version file is read once, from the hosts of the settings.
        ASSERT_TRUE(test::waitUntil([&] { return todaysLog().contains(QStringLiteral("最新版本: 2.1.0")); }));
        EXPECT_EQ(updates.requestsTo(QStringLiteral("/vantelo/latest_version.json")).size(), 1);
    }
    resetProcessState();
}

// Start-up as the program runs it, over a profile an older version left
// open (folders 0755, files 0644): afterwards nothing in the profile is open
// to others, neither what was there nor what start-up made.
TEST(Application, StartsWithAProfileOnlyItsUserCanRead)
{
    const test::ScopedCreationMask startMask(022);
    test::TempAppDirs dirs;
    test::FakeHttpServer updates;
    storeUpdateHostsInClosedStore(updates);
    const QString support = AppPaths::applicationSupportDir();
    const QString oldLog = support + QStringLiteral("/vt_caches/logs/vantelo-2000-01-01.log");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(oldLog).absolutePath()));
    for (const QString& file : {support + QStringLiteral("/vantelo.db"), oldLog}) {
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    }
    const QStringList roots = {support, AppPaths::configDir(), AppPaths::temporaryDir()};
    for (const QString& root : std::as_const(roots)) {
        ASSERT_TRUE(QDir().mkpath(root));
        QDirIterator entries(QFileInfo(root).absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        test::setModeOf(QFileInfo(root).absolutePath(), 0755);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            test::setModeOf(entry.absoluteFilePath(), entry.isDir() ? 0755 : 0644);
        }
    }

    keepNewFilesPrivate();
    {
        AppContext context;
        Application application(context, qmlRootViewFactory());
        test::awaitTask(application.start());
        QQuickWindow* window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible() && window->isExposed(); }));
        ASSERT_TRUE(todaysLog().contains(QStringLiteral("应用初始化完毕")));
        ASSERT_TRUE(context.database().isOpen());

        QStringList seen;
        for (const QString& root : std::as_const(roots)) {
            EXPECT_EQ(test::modeOf(root), "0700") << root.toStdString();
            QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
            while (entries.hasNext()) {
                const QFileInfo entry(entries.next());
                const QString path = entry.absoluteFilePath();
                seen << entry.fileName();
                // Behind the closed roots the songs of the caches may stay as
                // they were; start-up made none here.
                EXPECT_EQ(test::modeOf(path), entry.isDir() ? "0700" : "0600") << path.toStdString();
            }
        }
        for (const QString& name : {QStringLiteral("vantelo.db"), QStringLiteral("vantelo.db-wal"),
                                    QStringLiteral("vantelo.db-shm"), QStringLiteral("settings.json"),
                                    QStringLiteral("vantelo-2000-01-01.log"), logFileName(QDate::currentDate()),
                                    QStringLiteral("logs"), QStringLiteral("songs")})
            EXPECT_TRUE(seen.contains(name)) << name.toStdString();
    }
    resetProcessState();
}

TEST(Application, StartsFromStoredSettings)
{
    test::TempAppDirs dirs;
    test::FakeHttpServer updates;
    {
        SettingsStore store(SettingsStore::defaultFilePath());
        store.saveSection(QStringLiteral("other"), Json{{"debugMode", true}, {"language", "zhHant"}});
        store.saveSection(QStringLiteral("window_frame_settings"), Json{{"width", 1280.0}, {"height", 720.0}});
        store.saveSection(QStringLiteral("desktop_settings"), Json{{"systemHotkeyActions", {"next", "miniMode"}}});
        storeUpdateHosts(store, updates);
    }
    {
        AppContext context;
        Application application(context, qmlRootViewFactory());
        // Start-up now completes after the first frame, when the player has
        // started and the title follows its state: the title of that frame.
        QString firstTitle;
        QObject::connect(&application, &Application::firstFrameShown, &application,
                         [&] { firstTitle = application.rootWindow()->title(); });
        test::awaitTask(application.start());
        QQuickWindow* window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
        EXPECT_EQ(firstTitle, QStringLiteral("韦朵"));
        EXPECT_EQ(window->size(), QSize(1280, 720));
        EXPECT_EQ(context.stateHolders().get<WindowModeBloc>().state(), (WindowModeState{1280, 720, false}));
        EXPECT_EQ(context.stateHolders().get<HotkeyBloc>().fields().systemHotkeyActions,
                  (QList<HotKeyAction>{HotKeyAction::next, HotKeyAction::miniMode}));

        showErrorToast();
        EXPECT_TRUE(test::waitUntil([&] {
            QQuickItem* toast = findItem(window->contentItem(), QStringLiteral("toastText"), QStringLiteral("未知錯誤"));
            return toast && toast->isVisible();
        }));
        const QString log = todaysLog();
        EXPECT_TRUE(log.contains(QStringLiteral("初始化应用中..."))) << "debugMode turns debug lines on";
        EXPECT_TRUE(log.contains(QStringLiteral("恢复窗口信息：width:1280.0,height:720.0")));
    }
    resetProcessState();
}

// A configured server: start-up shows it before the first frame, reads its
// secrets after that frame and only then makes its client. The connection
// check waits for the client and reaches the server with the stored password.
TEST(Application, ReadsTheServersSecretsAfterTheFirstFrameAndConnectsWithThem)
{
    test::TempAppDirs dirs;
    test::FakeHttpServer updates;
    test::FakeSubsonicLibraryServer server(test::FakeSubsonicLibrary::generated(1, 1, 2));
    server.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
    {
        AppContext context;
        {
            // The settings file and the secret store as an earlier run left them.
            SettingsStore store(SettingsStore::defaultFilePath());
            storeUpdateHosts(store, updates);
            ServerSettingsSections sections(store);
            loadMusicServerRecords(sections, QStringLiteral("1.0"), MachineIdentity{});
            ServerCredentials user;
            user.username = QStringLiteral("ann");
            user.password = QStringLiteral("s3cret");
            addServerToClientDevice(*sections.clientDevice.get(),
                                    newServerConfig({user}, {HostInfo{server.hostUrl(), true, false, std::nullopt}},
                                                    MusicServerType::subsonic),
                                    true);
            ASSERT_TRUE(saveMusicServerConfig(sections, context.secrets(), nullptr));
            test::drainEvents();
        }
        // The connection check asks the server only with a network: the one
        // the platform reports when start-up subscribes, with no change since.
        auto fixedNetwork =
            std::make_unique<test::FixedNetwork>(QList<ConnectivityResult>{ConnectivityResult::ethernet});
        const test::FixedNetwork* network = fixedNetwork.get();
        context.platform().setNetworkInformation(std::move(fixedNetwork));
        Application application(context, qmlRootViewFactory());
        struct {
            bool record = false;
            bool client = true;
            std::optional<QString> password;
            bool networkWatched = true;
        } atFirstFrame;
        // Connected before start-up's own wait, so it runs first.
        QObject::connect(&application, &Application::firstFrameShown, &application, [&] {
            const ServerConfigPtr record = currentServerRecord(context.servers());
            atFirstFrame.record = record != nullptr;
            atFirstFrame.client = record && record->api();
            if (record)
                atFirstFrame.password = currentCredentials(*record)->password;
            atFirstFrame.networkWatched = network->watching();
        });
        test::awaitTask(application.start());
        EXPECT_TRUE(atFirstFrame.record) << "the sidebar and home know the server from the first frame";
        EXPECT_FALSE(atFirstFrame.client);
        EXPECT_EQ(atFirstFrame.password, QString());
        EXPECT_FALSE(atFirstFrame.networkWatched) << "the network's change notices load after the first frame";
        EXPECT_TRUE(network->watching());

        const ServerConfigPtr record = currentServerRecord(context.servers());
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->api(), nullptr);
        EXPECT_EQ(currentCredentials(*record)->password, QStringLiteral("s3cret"));
        ASSERT_TRUE(test::waitUntil([&] { return !server.callsOf(QStringLiteral("ping")).isEmpty(); }));
        const QUrlQuery ping = server.callsOf(QStringLiteral("ping")).first().params();
        EXPECT_EQ(ping.queryItemValue(QStringLiteral("u")), QStringLiteral("ann"));
        const QByteArray token = QCryptographicHash::hash(
            (QStringLiteral("s3cret") + ping.queryItemValue(QStringLiteral("s"))).toUtf8(), QCryptographicHash::Md5);
        EXPECT_EQ(ping.queryItemValue(QStringLiteral("t")), QString::fromLatin1(token.toHex()));
        // The connection check asks too (beside the keep-alive), on the
        // network the platform reported at start.
        EXPECT_TRUE(test::waitUntil([&] { return server.callsOf(QStringLiteral("ping")).size() >= 2; }));
        EXPECT_FALSE(todaysLog().contains(QStringLiteral("当前无网络连接")));
    }
    resetProcessState();
}

// A database that cannot be opened ends start-up there, yet the user still
// gets the root window, at its default size.
TEST(Application, ADatabaseThatCannotBeOpenedStillShowsTheWindow)
{
    test::TempAppDirs dirs;
    // A folder where the database file should be.
    ASSERT_TRUE(QDir().mkpath(QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vantelo.db"))));
    test::FakeHttpServer updates;
    storeUpdateHostsInClosedStore(updates);
    {
        AppContext context;
        Application application(context, qmlRootViewFactory());
        test::awaitTask(application.start());
        QQuickWindow* window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
        EXPECT_EQ(window->size(), QSize(1000, 600));
        const QString log = todaysLog();
        EXPECT_TRUE(log.contains(QStringLiteral("初始化应用失败: "))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("initApplication step 4")));
        // Steps 5 to 12 were skipped.
        EXPECT_FALSE(log.contains(QStringLiteral("TV 模式：")));
        EXPECT_FALSE(log.contains(QStringLiteral("恢复窗口信息：")));
        EXPECT_FALSE(log.contains(QStringLiteral("应用初始化完毕")));
    }
    resetProcessState();
}
