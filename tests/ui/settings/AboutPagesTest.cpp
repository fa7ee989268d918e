/*
 * Exercises the about, feedback, developer and shortcuts pages through their on-screen rows,
 * checking what is shown, what is stored and what is handed to the link opener, the hot key
 * platform or the audio engine. SetUp fixes the package identity and routes toasts into toastsSeen
 * before the pages load; a test then opens a route, presses rows and reads the result. toastsSeen
 * and links.opened keep growing within a test, so a step that compares a whole list either clears
 * it first or counts on the earlier entries. TearDown puts back the package info that SetUp
 * replaced.
 */
#include "SettingsPagesFixture.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/settings/LanguageSettings.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/PackageInfo.h"
#include "core/text/AppLanguage.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/AudioSession.h"
#include "playback/player/LocalPlayer.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"
#include "ui/shell/update/UpdateInfoNotifier.h"
#include "tests/playback/player/PlaybackHarness.h"

#include "RecordingLinkOpener.h"

#include <QSqlQuery>
#include <QUrlQuery>

namespace vantelo::test {
namespace {

// Binds every hot key it is given, and remembers which.
class RecordingHotkeys final : public GlobalHotkeys {
public:
    // The callback is dropped, so a bound key never fires here. A key registered twice would be
    // listed twice, and one unregistration removes both entries.
    void registerHotKey(const SystemHotKey& key, std::function<void()>) override { bound << key.identifier; }
    void unregisterHotKey(const SystemHotKey& key) override { bound.removeAll(key.identifier); }
    void unregisterAll() override { bound.clear(); }
    QStringList bound;
};

class AboutPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Read before the next statement overwrites it, because TearDown restores this copy.
        savedPackage = packageInfo();
        // Version 1.2.0 and build 5 are the values that the version row and the mail subjects are
        // compared with below.
        setPackageInfo(PackageInfo{QStringLiteral("Vantelo"), QStringLiteral("vantelo"), QStringLiteral("1.2.0"),
                                   QStringLiteral("5")});
        ToastCenter& center = ToastCenter::instance();
        // The context member is the receiver, so the connection ends when the fixture is destroyed
        // and the lambda cannot run on a dead fixture. Only the last row of an insertion is read:
        // toasts inserted one at a time are all recorded, a batch would leave just its final
        // message.
        QObject::connect(&center, &QAbstractItemModel::rowsInserted, &context,
                         [this, &center](const QModelIndex&, int, int last) { toastsSeen << center.messageAt(last); });
        loadPages();
    }
    void TearDown() override
    {
        // The registry is a member of this fixture, so the services must let go of the pointer
        // before the fixture is destroyed. This also runs for tests that never set one.
        screen.services().setStateHolders(nullptr);
        setPackageInfo(savedPackage);
        SettingsPagesFixture::TearDown();
    }
    // Back to the settings root, once the pages that live only while shown are gone.
    void leave()
    {
        // Going to the root only starts the removal. Waiting until both pages are gone makes the
        // next open() build a new page, with its tap count, refusal count and chosen type reset.
        open("/settings", "settingsRootPage");
        ASSERT_TRUE(waitUntil([&] {
            return !screen.item(QStringLiteral("aboutPage")) && !screen.item(QStringLiteral("feedbackPage"));
        }));
    }
    // Closes nothing by itself: the caller has already cancelled, confirmed or closed the top
    // route. Moving the test clock by the full hide time lets the panel finish leaving without a
    // real wait.
    void closeDialog()
    {
        clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
        drainEvents();
    }
    // The row must be on the current page, since the item is used without a null check.
    QString description(const char* row) const
    {
        return screen.item(QString::fromLatin1(row))->property("description").toString();
    }
    // False both when the child does not exist and when it is hidden, which includes being hidden
    // by a parent. The row itself must exist.
    bool shownIn(const char* row, const char* child) const
    {
        QQuickItem* item = screen.item(QString::fromLatin1(row))->findChild<QQuickItem*>(QString::fromLatin1(child));
        return item && item->isVisible();
    }
    // The bloc starts with the stored actions, and the callback that receives changed actions does
    // nothing, so tests read the outcome from the bloc's fields. Call it before opening the
    // shortcuts page.
    void useHotkeys(GlobalHotkeys& platform, QList<HotKeyAction> stored)
    {
        holders.provide<HotkeyBloc>([&platform, stored](StateHolderRegistry&) {
            return std::make_unique<HotkeyBloc>(platform, stored, [](const QList<HotKeyAction>&) {});
        });
        screen.services().setStateHolders(&holders);
    }
    qint64 rowsOf(const QString& table)
    {
        // A table name cannot be a bound value, so it is joined into the statement. A query that
        // yields no row gives -1, which keeps a failure apart from an empty table's 0.
        return awaitTask(database.run([table](QSqlDatabase& db) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM ") + table, db);
            return query.next() ? query.value(0).toLongLong() : qint64(-1);
        }));
    }

    PackageInfo savedPackage;
    QObject context;
    // Every toast shown since it was last cleared, in order.
    QStringList toastsSeen;
    RecordingLinkOpener links;
    StateHolderRegistry holders;
};

TEST_F(AboutPagesTest, SevenTapsTurnDeveloperModeOnOnlyWhenItIsAbsent)
{
    const QString tapsLeft = QStringLiteral("Tap %1 more times to enter developer mode");
    const QString inDeveloperMode = QStringLiteral("Already in developer mode");
    // What matters is whether the setting is present, not its value. With nothing stored, the
    // seventh tap writes false and the developer row appears; a stored true shows the row from the
    // start and stays true.
    struct Case {
        std::optional<bool> stored;
        bool after;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{true, true}}) {
        settings.language.get().debugMode = c.stored;
        saveSection(settings.language);
        open("/settings/about", "aboutPage");
        EXPECT_EQ(rowShown("developerRow"), c.stored.has_value());
        toastsSeen.clear();
        for (int tap = 1; tap <= 7; ++tap)
            ASSERT_TRUE(pressRow("currentVersionRow"));
        // Seven taps give four toasts: taps 1 to 3 are silent, tap 4 leaves 7 - 4 = 3, taps 5 and
        // 6 leave 2 and 1, and tap 7 reports developer mode.
        EXPECT_EQ(toastsSeen, (QStringList{tapsLeft.arg(3), tapsLeft.arg(2), tapsLeft.arg(1), inDeveloperMode}));
        EXPECT_EQ(stored<LanguageSettings>().debugMode, std::optional<bool>(c.after));
        EXPECT_TRUE(rowShown("developerRow"));

        toastsSeen.clear();
        ASSERT_TRUE(pressRow("currentVersionRow"));
        EXPECT_EQ(toastsSeen, QStringList{inDeveloperMode}) << "later taps only say so";

        // Reopened, the page counts from 0 again.
        leave();
        open("/settings/about", "aboutPage");
        toastsSeen.clear();
        // Four taps are enough to tell the cases apart: a fresh count gives one toast with 3 left,
        // while a count carried over from the eight earlier taps would report developer mode each
        // time.
        for (int tap = 1; tap <= 4; ++tap)
            ASSERT_TRUE(pressRow("currentVersionRow"));
        EXPECT_EQ(toastsSeen, QStringList{tapsLeft.arg(3)});
        leave();
    }
}

TEST_F(AboutPagesTest, UpdateRowFollowsTheStartUpCheckWhileTheAboutPageIsOpen)
{
    open("/settings/about", "aboutPage");
    EXPECT_EQ(screen.item(QStringLiteral("currentVersionValue"))->property("text").toString(), "1.2.0");
    EXPECT_EQ(description("checkUpdatesRow"), "Already the latest version");
    ASSERT_TRUE(pressRow("checkUpdatesRow"));
    drainEvents();
    EXPECT_EQ(screen.item(QStringLiteral("updateDialog")), nullptr) << "no release known yet: the row does nothing";

    UpdateInfoNotifier& info = *screen.pageShell().updateInfo();
    // The running build is given as text, the release's build as a number. Build 6 against 5 is
    // offered as new; the later release with build 5 equals the running one, so the row returns to
    // its first text.
    info.setRunningBuild(QStringLiteral("5"));
    info.setUpdateInfo(UpdateInfo{QStringLiteral("1.3.0"), 6, {}, {QStringLiteral("Faster start")}});
    drainEvents();
    EXPECT_EQ(description("checkUpdatesRow"), "New version available");
    ASSERT_TRUE(pressRow("checkUpdatesRow"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("updateDialog")) != nullptr; }));
    // Closing the route starts the hide, and closeDialog() then runs its time out, so the dialog
    // is gone before the next release is set.
    screen.pageShell().panels()->closeTopRoute();
    closeDialog();

    info.setUpdateInfo(UpdateInfo{QStringLiteral("1.2.0"), 5, {}, {}});
    drainEvents();
    EXPECT_EQ(description("checkUpdatesRow"), "Already the latest version");
}

TEST_F(AboutPagesTest, TelevisionHidesFeedbackAndOpensTheWebsiteInside)
{
    open("/settings/about", "aboutPage");
    EXPECT_TRUE(rowShown("feedbackRow"));
    ASSERT_TRUE(pressRow("websiteRow"));
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://vantelo.app"))});
    ASSERT_TRUE(pressRow("feedbackRow"));
    EXPECT_EQ(currentLocation(), "/settings/feedback");

    screen.tvMode().setActive(true);
    // The page is opened again after the switch, so the checks below see it as a television shows
    // it.
    open("/settings/about", "aboutPage");
    EXPECT_FALSE(rowShown("feedbackRow"));
    ASSERT_TRUE(pressRow("websiteRow"));
    // The list is not cleared after the first website press, so a size still at 1 proves that this
    // press reached no external opener.
    EXPECT_EQ(links.opened.size(), 1) << "no browser on a television";
    EXPECT_TRUE(currentLocation().startsWith(QLatin1String("/url_viewer?url=https"))) << currentLocation().toStdString();
    screen.tvMode().setActive(false);
}

TEST_F(AboutPagesTest, SendingWithoutATypeIsRefusedAndTheThirdRefusalMovesTheLatestLog)
{
    open("/settings/feedback", "feedbackPage");
    // The page counts refusals. After the first and second the log button is still an icon; after
    // the third the icon is hidden and the text button takes its place. No link may be opened at
    // any point.
    for (int refusal = 1; refusal <= 3; ++refusal) {
        toastsSeen.clear();
        QMetaObject::invokeMethod(screen.item(QStringLiteral("sendMailButton")), "clicked");
        drainEvents();
        EXPECT_EQ(toastsSeen, QStringList{"Please select feedback type"}) << refusal;
        EXPECT_TRUE(links.opened.isEmpty());
        EXPECT_EQ(screen.item(QStringLiteral("latestLogIconButton"))->isVisible(), refusal < 3) << refusal;
        EXPECT_EQ(screen.item(QStringLiteral("latestLogTextButton"))->isVisible(), refusal >= 3) << refusal;
    }
    QMetaObject::invokeMethod(screen.item(QStringLiteral("latestLogTextButton")), "clicked");
    drainEvents();
    EXPECT_EQ(currentLocation(), "/log_viewer");

    // A new opening starts with the icon again.
    leave();
    open("/settings/feedback", "feedbackPage");
    EXPECT_TRUE(screen.item(QStringLiteral("latestLogIconButton"))->isVisible());
}

TEST_F(AboutPagesTest, TheMailSubjectCarriesVersionBuildAndTypeInTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        const char* typeRow;
        QString subject;
    };
    // The subject is built as name, "v", version, "+", build, then the type, each part in its own
    // brackets. In Chinese the app name is translated as well as the type, while Spanish keeps the
    // Latin name.
    const QList<Case> cases{{AppLanguage::en, "feedbackType_0", QStringLiteral("【Vantelov1.2.0+5】【Problem Feedback】")},
                            {AppLanguage::zhCn, "feedbackType_1", QStringLiteral("【韦朵v1.2.0+5】【功能建议】")},
                            {AppLanguage::es, "feedbackType_2", QStringLiteral("【Vantelov1.2.0+5】【Otro】")}};
    for (const Case& c : cases) {
        // The language is set before the page opens, and leave() ends each round, so a type chosen
        // in one case is not still selected in the next.
        useLanguage(c.language);
        links.opened.clear();
        open("/settings/feedback", "feedbackPage");
        ASSERT_TRUE(pressRow(c.typeRow));
        EXPECT_TRUE(shownIn(c.typeRow, "feedbackTypeCheck"));
        QMetaObject::invokeMethod(screen.item(QStringLiteral("sendMailButton")), "clicked");
        drainEvents();
        ASSERT_EQ(links.opened.size(), 1);
        const QUrl mail = links.opened.first();
        EXPECT_EQ(mail.scheme(), "mailto");
        EXPECT_EQ(mail.path(), "feedback@vantelo.app");
        const QUrlQuery query(mail);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), c.subject);
        EXPECT_TRUE(query.hasQueryItem(QStringLiteral("body")));
        // Many receivers read a bare plus in a query as a space, which would turn 1.2.0+5 into
        // "1.2.0 5". The decoded subject check above cannot notice this, as both a bare and an
        // escaped plus decode to a plus, so the encoded form is checked too.
        EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).contains(QLatin1String("%2B5"))) << "the build's plus stays a plus";
        leave();
    }

    useLanguage(AppLanguage::en);
    open("/settings/feedback", "feedbackPage");
    ASSERT_TRUE(pressRow("feedbackType_0"));
    // The opener now reports failure, and the page must tell the user instead of staying silent.
    // English is set again above because the expected toast is English.
    links.accepts = false;
    toastsSeen.clear();
    QMetaObject::invokeMethod(screen.item(QStringLiteral("sendMailButton")), "clicked");
    drainEvents();
    EXPECT_EQ(toastsSeen, QStringList{"No application opened the mail"});
}

TEST_F(AboutPagesTest, LogLevelIsStoredForTheNextLaunch)
{
    // Starts from false so that the true read back from storage below can only come from the
    // choice.
    settings.language.get().debugMode = false;
    open("/settings/developer", "developerPage");
    EXPECT_FALSE(rowShown("outputDeviceSection")) << "no engine, no devices";
    // Emits the row's signal directly with index 1, which the page stores as debugMode true. The
    // argument is wrapped in a QVariant because that is the type the signal takes.
    QMetaObject::invokeMethod(screen.item(QStringLiteral("logLevelRow")), "chosen", Q_ARG(QVariant, QVariant(1)));
    drainEvents();
    EXPECT_EQ(stored<LanguageSettings>().debugMode, std::optional<bool>(true));
    EXPECT_EQ(toastsSeen, QStringList{"Saved successfully, effective on next launch"});
    ASSERT_TRUE(pressRow("logRow"));
    EXPECT_EQ(currentLocation(), "/log_viewer");
}

TEST_F(AboutPagesTest, ClearingTheDatabaseCacheAsksFirstThenEmptiesBothLocalTables)
{
    services->setDatabase(&database);
    // Two songs and one playlist give the tables different non-zero counts, so the cancel and
    // confirm branches can be told apart for each.
    awaitTask(SongQueries(database).saveLocalSongs({LocalSong{QStringLiteral("s1")}, LocalSong{QStringLiteral("s2")}}));
    awaitTask(PlaylistQueries(database).saveLocalPlaylistOrder({{QStringLiteral("p1"), 0}}));
    open("/settings/developer", "developerPage");

    ASSERT_TRUE(pressRow("clearDatabaseCacheRow"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("clearDatabaseQuestion")) != nullptr; }));
    QMetaObject::invokeMethod(screen.item(QStringLiteral("cancelButton")), "clicked");
    closeDialog();
    // Lets pending database work finish before counting, so that a deletion wrongly started by
    // cancel would show up.
    settleDatabase();
    EXPECT_EQ(rowsOf(QStringLiteral("local_song")), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("local_playlist")), 1);

    // The first question must be gone, or the wait after the second press would be met at once by
    // the old dialog.
    EXPECT_EQ(screen.item(QStringLiteral("clearDatabaseQuestion")), nullptr);
    ASSERT_TRUE(pressRow("clearDatabaseCacheRow"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("clearDatabaseQuestion")) != nullptr; }));
    QMetaObject::invokeMethod(screen.item(QStringLiteral("confirmButton")), "clicked");
    closeDialog();
    EXPECT_EQ(screen.item(QStringLiteral("clearDatabaseQuestion")), nullptr);
    // Clearing finishes some time after the confirm click. The success toast marks its end, so the
    // counts are read only after it.
    ASSERT_TRUE(waitUntil([&] { return toastsSeen.contains(QStringLiteral("Operation successful")); }));
    EXPECT_EQ(rowsOf(QStringLiteral("local_song")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("local_playlist")), 0);
}

TEST_F(AboutPagesTest, OutputDevicesAreTheEnginesAndAChoiceGoesToThePlayingBackEnd)
{
    // mpv's null audio output plays to nowhere, so the test needs no sound hardware. The engine is
    // declared before the player that uses it and is therefore destroyed after it.
    MpvEngine engine({{QStringLiteral("ao"), QStringLiteral("null")}});
    DesktopAudioSession session;
    ScriptedAddresses addresses;
    LocalPlayer local(engine, session, addresses, appBus, settings, LocalPlayer::Options{});
    controller.registerBackend(&local);
    awaitTask(controller.initPlayers());
    // The second argument is a function, so the player in use is looked up when it is needed
    // rather than fixed now.
    services->setAudioOutput(&engine, [this] { return controller.playerForType(); });
    // The engine reports its devices some time after it starts, so the list may still be empty
    // here.
    ASSERT_TRUE(waitUntil([&] { return !engine.audioDevices().isEmpty(); }));

    // The engine lists "auto" first, then a default device of each driver.
    ASSERT_GE(engine.audioDevices().size(), 2);
    ASSERT_EQ(engine.audioDevice(), "auto");
    open("/settings/developer", "developerPage");
    ASSERT_TRUE(rowShown("outputDeviceSection"));
    const AudioDevice other = engine.audioDevices().at(1);
    EXPECT_EQ(screen.item(QStringLiteral("outputDevice_1"))->property("title").toString(), other.description);
    EXPECT_TRUE(shownIn("outputDevice_0", "outputDeviceCheck"));
    EXPECT_FALSE(shownIn("outputDevice_1", "outputDeviceCheck"));

    ASSERT_TRUE(pressRow("outputDevice_1"));
    // The choice reaches the engine asynchronously. Once the engine reports the new name, the
    // events are drained so the page can move its check mark before it is read.
    ASSERT_TRUE(waitUntil([&] { return engine.audioDevice() == other.name; }));
    drainEvents();
    EXPECT_FALSE(shownIn("outputDevice_0", "outputDeviceCheck"));
    EXPECT_TRUE(shownIn("outputDevice_1", "outputDeviceCheck")) << "the check mark follows the engine";

    // The engine and player are locals, while the services and controller belong to the fixture.
    // The page is left first, then both are detached, so nothing refers to them once the test
    // returns.
    open("/settings", "settingsRootPage");
    services->setAudioOutput(nullptr, {});
    controller.unregisterBackend(&local);
}

TEST_F(AboutPagesTest, ShortcutKeysAreTheBoundOnesInTheInterfaceLanguage)
{
    RecordingHotkeys platform;
    useHotkeys(platform, {});
    struct Case {
        AppLanguage language;
        const char* row;
        QString keys;
    };
    const QList<Case> cases{
        {AppLanguage::en, "appShortcut_playOrPause", QStringLiteral("Space")},
        {AppLanguage::en, "appShortcut_previous", QStringLiteral("Ctrl ←")},
        {AppLanguage::en, "appShortcut_volumeDown", QStringLiteral("Ctrl ↓")},
        {AppLanguage::en, "appShortcut_likeOrDislike", QStringLiteral("Ctrl L")},
        {AppLanguage::en, "appShortcut_closeWindow", QStringLiteral("Ctrl W")},
        {AppLanguage::en, "appShortcut_miniMode", QStringLiteral("Ctrl M")},
        {AppLanguage::en, "appShortcut_pushPlayingPage", QStringLiteral("Alt Space")},
        {AppLanguage::en, "appShortcut_popPage", QStringLiteral("Alt ←")},
        {AppLanguage::en, "appShortcut_pushSearchPage", QStringLiteral("🔍")},
        {AppLanguage::en, "systemHotkey_next", QStringLiteral("⇧ Super →")},
        {AppLanguage::en, "systemHotkey_miniMode", QStringLiteral("⇧ Super M")},
        {AppLanguage::es, "systemHotkey_playOrPause", QStringLiteral("⇧ Super Barra espaciadora")},
        {AppLanguage::es, "appShortcut_pushPlayingPage", QStringLiteral("Alt Barra espaciadora")},
        {AppLanguage::zhCn, "appShortcut_playOrPause", QStringLiteral("空格键")},
    };
    for (const Case& c : cases) {
        useLanguage(c.language);
        open("/settings/helps/hotkeys", "shortcutsPage");
        QQuickItem* row = screen.item(QString::fromLatin1(c.row));
        ASSERT_NE(row, nullptr) << c.row;
        // A row carries its keys either in its description or in a child text item. The
        // description wins when it is not empty; otherwise the child must exist.
        const QString shown = row->property("description").toString().isEmpty()
                                  ? row->findChild<QQuickItem*>(QStringLiteral("shortcutKeys"))->property("text").toString()
                                  : row->property("description").toString();
        EXPECT_EQ(shown, c.keys) << c.row;
    }
    // These four actions exist only as shortcuts inside the window, so they must have no
    // system-wide row at all.
    for (const char* windowOnly : {"systemHotkey_closeWindow", "systemHotkey_pushPlayingPage", "systemHotkey_popPage",
                                   "systemHotkey_pushSearchPage"})
        EXPECT_EQ(screen.item(QString::fromLatin1(windowOnly)), nullptr) << windowOnly;
}

TEST_F(AboutPagesTest, SystemHotkeySwitchesFollowTheHotkeyHolder)
{
    const char* rows[] = {"systemHotkey_playOrPause", "systemHotkey_previous",      "systemHotkey_next",
                          "systemHotkey_volumeUp",    "systemHotkey_volumeDown",    "systemHotkey_likeOrDislike",
                          "systemHotkey_miniMode"};
    RecordingHotkeys platform;
    useHotkeys(platform, {});
    open("/settings/helps/hotkeys", "shortcutsPage");
    for (const char* row : rows) {
        EXPECT_FALSE(checked(row)) << row;
        EXPECT_TRUE(enabled(row)) << row;
    }

    // One press must do three things: add the action to the bloc, bind it on the platform and turn
    // on this switch alone. The second press below takes the action out again.
    ASSERT_TRUE(pressRow("systemHotkey_miniMode"));
    HotkeyBloc& hotkeys = holders.get<HotkeyBloc>();
    EXPECT_EQ(hotkeys.fields().systemHotkeyActions, QList<HotKeyAction>{HotKeyAction::miniMode});
    EXPECT_EQ(platform.bound, QStringList{"miniMode"});
    // Wrapping the name in a QByteArray compares the characters; two plain char pointers would
    // compare addresses.
    for (const char* row : rows)
        EXPECT_EQ(checked(row), QByteArray(row) == "systemHotkey_miniMode") << row;

    ASSERT_TRUE(pressRow("systemHotkey_miniMode"));
    EXPECT_TRUE(hotkeys.fields().systemHotkeyActions.isEmpty());
    EXPECT_FALSE(checked("systemHotkey_miniMode"));
}

TEST_F(AboutPagesTest, WithoutGlobalHotkeysTheSwitchesAreDisabled)
{
    NoGlobalHotkeys platform;
    // A stored action still shows as on although the platform offers no hot keys. The press on a
    // disabled row is delivered but changes nothing, so the list keeps just the stored action.
    useHotkeys(platform, {HotKeyAction::next});
    open("/settings/helps/hotkeys", "shortcutsPage");
    EXPECT_TRUE(checked("systemHotkey_next"));
    EXPECT_FALSE(enabled("systemHotkey_next"));
    EXPECT_FALSE(enabled("systemHotkey_playOrPause"));
    ASSERT_TRUE(pressRow("systemHotkey_playOrPause"));
    EXPECT_EQ(holders.get<HotkeyBloc>().fields().systemHotkeyActions, QList<HotKeyAction>{HotKeyAction::next});
}

} // namespace
} // namespace vantelo::test
